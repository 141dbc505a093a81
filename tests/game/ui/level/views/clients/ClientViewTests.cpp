// The client view over a scripted client: animations per track after each state change, queue
// sorting, facing, meter visibility and the refill of a new service, the out-of-patience sound
// and end animation, and a client taken away in the same frame.
#include <gtest/gtest.h>

#include <memory>

#include "core/display/SortingOverrideGroup.h"
#include "core/navigation/Surface.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ui/level/views/ViewAudio.h"
#include "tests/game/ui/characters/CharacterTestKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/views/clients/ClientAnimations.h"
#include "ui/level/views/clients/ClientPatienceMeter.h"
#include "ui/level/views/clients/ClientView.h"

namespace {

using namespace Voredude::Gameplay::Clients::View;
namespace SE = Voredude::Gameplay::StatusEffects;

// Client states as the client rules name them, for the view's animator.
class Idle : public ClientState {};
class MovingToCheckIn : public ClientState {};
class JumpingCheer : public ClientState {};
class DroppingOffPet : public ClientState {
public:
    bool ShowServiceMeter() const override { return true; }
};

// A client driven by hand: its mover, patience, hands, states and queue place.
class ScriptedClient : public Client {
public:
    void Build() {
        patience = GetGameObject().AddComponent<ClientPatience>();
        patience->Setup(100);
        carrier = GetGameObject().AddComponent<TestHands>();
    }
    struct TestHands : public engine::Behaviour, public Voredude::Gameplay::IObjectCarrier {
        Voredude::Gameplay::ICarriableObject* Object() override { return held; }
        engine::GameObject* AttachPosition() override { return &GetGameObject(); }
        void Store(Voredude::Gameplay::ICarriableObject* o) override { Hold(o); }
        Voredude::Gameplay::ICarriableObject* Remove(Voredude::Gameplay::ICarriableObject* o) override {
            Hold(nullptr);
            return o;
        }
        ObjectChangedHandler& OnCarriedObjectChanged() override { return changed; }
        engine::GameObject& transform() override { return GetGameObject(); }
        bool IsCarryingObject() override { return held != nullptr; }
        void Release() override { Hold(nullptr); }
        void Hold(Voredude::Gameplay::ICarriableObject* o) {
            auto* previous = held;
            held = o;
            changed.Emit(previous, o);
        }
        Voredude::Gameplay::ICarriableObject* held = nullptr;
        ObjectChangedHandler changed;
    };

    Voredude::ICanMove* Movement() const override { return &mover; }
    ClientPatience* Patience() const override { return patience; }
    Voredude::Gameplay::IObjectCarrier* Carrier() const override { return carrier; }
    const PositionInQueue& GetPositionInQueue() const override { return queue; }
    bool ShouldShowServiceMeter() const override { return showMeter; }
    Voredude::Navigation::Surface* GetSurface() const override { return surface; }
    Voredude::Utilities::StateMachine<ClientState>& StateMachine() override { return machine; }
    Voredude::StatusEffects::StatusEffectsComponent& StatusEffects() override { return effects; }

    void MoveInQueue(int index, engine::Vector3 facing = {}) {
        queue = {index, facing};
        OnPositionInQueueChanged.Emit(queue);
    }

    mutable charactertest::ManualMover mover;
    ClientPatience* patience = nullptr;
    TestHands* carrier = nullptr;
    PositionInQueue queue;
    bool showMeter = true;
    Voredude::Navigation::Surface* surface = nullptr;
    Idle idle;
    MovingToCheckIn moving;
    CheckingIn checkingIn;
    DroppingOffPet droppingOff;
    JumpingCheer cheer;
    std::vector<ClientState*> states{&idle, &moving, &checkingIn, &droppingOff, &cheer};
    Voredude::Utilities::StateMachine<ClientState> machine{states};
    Voredude::StatusEffects::StatusEffectsComponent effects{this};
};

class ClientViews : public ::testing::Test {
protected:
    ClientViews() {
        engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
        canvas = engine::ui::CreateCanvas("Popups", engine.Scenes().ActiveScene(), 10);
    }
    ~ClientViews() override { engine::Folders::SetStreamingAssetsPath({}); }

    ScriptedClient* NewClient() {
        auto* object = engine::GameObject::Create("Client", engine.Scenes().ActiveScene());
        auto* client = object->AddComponent<ScriptedClient>();
        client->Build();
        client->machine.SetState(&client->idle);
        return client;
    }
    static engine::animation::SkeletonAnimation* Skeleton(ClientView* view) {
        return view->_animations->_skeleton;
    }
    static std::string Track(ClientView* view, int track) {
        auto* entry = Skeleton(view)->GetAnimationState().GetCurrent(track);
        return entry ? entry->AnimationName() : std::string();
    }
    static bool MeterShown(ClientView* view) {
        return view->_patienceMeter && view->_patienceMeter->GetGameObject().ActiveSelf();
    }

    engine::Engine engine;
    viewtest::ViewAudio audio{engine, {"task_lost"}};
    engine::ui::Canvas* canvas = nullptr;
};

TEST_F(ClientViews, TracksFollowStatesMoodAndCarrying) {
    auto* client = NewClient();
    auto* view = ClientView::Create(client, canvas);
    engine.RunFrames(1);
    ASSERT_NE(view->_animations, nullptr);
    const auto& data = ClientAnimationData::Default();
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string body, head, arms;
    };
    auto small = std::make_unique<charactertest::CarriedPet>(charactertest::FixturePetSize("Small"));
    auto large = std::make_unique<charactertest::CarriedPet>(charactertest::FixturePetSize("Large"));
    std::shared_ptr<SE::Smiling> smiling;
    std::shared_ptr<SE::Angry> angry;
    const Step steps[] = {
        {"standing", [] {}, data._bodyIdle, "", ""},
        {"walking to the desk",
         [&] {
             client->mover.velocity = {1.5f, 0, 0};
             client->machine.SetState(&client->moving);
         },
         data._bodyWalking, "", ""},
        {"carrying a small pet", [&] { client->carrier->Hold(small.get()); }, data._bodyWalking, "",
         data._carrying},
        {"carrying a large pet", [&] { client->carrier->Hold(large.get()); }, data._bodyWalking, "",
         "<empty>"},
        {"smiling",
         [&] {
             client->carrier->Hold(nullptr);
             smiling = std::make_shared<SE::Smiling>();
             client->effects.Add(smiling);
         },
         data._bodyWalking, data._headHappy, "<empty>"},
        {"angry and smiling: angry wins",
         [&] {
             angry = std::make_shared<SE::Angry>();
             client->effects.Add(angry);
         },
         data._bodyWalking, data._headAngry, "<empty>"},
        {"cheering",
         [&] {
             client->effects.Remove(angry.get());
             client->mover.velocity = {};
             client->machine.SetState(&client->cheer);
         },
         data._jumpingCheer, data._headHappy, "<empty>"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        engine.RunFrames(2);
        EXPECT_EQ(Track(view, Tracks::Body), step.body);
        // A neutral head (empty name in the shipped data) leaves the head track to the body.
        std::string head = Track(view, Tracks::Head);
        if (head == "<empty>") head.clear();
        EXPECT_EQ(head, step.head);
        std::string arms = Track(view, Tracks::Arms);
        if (step.arms == "<empty>" && arms.empty()) arms = "<empty>";
        EXPECT_EQ(arms, step.arms);
    }
    EXPECT_EQ(view->_animations->Animator()->CurrentStateName(), "JumpingCheer");
}

TEST_F(ClientViews, QueuePlaceSortsAndQueueDirectionFaces) {
    auto* first = NewClient();
    auto* third = NewClient();
    auto* a = ClientView::Create(first, canvas);
    auto* b = ClientView::Create(third, canvas);
    first->MoveInQueue(0, {1, 0, 0});
    third->MoveInQueue(2, {-1, 0, 0});
    engine.RunFrames(1);
    EXPECT_EQ(a->_sorting->SortingOrder(), 0);
    EXPECT_EQ(b->_sorting->SortingOrder(), -2);

    struct Case {
        const char* name;
        engine::Vector3 facing;
        bool expectRight;
    };
    first->machine.SetState(&first->checkingIn);
    for (const Case c :
         {Case{"queue faces right", {1, 0, 0}, true}, Case{"queue faces left", {-1, 0, 0}, false},
          Case{"straight up keeps the facing", {0, 1, 0}, false},
          Case{"too short keeps the facing", {0.000001f, 0, 0}, false}}) {
        SCOPED_TRACE(c.name);
        first->MoveInQueue(0, c.facing);
        engine.RunFrames(1);
        EXPECT_EQ(a->FacingRight(), c.expectRight);
        EXPECT_EQ(Skeleton(a)->FlipX(), c.expectRight) << "the people pictures face left";
    }
    // A surface with a layer moves the whole figure there; one without puts it back.
    Voredude::Navigation::DefaultSurface upstairs, floor;
    upstairs.SetSortingLayer("Upstairs");
    first->mover.OnSurfaceChanged().Emit(nullptr, &upstairs);
    EXPECT_EQ(a->_sorting->_sortingOverride->LayerOverride(), "Upstairs");
    auto* group = a->_sorting->_sortingGroup;
    EXPECT_EQ(group->SortingLayerName(), "Upstairs");
    first->mover.OnSurfaceChanged().Emit(&upstairs, &floor);
    EXPECT_EQ(group->SortingLayerName(), "Default");
}

TEST_F(ClientViews, ServiceRevealRefillsUnlessFullAndShowing) {
    auto* client = NewClient();
    auto* view = ClientView::Create(client, canvas);
    engine.RunFrames(1);
    auto* patience = client->patience;
    EXPECT_FALSE(MeterShown(view)) << "hidden until patience drains";

    // First service: the icon is hidden, so patience is restored (already full: no change).
    client->machine.SetState(&client->checkingIn);
    engine.RunFrames(40);  // the fade in
    EXPECT_TRUE(MeterShown(view));
    EXPECT_TRUE(view->_patienceMeter->IsServiceRevealed());
    EXPECT_EQ(view->_patienceMeter->_serviceIcon->GetSprite(),
              view->_patienceMeter->_clientServiceIcons[0].Icon);

    // Drained a little, the next service refills it.
    patience->DrainPatience(30);
    client->machine.SetState(&client->droppingOff);  // not a service: nothing is refilled
    EXPECT_LT(patience->Ratio(), 1.f);
    client->machine.SetState(&client->checkingIn);
    EXPECT_FLOAT_EQ(patience->Ratio(), 1.f) << "a new service begins with full patience";

    // Elevator rides hide and show the meter, only for a client that shows one.
    Voredude::Navigation::DefaultSurface floor;
    Voredude::Navigation::ElevatorSurface lift;
    client->mover.OnSurfaceChanged().Emit(&floor, &lift);
    engine.RunFrames(40);
    EXPECT_FALSE(MeterShown(view));
    client->mover.OnSurfaceChanged().Emit(&lift, &floor);
    engine.RunFrames(40);
    EXPECT_TRUE(MeterShown(view));
    client->showMeter = false;
    client->mover.OnSurfaceChanged().Emit(&floor, &lift);
    engine.RunFrames(40);
    EXPECT_TRUE(MeterShown(view)) << "a client without a meter keeps its meter state";
}

TEST_F(ClientViews, OutOfPatienceSoundsAndEndsTheMeterWithItsAnimation) {
    auto* client = NewClient();
    auto* view = ClientView::Create(client, canvas);
    engine.RunFrames(1);
    client->machine.SetState(&client->checkingIn);
    client->patience->SetDraining(true);
    engine.RunFrames(40);
    ASSERT_TRUE(MeterShown(view));

    // Still patient: a hide is at once.
    client->patience->SetDraining(false);
    engine.RunFrames(40);
    EXPECT_FALSE(MeterShown(view));
    client->patience->SetDraining(true);
    engine.RunFrames(40);

    client->patience->SetCurrentPatienceLevel(client->patience->FinalPatienceLevel(), true);
    client->patience->DrainPatience(1000);
    client->OnOutOfPatience.Emit();
    client->patience->SetDraining(false);
    engine.RunFrames(2);
    EXPECT_EQ(audio.Played("task_lost"), 1u);
    auto* background = view->_patienceMeter->_background;
    EXPECT_TRUE(MeterShown(view)) << "the end animation plays first";
    engine.RunFrames(15);  // a quarter second into the half-second swell
    EXPECT_GT(background->GetGameObject().LocalScale().x, 1.1f);
    engine.RunFrames(60);
    EXPECT_FALSE(MeterShown(view)) << "hidden once the end animation is done";
}

TEST_F(ClientViews, ClientTakenAwayStopsTheViewInTheSameFrame) {
    auto* client = NewClient();
    auto* view = ClientView::Create(client, canvas);
    engine.RunFrames(1);
    client->machine.SetState(&client->checkingIn);
    client->patience->SetDraining(true);
    engine.RunFrames(5);
    auto meterLife = engine::Ref<engine::Object>(&view->_patienceMeter->GetGameObject());
    // Out of patience and despawned in one frame: the end animation and the sound never reach
    // the destroyed client or its meter.
    client->patience->SetCurrentPatienceLevel(client->patience->FinalPatienceLevel(), true);
    client->patience->DrainPatience(1000);
    client->patience->SetDraining(false);
    engine::GameObject::Destroy(&client->GetGameObject());
    client->OnOutOfPatience.Emit();
    engine.RunFrames(60);
    EXPECT_FALSE(meterLife.IsAlive()) << "the popup floating over the client goes with it";
    EXPECT_EQ(audio.Played("task_lost"), 0u);
}

}  // namespace
