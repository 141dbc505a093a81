// The client view over real clients on a real floor (the level's client manager, desks and
// walkers): the animation of each track after each step of the journey, queue sorting and
// facing, meter visibility and the refill of a new service, the out-of-patience sound and end
// animation, and clients taken away in the same frame.
#include <gtest/gtest.h>

#include <memory>

#include "BuildPaths.h"
#include "core/display/SortingOverrideGroup.h"
#include "core/navigation/Surface.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Folders.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/level/rules/clients/ClientTestWorld.h"
#include "game/ui/level/views/ViewAudio.h"
#include "level/pets/effects/Markers.h"
#include "ui/level/views/clients/ClientAnimations.h"
#include "ui/level/views/clients/ClientPatienceMeter.h"
#include "ui/level/views/clients/ClientView.h"

namespace ClientTests {
namespace {

using Voredude::Gameplay::Clients::View::ClientAnimationData;
using Voredude::Gameplay::Clients::View::ClientView;
namespace Tracks = Voredude::Gameplay::Clients::View;
using namespace Voredude::Gameplay::Clients::States;

const char* kOne = R"([{"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]}])";
const char* kThree = R"([{"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]},
                        {"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]},
                        {"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]}])";

class ClientViews : public ::testing::Test {
protected:
    ClientViews() { canvas = engine::ui::CreateCanvas("Popups", w.pets.engine.Scenes().ActiveScene(), 10); }

    // The view the scene gives every new client.
    ClientView* ViewOf(Voredude::Gameplay::Clients::Client* client) {
        engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
        auto* view = ClientView::Create(client, canvas);
        engine::Folders::SetStreamingAssetsPath({});
        return view;
    }
    static std::string Track(ClientView* view, int track) {
        auto* entry = view->_animations->_skeleton->GetAnimationState().GetCurrent(track);
        if (entry == nullptr || entry->IsEmptyAnimation()) return {};
        return entry->AnimationName();
    }
    static bool MeterShown(ClientView* view) {
        return view->_patienceMeter && view->_patienceMeter->GetGameObject().ActiveSelf();
    }

    ClientWorld w;
    viewtest::ViewAudio audio{w.pets.engine, {"task_lost"}};
    engine::ui::Canvas* canvas = nullptr;
};

TEST_F(ClientViews, TracksAndMeterFollowTheJourneyToTheDesk) {
    w.factory.inAquarium = false;
    w.Begin(w.Level(kOne, R"({"Type": "Clients", "Amount": 1})"));
    w.Step();
    auto& client = *w.Last();
    auto* view = ViewOf(&client);
    const auto& data = ClientAnimationData::Default();

    // Walking in with its pet in its arms.
    ASSERT_TRUE(w.RunUntil(
        [&] { return client.HasPath() && Track(view, Tracks::Tracks::Body) == data._bodyWalking; }, 5));
    EXPECT_EQ(view->_animations->Animator()->CurrentStateName(), "MovingToCheckIn");
    EXPECT_EQ(Track(view, Tracks::Tracks::Arms), data._carrying) << "a small pet is carried in the arms";
    EXPECT_EQ(Track(view, Tracks::Tracks::Head), data._headIdle);
    EXPECT_TRUE(view->FacingRight()) << "walking to the desk, to the right";
    EXPECT_FALSE(MeterShown(view));

    // At the desk: the check-in icon over it while its patience drains.
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
    w.Run(0.6f);
    EXPECT_EQ(Track(view, Tracks::Tracks::Body), data._bodyIdle);
    EXPECT_TRUE(MeterShown(view));
    EXPECT_TRUE(view->_patienceMeter->IsServiceRevealed());
    EXPECT_EQ(view->_patienceMeter->_serviceIcon->GetSprite(), engine::EmojiSprites::Get("bell"));

    // The desk starts: no more draining, the meter goes.
    w.checkIn->StartTask();
    w.Run(0.6f);
    EXPECT_FALSE(MeterShown(view));
    w.checkIn->FinishTask(w.dropOff);
    EXPECT_EQ(view->_animations->Animator()->CurrentStateName(), "CheckingIn") << "until the animator steps";
    w.Step();
    EXPECT_EQ(view->_animations->Animator()->CurrentStateName(), "DroppingOffPet");

    // Angry over smiling over neutral.
    client.AddStatusEffect(std::make_shared<Voredude::Gameplay::StatusEffects::Smiling>());
    EXPECT_EQ(Track(view, Tracks::Tracks::Head), data._headHappy);
    client.AddStatusEffect(std::make_shared<Voredude::Gameplay::StatusEffects::Angry>());
    EXPECT_EQ(Track(view, Tracks::Tracks::Head), data._headAngry);
    client.RemoveStatusEffect<Voredude::Gameplay::StatusEffects::Angry>();
    EXPECT_EQ(Track(view, Tracks::Tracks::Head), data._headHappy);
}

TEST_F(ClientViews, QueuePlaceSortsFurtherBackBehindAndAServiceRefillsPatience) {
    w.Begin(w.Level(kThree, R"({"Type": "Clients", "Amount": 3})"));
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().size() == 3; }, 5));
    std::vector<ClientView*> views;
    for (auto* client : w.manager->Clients()) views.push_back(ViewOf(client));
    auto& third = *w.manager->Clients()[2];
    ASSERT_TRUE(w.RunUntil([&] { return third.IsIn<CheckingIn>(); }));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.manager->Clients()[i]->CurrentPositionInQueue().Index, i);
        EXPECT_EQ(views[i]->_sorting->SortingOrder(), -i);
    }
    // Standing in line, each faces where its queue faces.
    w.Run(0.5f);
    const bool queueFacesRight = third.CurrentPositionInQueue().FacingDirection.x > 0;
    EXPECT_EQ(views[2]->FacingRight(), queueFacesRight);

    // Patience drained in line is refilled when the next service begins; a full one with its
    // icon showing is left alone.
    auto& first = *w.manager->Clients()[0];
    w.Run(5);
    ASSERT_LT(first.Patience()->Ratio(), 1.f);
    w.checkIn->StartTask();
    w.checkIn->FinishTask(w.dropOff);
    ASSERT_TRUE(
        w.RunUntil([&] { return first.IsShopping() || first.IsIn<CheckingOut>() || first.IsLeaving(); }, 60));
    if (first.IsShopping()) {
        EXPECT_FLOAT_EQ(first.Patience()->Ratio(), 1.f);
    }
}

TEST_F(ClientViews, ElevatorRidesHideTheMeterOnlyForAClientThatShowsOne) {
    w.pets.manager->SetPatienceEnabled(false);
    w.Begin(w.Level(R"([{"SpawnTime": 0, "WillShop": true, "PetBreed": "Tabby", "PetServices": ["shower"]}])",
                    R"({"Type": "Clients", "Amount": 1})"));
    w.Step();
    auto& client = *w.Last();
    auto* view = ViewOf(&client);
    Voredude::Navigation::DefaultSurface floor;
    Voredude::Navigation::ElevatorSurface lift;
    lift.SetSortingLayer("Elevator");
    auto& moved = client.Mover()->OnSurfaceChanged();

    // At the desk the client shows no service meter: a ride changes nothing there.
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
    w.Run(0.6f);
    ASSERT_FALSE(client.ShouldShowServiceMeter());
    const bool atDesk = MeterShown(view);
    moved.Emit(&floor, &lift);
    w.Run(0.6f);
    EXPECT_EQ(MeterShown(view), atDesk);
    EXPECT_EQ(view->_sorting->_sortingGroup->SortingLayerName(), "Elevator")
        << "sorting follows every surface";
    moved.Emit(&lift, &floor);
    EXPECT_EQ(view->_sorting->_sortingGroup->SortingLayerName(), "Default");

    // On its way to the shop it does: the ride hides the meter, stepping off shows it again.
    w.checkIn->StartTask();
    w.checkIn->FinishTask(w.dropOff);
    ASSERT_TRUE(w.RunUntil([&] { return client.ShouldShowServiceMeter(); }, 30));
    w.Run(0.6f);
    ASSERT_TRUE(MeterShown(view));
    moved.Emit(&floor, &lift);
    w.Run(0.6f);
    EXPECT_FALSE(MeterShown(view));
    moved.Emit(&lift, &floor);
    w.Run(0.6f);
    EXPECT_TRUE(MeterShown(view));
}

TEST(ClientCheckoutFeedback, FacingLeftMirrorsThePlaceItHadAtSetup) {
    engine::Engine engine;
    auto* object = engine::GameObject::Create("Checkout");
    object->SetLocalPosition({0.4f, 1.2f, 0});
    auto* feedback = object->AddComponent<Voredude::Gameplay::Clients::View::ClientCheckoutFeedback>();
    feedback->_background =
        engine::GameObject::Create("Background", object)->AddComponent<engine::ui::Image>();
    feedback->Setup();
    feedback->SetFacingDirection(false);
    EXPECT_FLOAT_EQ(object->LocalPosition().x, -0.4f);
    EXPECT_LT(feedback->_background->GetGameObject().LocalScale().x, 0) << "the background turned half round";
    feedback->SetFacingDirection(true);
    EXPECT_FLOAT_EQ(object->LocalPosition().x, 0.4f);
    EXPECT_GT(feedback->_background->GetGameObject().LocalScale().x, 0);
}

TEST_F(ClientViews, OutOfPatienceSoundsOnceAndTheMeterEndsWithItsAnimation) {
    w.Begin(w.Level(kOne, R"({"Type": "Clients", "Amount": 1})"));
    w.Step();
    auto& client = *w.Last();
    auto* view = ViewOf(&client);
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
    w.Run(80);  // nobody comes to the desk
    ASSERT_TRUE(w.RunUntil([&] { return client.IsLeavingImpatiently(); }, 15));
    EXPECT_EQ(audio.Played("task_lost"), 1u);
    auto* background = view->_patienceMeter->_background;
    // The end animation swells the popup, then it hides.
    bool swelled = false;
    for (int i = 0; i < 40 && MeterShown(view); ++i) {
        w.Step();
        swelled = swelled || background->GetGameObject().LocalScale().x > 1.1f;
    }
    EXPECT_TRUE(swelled);
    w.Run(0.5f);
    EXPECT_FALSE(MeterShown(view));
}

TEST_F(ClientViews, ClientsTakenAwayStopTheirViewsInTheSameFrame) {
    w.Begin(w.Level(kThree, R"({"Type": "Clients", "Amount": 3})"));
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().size() == 3; }, 5));
    std::vector<engine::Ref<engine::Object>> meters;
    for (auto* client : w.manager->Clients())
        meters.emplace_back(&ViewOf(client)->_patienceMeter->GetGameObject());
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients()[0]->IsIn<CheckingIn>(); }));
    w.Run(0.5f);
    w.manager->Stop();  // mid-check-in
    w.manager->DestroyAllClients();
    // The walkers, the queue and the views go on without touching the gone clients.
    w.Run(2);
    for (auto& meter : meters) EXPECT_FALSE(meter.IsAlive()) << "a popup goes with its client";
    EXPECT_EQ(audio.Played("task_lost"), 0u);
}

}  // namespace
}  // namespace ClientTests
