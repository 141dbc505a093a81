/*
 * Checks point, circle and ray queries on a small fixed scene, and then the enter and exit reports
 * of trigger colliders. Colliders are built from table rows, and results are compared as lists of
 * object names, because the order of hits and reports is part of what is tested. Queries see
 * changes without a frame being run, while new contacts are looked for after running one. Creation
 * order settles ties throughout, so the order of rows and of Add calls matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// One table row for a collider. The defaults give a solid collider centred on its object, in layer
// 0 with sorting order 0, so a row spells out only what differs.
struct Spec {
    const char* name;
    bool circle;
    Vector3 position;
    Vector2 size;  // box size, or (radius, -) for a circle
    Vector2 offset{};
    int sortingOrder = 0;
    int layer = 0;
    bool trigger = false;
};

// Builds an object with one collider from a row. The collider is a component of its game object,
// so callers use the pointer but do not delete it.
Collider2D* Make(const Spec& s) {
    auto* go = GameObject::Create(s.name);
    go->SetPosition(s.position);
    Collider2D* c;
    if (s.circle) {
        auto* circle = go->AddComponent<CircleCollider2D>();
        circle->SetRadius(s.size.x);
        c = circle;
    } else {
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(s.size);
        c = box;
    }
    c->SetOffset(s.offset);
    c->SetSortingOrder(s.sortingOrder);
    c->SetLayer(s.layer);
    c->SetIsTrigger(s.trigger);
    return c;
}

// Keeps the order of the list, so comparing names also checks the sorting.
std::vector<std::string> Names(const std::vector<Collider2D*>& list) {
    std::vector<std::string> out;
    for (auto* c : list) out.push_back(c->GetGameObject().Name());
    return out;
}
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->GetGameObject().Name());
    return out;
}
using Strings = std::vector<std::string>;

class Physics2DQueries : public ::testing::Test {
protected:
    void SetUp() override {
        // Creation order matters for ties: later lies in front.
        for (const Spec& s : std::vector<Spec>{
                 {"floor", false, {0, 0, 5}, {20, 2}},
                 {"desk", false, {2, 0, 1}, {4, 2}},
                 {"pet", true, {2, 0, 1}, {1, 0}},
                 {"badge", true, {2, 0, 1}, {0.5f, 0}, {0, 0}, 5},
                 {"offsetBox", false, {-5, 0, 0}, {2, 2}, {0, 3}},
                 {"uiLayer", false, {-8, 0, 0}, {2, 2}, {}, 0, 5},
                 {"zone", true, {8, 0, 2}, {1, 0}, {}, 0, 0, true},
             }) {
            colliders.push_back(Make(s));
        }
    }
    Engine engine;
    // In the order of the table above; tests pick by index, 2 for the pet, 3 for the badge and 4
    // for the offsetBox, so a row put in between would shift them.
    std::vector<Collider2D*> colliders;
};

TEST_F(Physics2DQueries, PointPickReturnsHitsFrontFirst) {
    struct Case {
        const char* name;
        Vector2 point;
        LayerMask mask;
        Strings expected;
    };
    // The desk is 4 by 2 around (2, 0), so it spans x 0 to 4 and y -1 to 1; its corner (4, 1)
    // still counts, since the border belongs to the shape. The offsetBox lies 3 above its object
    // and spans y 2 to 4, so a pick at the object's own place (-5, 0) finds only the floor.
    const std::vector<Case> cases = {
        // Smaller z first; at equal z the higher sorting order, then the later collider.
        {"stack at the desk", {2, 0}, kAllLayers, {"badge", "pet", "desk", "floor"}},
        {"desk edge, outside the pet", {3.9f, 0.9f}, kAllLayers, {"desk", "floor"}},
        {"exactly on the desk's corner", {4, 1}, kAllLayers, {"desk", "floor"}},
        {"offset moves the shape", {-5, 3}, kAllLayers, {"offsetBox"}},
        {"not where the object is", {-5, 0}, kAllLayers, {"floor"}},
        {"layer mask leaves layer 5 out", {-8, 0}, ~LayerBit(5), {"floor"}},
        {"only layer 5", {-8, 0}, LayerBit(5), {"uiLayer"}},
        {"triggers are hit too", {8, 0.5f}, kAllLayers, {"zone", "floor"}},
        {"nothing there", {0, 50}, kAllLayers, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(Physics2D::OverlapPointAll(c.point, c.mask)), c.expected);
        // The single pick must agree with the front of the full list, and be null when that is
        // empty.
        Collider2D* top = Physics2D::OverlapPoint(c.point, c.mask);
        EXPECT_EQ(top ? top->GetGameObject().Name() : "", c.expected.empty() ? "" : c.expected.front());
    }
}

TEST_F(Physics2DQueries, DisabledAndInactiveCollidersAreNotHit) {
    // No frame is run between these changes and the query, so both ways of switching off must work
    // at once.
    colliders[3]->SetEnabled(false);                 // badge
    colliders[2]->GetGameObject().SetActive(false);  // pet
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({2, 0})), (Strings{"desk", "floor"}));
    colliders[3]->SetEnabled(true);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({2, 0})), (Strings{"badge", "desk", "floor"}));
}

TEST_F(Physics2DQueries, ScaleGrowsShapesAndOffsets) {
    GameObject& box = colliders[4]->GetGameObject();  // offsetBox: 2x2 at offset (0, 3)
    box.SetLocalScale({2, 2, 1});
    // The 2x2 box doubles to 4x4 and its offset (0, 3) to (0, 6), so the centre is (-5, 6) and the
    // lower corner (-7, 4).
    EXPECT_EQ(colliders[4]->Bounds(), (Rect{-7, 4, 4, 4}));
    GameObject& pet = colliders[2]->GetGameObject();
    pet.SetLocalScale({1, 3, 1});  // the circle takes the larger scale
    EXPECT_FLOAT_EQ(colliders[2]->WorldShape().radius, 3.0f);
}

TEST_F(Physics2DQueries, RayThroughTheWorldOrdersByDistanceAndCaps) {
    // From a camera at z = -10 looking along +z.
    auto hits = Physics2D::GetRayIntersectionAll({2, 0, -10}, {0, 0, 1});
    // Badge, pet and desk share z = 1 and tie on distance, so sorting order and then creation
    // order decide. Seen from z = 10 further down, the floor is nearer, 5 against 9, but the tied
    // three keep their order.
    EXPECT_EQ(Names(hits), (Strings{"badge", "pet", "desk", "floor"}));
    // The distance is the gap in z: from -10 to 1 is 11, and from -10 to the floor at 5 is 15.
    EXPECT_FLOAT_EQ(hits[0].distance, 11.0f);
    EXPECT_FLOAT_EQ(hits.back().distance, 15.0f);
    // Limited by distance: the floor at z = 5 is 15 away.
    EXPECT_EQ(Names(Physics2D::GetRayIntersectionAll({2, 0, -10}, {0, 0, 1}, 12)),
              (Strings{"badge", "pet", "desk"}));
    // Looking the other way, the order turns round.
    EXPECT_EQ(Names(Physics2D::GetRayIntersectionAll({2, 0, 10}, {0, 0, -1})),
              (Strings{"floor", "badge", "pet", "desk"}));
    std::array<RaycastHit2D, 2> two;
    // Four colliders lie on this ray but only two fit: the result is the count written, and the
    // nearest hits are the ones kept.
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc({2, 0, -10}, {0, 0, 1}, two), 2);
    EXPECT_EQ(two[1].collider, colliders[2]);
    EXPECT_FALSE(Physics2D::GetRayIntersection({2, 0, -10}, {1, 0, 0}));  // never meets a collider plane
}

TEST_F(Physics2DQueries, RaycastInThePlaneReportsEntryPointsInOrder) {
    struct Case {
        const char* name;
        Vector2 origin, direction;
        float distance;
        Strings expected;
        float firstDistance;
        Vector2 firstNormal;
    };
    // The offsetBox's left side is at x = -6, 14 away from -20. The direction (0, -2) still gives
    // 9 from y = 10 to y = 1, so distances do not depend on its length; a cast of 8.5 falls short
    // of that. A ray starting inside a shape reports distance 0 and a normal against the ray, and
    // the zone precedes the floor as the later collider.
    const std::vector<Case> cases = {
        {"along the row from the left", {-20, 3}, {1, 0}, Physics2D::kInfinity, {"offsetBox"}, 14, {-1, 0}},
        // Floor, desk and pet tops all lie at y = 1: a tie, so the later collider comes first.
        {"down onto the desk stack",
         {2, 10},
         {0, -2},
         Physics2D::kInfinity,
         {"pet", "desk", "floor", "badge"},
         9,
         {0, 1}},
        {"segment too short", {2, 10}, {0, -1}, 8.5f, {}, 0, {}},
        {"start inside the zone", {8, 0}, {1, 0}, 1, {"zone", "floor"}, 0, {-1, 0}},
        {"zero direction hits nothing", {0, 0}, {0, 0}, 5, {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hits = Physics2D::RaycastAll(c.origin, c.direction, c.distance);
        EXPECT_EQ(Names(hits), c.expected);
        // Rows that expect no hit carry filler numbers that are not compared.
        if (!hits.empty()) {
            EXPECT_NEAR(hits[0].distance, c.firstDistance, 1e-4);
            EXPECT_NEAR(hits[0].normal.x, c.firstNormal.x, 1e-4);
            EXPECT_NEAR(hits[0].normal.y, c.firstNormal.y, 1e-4);
        }
    }
    auto first = Physics2D::Raycast({2, 5}, {0, -1}, Physics2D::kInfinity, ~LayerBit(5));
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider, colliders[2]);  // the pet's circle
    EXPECT_NEAR(first.distance, 4.0f, 1e-4);
    EXPECT_NEAR(first.point.y, 1.0f, 1e-4);
    EXPECT_NEAR(first.fraction, 0.0f, 1e-6);  // unbounded cast
    // The fraction is the distance over the cast's length, 4 / 8 = 0.5; over an unbounded length
    // it is 0, as checked above.
    EXPECT_NEAR(Physics2D::Raycast({2, 5}, {0, -1}, 8).fraction, 0.5f, 1e-4);
}

TEST_F(Physics2DQueries, OverlapCircleFindsTouchingShapes) {
    struct Case {
        const char* name;
        Vector2 center;
        float radius;
        Strings expected;
    };
    // Touching counts as overlap. The zone's centre is 2 away from (10, 0), just the sum of both
    // radii. The box's side at x = -4 is 1 away from (-3, 4), so 0.9 misses and 1.0 hits. The
    // corner (-4, 4) is about 1.414 away from (-3, 5), so 1.4 falls short although each axis alone
    // differs by only 1.
    const std::vector<Case> cases = {
        {"touching the zone from outside", {10, 0}, 1, {"zone", "floor"}},
        {"beside the box, not touching", {-3, 4}, 0.9f, {}},
        {"reaching the box's side", {-3, 4}, 1.0f, {"offsetBox"}},
        {"diagonal to the corner, short of it", {-3, 5}, 1.4f, {}},
        {"far away", {0, 30}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(Physics2D::OverlapCircleAll(c.center, c.radius)), c.expected);
    }
    std::array<Collider2D*, 16> results{};
    // Badge, pet, desk and floor all lie here, but the span shows only 3 of the 16 slots, so 3 are
    // written, front first.
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({2, 0}, 0.1f, std::span<Collider2D*>(results.data(), 3)), 3);
    EXPECT_EQ(results[0], colliders[3]);
}

TEST(Collider2DLayer, OutOfRangeLayerIsRefused) {
    Engine engine;
    auto* c = GameObject::Create("x")->AddComponent<BoxCollider2D>();
    // 32 and -1 are the nearest values outside 0 to 31.
    EXPECT_THROW(c->SetLayer(32), std::out_of_range);
    EXPECT_THROW(c->SetLayer(-1), std::out_of_range);
}

// Records trigger callbacks as "self>other+" / "self>other-", through both the listener
// interface and the collider's signals.
struct Listener : Behaviour, ITriggerListener2D {
    // One log shared by all listeners of a test, so the order of calls across objects can be seen.
    // It is not owned here.
    std::vector<std::string>* log;
    explicit Listener(std::vector<std::string>* l) : log(l) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        log->push_back(GetGameObject().Name() + ">" + other.GetGameObject().Name() + "+");
    }
    void OnTriggerExit2D(Collider2D& other) override {
        log->push_back(GetGameObject().Name() + ">" + other.GetGameObject().Name() + "-");
    }
};

// Fixture where each collider made by Add has a listener on its object, so a test can compare who
// heard what, and in which order, as plain text.
class Triggers : public ::testing::Test {
protected:
    Collider2D* Add(const Spec& s) {
        Collider2D* c = Make(s);
        c->GetGameObject().AddComponent<Listener>(&log);
        return c;
    }
    std::vector<std::string> log;  // outlives the engine, whose shutdown may still report
    Engine engine;
};

TEST_F(Triggers, EnterAndExitFollowMovementOncePerFrame) {
    Collider2D* zone = Add({"zone", false, {0, 0, 0}, {4, 4}, {}, 0, 0, true});
    Collider2D* walker = Add({"walker", true, {-10, 0, 0}, {0.5f, 0}});
    Add({"wall", false, {10, 0, 0}, {1, 10}});
    std::vector<std::string> signals;
    ScopedConnection s1 = zone->TriggerEntered.Connect(
        [&](Collider2D& o) { signals.push_back("in:" + o.GetGameObject().Name()); });
    ScopedConnection s2 = zone->TriggerExited.Connect(
        [&](Collider2D& o) { signals.push_back("out:" + o.GetGameObject().Name()); });

    struct Step {
        float walkerX;
        Strings expected;
    };
    // The zone spans x -2 to 2 and the walker has radius 0.5. At -2.5 its edge reaches -2 and it
    // enters; at 2.4 its left edge is at 1.9, still inside; at 3 that edge is at 2.5 and it has
    // left. The wall begins at 9.5, so the last step touches it.
    const std::vector<Step> steps = {
        {-5, {}},   {-2.5f, {"zone>walker+", "walker>zone+"}},  // the circle's edge touches the box's edge
        {0, {}},                                                // still inside: no repeat
        {2.4f, {}}, {3, {"zone>walker-", "walker>zone-"}},
        {9.5f, {}},  // two solid colliders touching: no trigger involved
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        log.clear();
        walker->GetGameObject().SetPosition({steps[i].walkerX, 0, 0});
        engine.RunFrame();
        EXPECT_EQ(log, steps[i].expected);
    }
    // The signals saw the same single enter and exit over all the steps as the listeners did.
    EXPECT_EQ(signals, (Strings{"in:walker", "out:walker"}));
}

TEST_F(Triggers, TwoTriggersAndSeveralVisitorsComeInCreationOrder) {
    Add({"a", false, {0, 0, 0}, {2, 2}, {}, 0, 0, true});
    Add({"b", true, {0, 0, 0}, {1, 0}, {}, 0, 0, true});
    Add({"c", true, {0, 0, 0}, {1, 0}});
    engine.RunFrame();
    // Pairs come by creation order, a with b, a with c, then b with c, and in each pair the
    // earlier object is told first. The solid c is reported because its partner is a trigger.
    EXPECT_EQ(log, (Strings{"a>b+", "b>a+", "a>c+", "c>a+", "b>c+", "c>b+"}));
}

// Triggers and solid colliders wandering about: every frame's enters and exits are those of
// testing every pair (one of them a trigger, on two objects) in creation order.
TEST_F(Triggers, MovingCrowdsEnterAndExitAsEveryPairTestedInOrderSays) {
    // The fixed seed repeats the same moves on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(38);
    auto coordinate = [&] { return std::uniform_real_distribution<float>(-6, 6)(random); };
    std::vector<Collider2D*> all;
    for (int i = 0; i < 18; ++i) {
        const std::string name = "c" + std::to_string(i);
        const bool circle = i % 3 == 0;
        // Six of the 18 are triggers: 1, 5, 9, 13, 17 and 6. Of these, 6 and 9 are circles and the
        // others boxes, so both shapes occur in both roles. Braces evaluate from left to right, so
        // x is drawn before y.
        all.push_back(Add({"c",
                           circle,
                           {coordinate(), coordinate(), 0},
                           circle ? Vector2{1, 0} : Vector2{2, 1.5f},
                           {},
                           0,
                           0,
                           i % 4 == 1 || i == 6}));
        all.back()->GetGameObject().SetName(name);
    }
    // The pairs in contact after the last frame, with the lower index first. A set walks them in
    // sorted order, which is the creation order the reports must follow.
    std::set<std::pair<size_t, size_t>> before;
    size_t events = 0;
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        for (auto* c : all) {
            // About a third move in each frame; the others stay, so lasting contacts are also
            // there and must not be reported again.
            if (random() % 3 == 0) c->GetGameObject().SetPosition({coordinate(), coordinate(), 0});
        }
        std::set<std::pair<size_t, size_t>> now;
        // The reference answer: each pair is tested once, and pairs of two solid colliders are
        // passed over.
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                if ((all[i]->IsTrigger() || all[j]->IsTrigger()) &&
                    Physics2D::ShapesOverlap(all[i]->WorldShape(), all[j]->WorldShape()))
                    now.emplace(i, j);
            }
        }
        Strings expected;
        auto name = [&](size_t i) { return all[i]->GetGameObject().Name(); };
        // All exits of a frame are listed before its enters, since the log is compared in exact
        // order.
        for (auto [i, j] : before) {
            if (!now.count({i, j})) {
                expected.push_back(name(i) + ">" + name(j) + "-");
                expected.push_back(name(j) + ">" + name(i) + "-");
            }
        }
        for (auto [i, j] : now) {
            if (!before.count({i, j})) {
                expected.push_back(name(i) + ">" + name(j) + "+");
                expected.push_back(name(j) + ">" + name(i) + "+");
            }
        }
        log.clear();
        engine.RunFrame();
        EXPECT_EQ(log, expected);
        // Each change of contact counts twice, once for either side.
        events += expected.size();
        before = std::move(now);
    }
    // Keeps the test from passing on a crowd that hardly meets: more than 60 reports are more than
    // 30 changes of contact.
    EXPECT_GT(events, 60u);  // the crowd does meet
}

TEST_F(Triggers, CollidersOfOneObjectNeverTriggerEachOther) {
    Collider2D* zone = Add({"zone", false, {0, 0, 0}, {2, 2}, {}, 0, 0, true});
    // Overlaps the zone, which is a trigger, so only their sharing one object keeps the log empty.
    auto* body = zone->GetGameObject().AddComponent<CircleCollider2D>();
    body->SetRadius(1);
    engine.RunFrame();
    EXPECT_TRUE(log.empty());
}

TEST_F(Triggers, DisablingOrDestroyingEndsTheContactAtOnce) {
    Add({"zone", false, {0, 0, 0}, {4, 4}, {}, 0, 0, true});
    Collider2D* visitor = Add({"visitor", true, {0, 0, 0}, {1, 0}});
    // Overlaps the visitor too, but both are solid, so it is reported only with the zone.
    Collider2D* other = Add({"other", true, {1, 0, 0}, {1, 0}});
    engine.RunFrame();
    log.clear();

    // The exit must be in the log as soon as this call returns, with no frame run; the frame after
    // it may not report it again.
    visitor->SetEnabled(false);
    EXPECT_EQ(log, (Strings{"zone>visitor-", "visitor>zone-"}));
    log.clear();
    engine.RunFrame();
    EXPECT_TRUE(log.empty());
    visitor->SetEnabled(true);
    engine.RunFrame();
    EXPECT_EQ(log, (Strings{"zone>visitor+", "visitor>zone+"}));

    // A destroyed visitor: the zone hears the exit during the frame's destroy step; the dying
    // side hears nothing more.
    log.clear();
    GameObject::Destroy(&other->GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(log, (Strings{"zone>other-"}));
}

}  // namespace
