#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

struct Recorder : Behaviour {
    std::vector<std::string>* trace;
    std::string id;
    Recorder(std::vector<std::string>* t, std::string name) : trace(t), id(std::move(name)) {}
    void Awake() override { trace->push_back(id + ".Awake"); }
    void OnEnable() override { trace->push_back(id + ".OnEnable"); }
    void Start() override { trace->push_back(id + ".Start"); }
    void Update(float) override { trace->push_back(id + ".Update"); }
    void OnDisable() override { trace->push_back(id + ".OnDisable"); }
    void OnDestroy() override { trace->push_back(id + ".OnDestroy"); }
};

struct IThing {
    virtual ~IThing() = default;
    virtual int Value() const = 0;
};
struct Thing : Behaviour, IThing {
    int Value() const override { return 7; }
};
struct Faulty : Behaviour {
    int updates = 0;
    void Update(float) override {
        ++updates;
        throw std::runtime_error("update broke");
    }
};

}  // namespace

TEST(Scene, LifecycleRunsInOrder) {
    std::vector<std::string> trace;  // outlives the engine, whose shutdown still reports
    Engine engine;
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>(&trace, "a");
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    engine.RunFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    trace.clear();
    go->SetActive(false);
    engine.RunFrame();
    go->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    trace.clear();
    GameObject::Destroy(go);
    EXPECT_TRUE(go->IsDestroyed());
    EXPECT_TRUE(trace.empty());  // deferred to the end of the frame
    engine.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST(Scene, InactiveObjectsWaitForAwakeAndUpdateInCreationOrder) {
    std::vector<std::string> trace;  // outlives the engine, whose shutdown still reports
    Engine engine;
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>(&trace, "c");
    EXPECT_TRUE(trace.empty());
    auto* other = GameObject::Create("O");
    other->AddComponent<Recorder>(&trace, "o");
    parent->SetActive(true);
    trace.clear();
    engine.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Start", "o.Start", "c.Update", "o.Update"}));
}

TEST(Scene, DestroyingAParentDestroysChildrenAndRefsSeeIt) {
    // Only the parent is destroyed, or its child is destroyed too (queued twice: handled once).
    for (bool alsoDestroyChild : {false, true}) {
        SCOPED_TRACE(alsoDestroyChild ? "parent and child" : "parent only");
        std::vector<std::string> trace;  // outlives the engine, whose shutdown still reports
        Engine engine;
        auto* parent = GameObject::Create("P");
        auto* child = GameObject::Create("C", parent);
        auto* grandchild = GameObject::Create("G", child);
        Ref<Recorder> childRecorder(child->AddComponent<Recorder>(&trace, "c"));
        Ref<Recorder> grandchildRecorder(grandchild->AddComponent<Recorder>(&trace, "g"));
        Ref<GameObject> childRef(child);
        Ref<GameObject> grandchildRef(grandchild);
        engine.RunFrame();
        trace.clear();
        if (alsoDestroyChild) GameObject::Destroy(child);
        GameObject::Destroy(parent);
        EXPECT_FALSE(childRecorder.IsAlive());
        EXPECT_FALSE(grandchildRecorder.IsAlive());
        EXPECT_TRUE(trace.empty());  // deferred to the end of the frame
        engine.RunFrame();
        EXPECT_FALSE(childRef.IsAlive());
        EXPECT_FALSE(grandchildRef.IsAlive());
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.OnDestroy"), 1);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "g.OnDestroy"), 1);
        EXPECT_EQ(engine.Scenes().ActiveScene().RootCount(), 0u);
    }
}

TEST(Scene, ComponentsAreFoundByClassAndInterface) {
    Engine engine;
    auto* go = GameObject::Create("A");
    auto* thing = go->AddComponent<Thing>();
    EXPECT_EQ(go->GetComponent<Thing>(), thing);
    ASSERT_NE(go->GetComponent<IThing>(), nullptr);
    EXPECT_EQ(go->GetComponent<IThing>()->Value(), 7);
    EXPECT_EQ(go->GetComponent<Faulty>(), nullptr);
    auto* child = GameObject::Create("Panel", go);
    auto* button = GameObject::Create("Button", child);
    button->AddComponent<Thing>();
    EXPECT_EQ(go->Find("Panel/Button"), button);
    EXPECT_EQ(engine.Scenes().ActiveScene().Find("A/Panel/Button"), button);
    EXPECT_EQ(go->Find("Panel/Nothing"), nullptr);
    std::vector<IThing*> all;
    go->GetComponentsInChildren<IThing>(all);
    EXPECT_EQ(all.size(), 2u);
}

namespace {

// An interface that is not the first base: its part of the object lies away from the start.
struct IOther {
    virtual ~IOther() = default;
    virtual int Other() const = 0;
};
struct Padding {
    virtual ~Padding() = default;
    double room[3] = {};
};
struct Mixed : Padding, Behaviour, IThing, IOther {
    int Value() const override { return 1; }
    int Other() const override { return 2; }
};
struct Derived : Thing {};

}  // namespace

// The look-up by type key answers as dynamic_cast does, for every class, on every object of it,
// the first time and afterwards: exact classes, bases, interfaces, and classes that are not one.
TEST(Scene, ComponentLookUpsAgreeWithDynamicCastForEveryClass) {
    Engine engine;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    std::vector<Behaviour*> all = {a->AddComponent<Mixed>(), a->AddComponent<Derived>(),
                                   b->AddComponent<Derived>(), b->AddComponent<Mixed>(),
                                   b->AddComponent<Thing>()};
    for (int round = 0; round < 2; ++round) {
        for (Behaviour* c : all) {
            EXPECT_EQ(c->As<IThing>(), dynamic_cast<IThing*>(c));
            EXPECT_EQ(c->As<IOther>(), dynamic_cast<IOther*>(c));
            EXPECT_EQ(c->As<Thing>(), dynamic_cast<Thing*>(c));
            EXPECT_EQ(c->As<Derived>(), dynamic_cast<Derived*>(c));
            EXPECT_EQ(c->As<Mixed>(), dynamic_cast<Mixed*>(c));
            EXPECT_EQ(c->As<Padding>(), dynamic_cast<Padding*>(c));
            EXPECT_EQ(c->As<Behaviour>(), c);
        }
    }
    ASSERT_NE(a->GetComponent<IOther>(), nullptr);
    EXPECT_EQ(a->GetComponent<IOther>()->Other(), 2);
    EXPECT_EQ(a->GetComponent<IThing>()->Value(), 1);  // the first that is one
    EXPECT_EQ(b->GetComponent<Thing>(), all[2]);       // a subclass is a Thing
    std::vector<IThing*> things;
    b->GetComponents<IThing>(things);
    EXPECT_EQ(things.size(), 3u);
    // A destroyed component is not found.
    GameObject::Destroy(all[2]);
    EXPECT_EQ(b->GetComponent<Derived>(), nullptr);
    EXPECT_EQ(b->GetComponent<Thing>(), all[4]);
}

namespace {

struct Counter : Behaviour {
    int* updates;
    int* lateUpdates;
    Counter(int* u, int* l) : updates(u), lateUpdates(l) {}
    void Update(float) override { ++*updates; }
    void LateUpdate(float) override { ++*lateUpdates; }
};
struct Quiet : Behaviour {
    int* starts;
    explicit Quiet(int* s) : starts(s) {}
    void Start() override { ++*starts; }
};
// Activates another object from its Start.
struct Activator : Behaviour {
    GameObject* target;
    std::vector<std::string>* trace;
    Activator(GameObject* t, std::vector<std::string>* tr) : target(t), trace(tr) {}
    void Start() override {
        trace->push_back("activator.Start");
        target->SetActive(true);
    }
};

}  // namespace

// The frame loop walks only what has work: behaviours without an Update of their own are left
// out after their first frame, and those waiting for Start are queued, not searched for.
TEST(Scene, TheFrameLoopLeavesOutBehavioursWithoutWork) {
    Engine engine;
    int updates = 0, lateUpdates = 0, starts = 0;
    auto* go = GameObject::Create("G");
    go->AddComponent<Counter>(&updates, &lateUpdates);
    for (int i = 0; i < 50; ++i) go->AddComponent<Quiet>(&starts);
    Scene& scene = engine.Scenes().ActiveScene();
    engine.RunFrame();
    EXPECT_EQ(starts, 50);
    EXPECT_EQ(scene.UpdateWalkSize(), 1u);
    EXPECT_EQ(scene.LateUpdateWalkSize(), 1u);
    EXPECT_EQ(scene.StartQueueSize(), 0u);
    engine.RunFrames(3);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(lateUpdates, 4);
    EXPECT_EQ(starts, 50);
    // Disabled and enabled again, a started behaviour does not start twice; a new one starts once.
    auto* quiet = go->GetComponent<Quiet>();
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    go->AddComponent<Quiet>(&starts);
    engine.RunFrames(2);
    EXPECT_EQ(starts, 51);
}

namespace {

// Classes that reach the base Update in different ways; each must be called every frame.
struct CallsBase : Behaviour {
    int updates = 0, lateUpdates = 0;
    void Update(float dt) override {
        Behaviour::Update(dt);
        ++updates;
    }
    void LateUpdate(float dt) override {
        Behaviour::LateUpdate(dt);
        ++lateUpdates;
    }
};
struct InheritsAnUpdate : CallsBase {};
struct OverridesPrivately : Behaviour {
    int updates = 0, lateUpdates = 0;

private:
    void Update(float dt) override {
        Behaviour::Update(dt);
        ++updates;
    }
    void LateUpdate(float) override { ++lateUpdates; }
};
struct LateOnly : Behaviour {
    int updates = 0, lateUpdates = 0;
    void LateUpdate(float) override { ++lateUpdates; }
};

template <typename T>
void ExpectCalledEveryFrame(const char* name, bool update, bool late) {
    SCOPED_TRACE(name);
    Engine engine;
    auto* b = GameObject::Create("G")->AddComponent<T>();
    engine.RunFrames(3);
    EXPECT_EQ(b->updates, update ? 3 : 0);
    EXPECT_EQ(b->lateUpdates, late ? 3 : 0);
    Scene& scene = engine.Scenes().ActiveScene();
    EXPECT_EQ(scene.UpdateWalkSize(), update ? 1u : 0u);
    EXPECT_EQ(scene.LateUpdateWalkSize(), late ? 1u : 0u);
}

}  // namespace

// Whether a behaviour is walked follows from its class: an override that calls the base Update,
// one inherited from a parent class or declared private stays in the frame loop.
TEST(Scene, AnUpdateOfItsOwnIsCalledEveryFrameHoweverItIsDeclared) {
    ExpectCalledEveryFrame<CallsBase>("calls the base", true, true);
    ExpectCalledEveryFrame<InheritsAnUpdate>("inherits an override", true, true);
    ExpectCalledEveryFrame<OverridesPrivately>("private override", true, true);
    ExpectCalledEveryFrame<LateOnly>("a LateUpdate only", false, true);
}

namespace {

// Writes its name at each Update and runs what a test gives it for the frame it is in.
struct Tracer : Behaviour {
    std::vector<std::string>* trace;
    std::string id;
    std::function<void(int)> act;
    int frame = 0;
    Tracer(std::vector<std::string>* t, std::string name) : trace(t), id(std::move(name)) {}
    void Update(float) override {
        trace->push_back(id);
        if (act) act(++frame);
    }
};

}  // namespace

// Disabled behaviours leave the walk and come back in creation order. What changes during the
// walk is seen as a walk over every behaviour, checking each, sees it: one enabled after the one
// being called is called in the same frame, one before it from the next frame, one not started
// yet from the frame after its Start.
TEST(Scene, TheWalkKeepsCreationOrderAsBehavioursComeAndGo) {
    std::vector<std::string> trace;
    Engine engine;
    std::vector<Tracer*> t;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(GameObject::Create("O" + std::to_string(i)));
        t.push_back(objects.back()->AddComponent<Tracer>(&trace, "t" + std::to_string(i)));
    }
    Tracer* added = nullptr;
    engine.RunFrame();  // every one starts
    t[0]->SetEnabled(false);
    t[3]->SetEnabled(false);
    objects[5]->SetActive(false);
    t[2]->act = [&](int frame) {
        if (frame == 2) {
            t[0]->SetEnabled(true);   // before the caller: from the next frame
            t[3]->SetEnabled(true);   // after it: this frame
            t[4]->SetEnabled(false);  // after it: not this frame
            added = objects[1]->AddComponent<Tracer>(&trace, "new");  // starts in the next frame
        }
        if (frame == 4) {
            t[1]->SetEnabled(false);  // away and back within the walk
            t[1]->SetEnabled(true);
            t[3]->SetEnabled(false);
            t[3]->SetEnabled(true);
            objects[5]->SetActive(true);  // started in the first frame: called at once
        }
    };
    const std::vector<std::vector<std::string>> expected = {
        {"t1", "t2", "t4"},
        {"t1", "t2", "t3"},
        {"t0", "t1", "t2", "t3", "new"},  // a new one goes after every one before it
        {"t0", "t1", "t2", "t3", "t5", "new"},
        {"t0", "t1", "t2", "t3", "t5", "new"},
    };
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        trace.clear();
        engine.RunFrame();
        EXPECT_EQ(trace, expected[frame]) << "frame " << frame + 1;
    }
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(engine.Scenes().ActiveScene().UpdateWalkSize(), 6u);
    // Destroyed during the frame, a behaviour is called no more.
    t[2]->act = [&](int) { GameObject::Destroy(t[3]); };
    trace.clear();
    engine.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"t0", "t1", "t2", "t5", "new"}));
    EXPECT_EQ(engine.Scenes().ActiveScene().UpdateWalkSize(), 5u);
}

namespace {
struct Rester : Tracer {
    using Tracer::Tracer;
    void Rest(bool resting) { SetUpdateResting(resting); }
};
}  // namespace

// A resting Update is passed by and wakes in its place: woken by one before it in the walk, it is
// called in the same frame; by one after it, from the next. Resting survives a disable, and a
// wake while disabled is walked once enabled again.
TEST(Scene, ARestingUpdateIsPassedByUntilItWakesInItsPlace) {
    std::vector<std::string> trace;
    Engine engine;
    std::vector<Rester*> r;
    for (int i = 0; i < 5; ++i)
        r.push_back(GameObject::Create("O" + std::to_string(i))
                        ->AddComponent<Rester>(&trace, "r" + std::to_string(i)));
    engine.RunFrame();  // every one starts
    r[1]->Rest(true);
    r[3]->Rest(true);
    r[4]->Rest(true);
    r[4]->SetEnabled(false);
    r[0]->Rest(true);
    r[0]->SetEnabled(false);
    r[0]->Rest(false);
    r[2]->act = [&](int frame) {
        if (frame == 2) {
            r[1]->Rest(false);  // before the caller: from the next frame
            r[3]->Rest(false);  // after it: this frame
        }
        if (frame == 3) {
            r[4]->SetEnabled(true);  // still resting
            r[0]->SetEnabled(true);  // woken while disabled
        }
        if (frame == 5) r[2]->Rest(true);  // from its own Update: called no more after this one
    };
    const std::vector<std::vector<std::string>> expected = {
        {"r2"},
        {"r2", "r3"},
        {"r1", "r2", "r3"},
        {"r0", "r1", "r2", "r3"},
        {"r0", "r1", "r2", "r3"},
        {"r0", "r1", "r3"},
    };
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        trace.clear();
        engine.RunFrame();
        EXPECT_EQ(trace, expected[frame]) << "frame " << frame + 1;
    }
    EXPECT_EQ(engine.Scenes().ActiveScene().UpdateWalkSize(), 3u);
}

// An object's move waker rests until the object's world transform may have changed: a move, a
// scaling or a change of parent of the object or of a parent wakes it; what happens elsewhere does
// not. (It reads its position before resting again, as the first change after that read wakes it.)
TEST(Scene, AMoveOfTheObjectOrAParentWakesItsMoveWaker) {
    std::vector<std::string> trace;
    Engine engine;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* object = GameObject::Create("Object", parent);
    GameObject* other = GameObject::Create("Other");
    GameObject* sibling = GameObject::Create("Sibling", parent);
    auto* waker = object->AddComponent<Rester>(&trace, "w");
    object->SetMoveWaker(waker);
    waker->act = [&](int) {
        (void)object->Position();
        waker->Rest(true);
    };
    engine.RunFrame();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool wakes;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"another object moved",
         [&] {
             other->SetLocalPosition({1, 2, 0});
         },
         false},
        {"a sibling moved",
         [&] {
             sibling->SetLocalPosition({3, 0, 0});
         },
         false},
        {"moved",
         [&] {
             object->SetLocalPosition({0, 1, 0});
         },
         true},
        {"moved in world space",
         [&] {
             object->SetPosition({5, 1, 0});
         },
         true},
        {"the parent moved",
         [&] {
             parent->SetLocalPosition({2, 0, 0});
         },
         true},
        {"the parent scaled",
         [&] {
             parent->SetLocalScale({2, 2, 1});
         },
         true},
        {"moved to another parent", [&] { object->SetParent(other); }, true},
        {"the new parent moved",
         [&] {
             other->SetLocalPosition({0, 7, 0});
         },
         true},
        {"the old parent moved",
         [&] {
             parent->SetLocalPosition({9, 0, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        trace.clear();
        c.change();
        engine.RunFrame();
        EXPECT_EQ(trace, c.wakes ? std::vector<std::string>{"w"} : std::vector<std::string>{}) << c.name;
        trace.clear();
        engine.RunFrame();
        EXPECT_TRUE(trace.empty()) << c.name << ": resting again";
    }
    // A waker that goes clears itself: moves then wake nobody.
    object->SetMoveWaker(nullptr);
    waker->Rest(true);
    object->SetLocalPosition({4, 4, 0});
    trace.clear();
    engine.RunFrame();
    EXPECT_TRUE(trace.empty());
}

// The kept world transforms agree, to the bit, with composing the parents afresh after any mix of
// moves, scalings and changes of parent.
TEST(Scene, KeptWorldTransformsMatchFreshlyComposedOnes) {
    Engine engine;
    std::vector<GameObject*> objects;
    std::mt19937 random(38);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto value = [&] { return std::uniform_real_distribution<float>(-3.0f, 3.0f)(random); };
    for (int i = 0; i < 24; ++i) {
        GameObject* parent = i == 0 || pick(4) == 0 ? nullptr : objects[pick(objects.size())];
        objects.push_back(GameObject::Create("O" + std::to_string(i), parent));
    }
    auto fresh = [](const GameObject* o, Vector3& position, Vector3& scale) {
        std::vector<const GameObject*> chain;
        for (; o; o = o->Parent()) chain.push_back(o);
        position = chain.back()->LocalPosition();
        scale = chain.back()->LocalScale();
        for (size_t i = chain.size() - 1; i-- > 0;) {
            const Vector3 local = chain[i]->LocalPosition(), localScale = chain[i]->LocalScale();
            position = position + Vector3{scale.x * local.x, scale.y * local.y, scale.z * local.z};
            scale = Vector3{scale.x * localScale.x, scale.y * localScale.y, scale.z * localScale.z};
        }
    };
    for (int step = 0; step < 600; ++step) {
        GameObject* o = objects[pick(objects.size())];
        switch (pick(6)) {
            case 0:
                o->SetLocalPosition({value(), value(), value()});
                break;
            case 1:
                o->SetLocalScale({value(), value(), 1});
                break;
            case 2:
                o->SetPosition({value(), value(), 0});
                break;
            case 3: {
                GameObject* parent = objects[pick(objects.size())];
                bool below = false;
                for (GameObject* p = parent; p; p = p->Parent()) below = below || p == o;
                if (!below) o->SetParent(parent, pick(2) == 0);
                break;
            }
            case 4:
                o->SetParent(nullptr, pick(2) == 0);
                break;
            default:
                break;  // read only
        }
        GameObject* read = objects[pick(objects.size())];
        Vector3 position, scale, keptPosition, keptScale;
        fresh(read, position, scale);
        read->GetWorldPositionAndScale(keptPosition, keptScale);
        ASSERT_EQ(read->Position(), position) << "step " << step;
        ASSERT_EQ(keptPosition, position) << "step " << step;
        ASSERT_EQ(read->LossyScale(), scale) << "step " << step;
        ASSERT_EQ(keptScale, scale) << "step " << step;
    }
}

// A behaviour that the Start pass already passed (inactive then) and that a later Start in the
// same pass activates starts in the next frame, as it did when every behaviour was looked at.
TEST(Scene, ABehaviourActivatedDuringTheStartPassStartsInTheNextFrame) {
    std::vector<std::string> trace;
    Engine engine;
    auto* late = GameObject::Create("Late");
    late->AddComponent<Recorder>(&trace, "late");
    late->SetActive(false);
    auto* starter = GameObject::Create("Starter");
    starter->AddComponent<Activator>(late, &trace);
    // Made first, so the pass reaches it before the activator; it is inactive by then.
    trace.clear();
    engine.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"activator.Start", "late.OnEnable"}));
    trace.clear();
    engine.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"late.Start", "late.Update"}));
}

// Whether an object is active in the hierarchy is kept, not walked: every change of a parent's
// activity or of the parent itself reaches the whole subtree before any OnEnable or OnDisable.
TEST(Scene, ActiveInHierarchyFollowsParentsAndReparenting) {
    std::vector<bool> seen;  // outlives the engine, whose end disables the watcher once more
    Engine engine;
    auto* root = GameObject::Create("Root");
    auto* middle = GameObject::Create("Middle", root);
    auto* leaf = GameObject::Create("Leaf", middle);
    auto* other = GameObject::Create("Other");
    struct Watcher : Behaviour {
        GameObject* watched;
        std::vector<bool>* seen;
        Watcher(GameObject* w, std::vector<bool>* s) : watched(w), seen(s) {}
        void OnDisable() override { seen->push_back(watched->ActiveInHierarchy()); }
        void OnEnable() override { seen->push_back(watched->ActiveInHierarchy()); }
    };
    middle->AddComponent<Watcher>(leaf, &seen);
    EXPECT_EQ(seen, std::vector<bool>{true});
    root->SetActive(false);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));  // the leaf is inactive when its parent hears it
    auto* born = GameObject::Create("Born", leaf);
    EXPECT_FALSE(born->ActiveInHierarchy());
    leaf->SetParent(other);
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    EXPECT_TRUE(born->ActiveInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(born->ActiveInHierarchy());
    leaf->SetParent(nullptr);
    EXPECT_TRUE(born->ActiveInHierarchy());
    leaf->SetActive(false);
    EXPECT_FALSE(born->ActiveInHierarchy());
    EXPECT_TRUE(born->ActiveSelf());
    root->SetActive(true);
    EXPECT_TRUE(middle->ActiveInHierarchy());
}

TEST(Scene, AFailingUpdateIsLoggedAndPlayGoesOn) {
    Engine engine;
    LogCapture log;
    auto* go = GameObject::Create("Broken");
    auto* faulty = go->AddComponent<Faulty>();
    engine.RunFrames(3);
    EXPECT_EQ(faulty->updates, 3);
    EXPECT_EQ(log.Count("Faulty.Update failed"), 3u);
    EXPECT_TRUE(log.Contains("update broke"));
}

TEST(Scene, TransformsComposeAndReparentKeepsWorldPosition) {
    Engine engine;
    auto* parent = GameObject::Create("P");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("C", parent);
    child->SetLocalPosition({1, 1, 0});
    EXPECT_EQ(child->Position(), Vector3(12, 2, 0));
    child->SetParent(nullptr);
    EXPECT_EQ(child->Position(), Vector3(12, 2, 0));
    EXPECT_EQ(parent->ChildCount(), 0u);
    child->SetParent(parent);
    EXPECT_EQ(child->LocalPosition(), Vector3(1, 1, 0));
}

TEST(Scene, BoundTasksEndWhenTheirBehaviourIsDestroyed) {
    int steps = 0;
    Engine engine;
    auto* go = GameObject::Create("A");
    auto* thing = go->AddComponent<Thing>();
    auto task = thing->StartTask([&]() -> Task<> {
        while (true) {
            co_await NextFrame();
            ++steps;
        }
    });
    engine.RunFrames(3);
    EXPECT_EQ(steps, 3);
    GameObject::Destroy(go);
    engine.RunFrame();
    EXPECT_TRUE(task.IsCanceled());
    engine.RunFrames(2);
    EXPECT_EQ(steps, 4);  // the frame of the destroy still ran its tasks; nothing after it
}

TEST(SceneManager, LoadsAdditiveAndSingleAndUnloadsAsAwaitableOperations) {
    std::vector<std::string> built;
    Engine engine;
    SceneRegistry::Register("Boot", [&](Scene& s) {
        built.push_back("Boot");
        s.CreateObject("Root");
    });
    SceneRegistry::Register("Menu", [&](Scene& s) {
        built.push_back("Menu");
        s.CreateObject("MenuRoot");
    });
    auto flow = RunHeld([&]() -> Task<> {
        auto boot = engine.Scenes().LoadSceneAsync("Boot", LoadSceneMode::Single);
        co_await Await(boot);
        auto menu = engine.Scenes().LoadSceneAsync("Menu", LoadSceneMode::Additive);
        co_await Await(menu);
        co_await Await(engine.Scenes().UnloadSceneAsync("Boot"));
    });
    engine.RunUntil([&] { return flow.IsCompleted(); }, 10);
    ASSERT_TRUE(flow.IsSucceeded());
    EXPECT_EQ(built, (std::vector<std::string>{"Boot", "Menu"}));
    EXPECT_FALSE(engine.Scenes().IsLoaded("Boot"));
    ASSERT_TRUE(engine.Scenes().IsLoaded("Menu"));
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Menu");

    auto single = engine.Scenes().LoadSceneAsync("Boot", LoadSceneMode::Single);
    engine.RunFrame();
    EXPECT_TRUE(single->IsDone());
    EXPECT_FALSE(engine.Scenes().IsLoaded("Menu"));
    SceneRegistry::Unregister("Boot");
    SceneRegistry::Unregister("Menu");
}

TEST(SceneManager, ActivationCanBeHeldAtNinetyPercent) {
    Engine engine;
    SceneRegistry::Register("Held", [](Scene&) {});
    auto op = engine.Scenes().LoadSceneAsync("Held", LoadSceneMode::Additive);
    op->SetAllowSceneActivation(false);
    engine.RunFrames(3);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    op->SetAllowSceneActivation(true);
    engine.RunFrame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(engine.Scenes().IsLoaded("Held"));
    SceneRegistry::Unregister("Held");
}

TEST(SceneManager, UnknownSceneFailsClearlyAndPersistentObjectsSurvive) {
    std::vector<std::string> trace;
    Engine engine;
    LogCapture log;
    auto op = engine.Scenes().LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));

    SceneRegistry::Register("Level", [](Scene& s) { s.CreateObject("Temp"); });
    engine.Scenes().LoadSceneAsync("Level");
    engine.RunFrame();
    auto* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>(&trace, "k");
    GameObject::DontDestroyOnLoad(keeper);
    engine.Scenes().LoadSceneAsync("Level", LoadSceneMode::Single);
    engine.RunFrame();
    Ref<GameObject> ref(keeper);
    EXPECT_TRUE(ref.IsAlive());
    EXPECT_EQ(keeper->GetScene(), &engine.Scenes().PersistentScene());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "k.Update"), trace.end());
    SceneRegistry::Unregister("Level");
}

TEST(SceneManager, UnloadingOneOfTwoScenesWithTheSameNameUnloadsThatOne) {
    Engine engine;
    SceneRegistry::Register("Twin", [](Scene& s) { s.CreateObject("Root"); });
    engine.Scenes().LoadSceneAsync("Twin", LoadSceneMode::Additive);
    engine.Scenes().LoadSceneAsync("Twin", LoadSceneMode::Additive);
    engine.RunFrame();
    auto scenes = engine.Scenes().LoadedScenes();
    ASSERT_EQ(scenes.size(), 2u);
    Scene* second = scenes[1];
    int firstHandle = scenes[0]->Handle();
    engine.Scenes().UnloadSceneAsync(second);
    engine.RunFrame();
    auto left = engine.Scenes().LoadedScenes();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->Handle(), firstHandle);
    SceneRegistry::Unregister("Twin");
}

TEST(SceneManager, ObjectsQueuedForDestroyAndFreedByAnUnloadInTheSameFrameAreSkipped) {
    std::vector<std::string> trace;
    Engine engine;
    SceneRegistry::Register("Shop", [&](Scene& s) {
        s.CreateObject("Counter")->AddComponent<Recorder>(&trace, "counter");
        s.CreateObject("Shelf")->AddComponent<Recorder>(&trace, "shelf");
    });
    engine.Scenes().LoadSceneAsync("Shop", LoadSceneMode::Additive);
    engine.RunFrame();
    Scene* shop = engine.Scenes().GetSceneByName("Shop");
    ASSERT_NE(shop, nullptr);
    // Asked between frames (as a task resumed before the scene step would): the unload
    // frees both objects before the end of the frame carries out the destroys.
    engine.Scenes().UnloadSceneAsync(shop);
    GameObject::Destroy(shop->Find("Counter"));
    GameObject::Destroy(shop->Find("Shelf")->GetComponent<Recorder>());
    trace.clear();
    engine.RunFrame();
    EXPECT_FALSE(engine.Scenes().IsLoaded("Shop"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "counter.OnDestroy"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "shelf.OnDestroy"), 1);
    SceneRegistry::Unregister("Shop");
}

TEST(SceneManager, ASceneUnregisteredBeforeItsLoadRunsFailsAndLeavesTheLoadedScenes) {
    Engine engine;
    SceneRegistry::Register("Kept", [](Scene& s) { s.CreateObject("Root"); });
    SceneRegistry::Register("Gone", [](Scene& s) { s.CreateObject("Root"); });
    engine.Scenes().LoadSceneAsync("Kept", LoadSceneMode::Single);
    engine.RunFrame();
    auto op = engine.Scenes().LoadSceneAsync("Gone", LoadSceneMode::Single);
    SceneRegistry::Unregister("Gone");
    LogCapture log;
    engine.RunFrame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Gone"));
    EXPECT_FALSE(engine.Scenes().IsLoaded("Gone"));
    EXPECT_TRUE(engine.Scenes().IsLoaded("Kept"));

    // A builder may replace its own registration while it runs.
    int builds = 0;
    SceneRegistry::Register("Self", [&](Scene& s) {
        SceneRegistry::Register("Self", [](Scene&) {});
        ++builds;  // reads a capture after the replacement
        s.CreateObject("Root");
    });
    auto self = engine.Scenes().LoadSceneAsync("Self", LoadSceneMode::Additive);
    engine.RunFrame();
    EXPECT_FALSE(self->Failed());
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(engine.Scenes().IsLoaded("Self"));
    EXPECT_NE(engine.Scenes().GetSceneByName("Self")->Find("Root"), nullptr);
    SceneRegistry::Unregister("Kept");
    SceneRegistry::Unregister("Self");
}

// The scene lists handed out hold their scenes by value, in order, past the few kept inline too.
TEST(SceneManager, SceneListsKeepOrderPastTheirInlineRoom) {
    std::vector<std::unique_ptr<Scene>> owned;
    std::vector<Scene*> scenes;
    for (int i = 0; i < 12; ++i)
        scenes.push_back(owned.emplace_back(new Scene("S" + std::to_string(i), i)).get());
    for (size_t count : {size_t{0}, size_t{1}, size_t{8}, size_t{9}, size_t{12}}) {
        SCOPED_TRACE(count);
        SceneList list;
        for (size_t i = 0; i < count; ++i) list.push_back(scenes[i]);
        const SceneList copy = list;
        list.push_back(scenes[0]);
        ASSERT_EQ(copy.size(), count);
        EXPECT_EQ(copy.empty(), count == 0);
        size_t i = 0;
        for (Scene* s : copy) EXPECT_EQ(s, scenes[i++]);
        EXPECT_EQ(i, count);
        for (auto it = copy.rbegin(); it != copy.rend(); ++it) EXPECT_EQ(*it, scenes[--i]);
        if (count) EXPECT_EQ(copy[count - 1], scenes[count - 1]);
        EXPECT_EQ(list[count], scenes[0]);
        const std::vector<Scene*> asVector = copy;
        EXPECT_EQ(asVector,
                  std::vector<Scene*>(scenes.begin(), scenes.begin() + static_cast<std::ptrdiff_t>(count)));
    }
}
