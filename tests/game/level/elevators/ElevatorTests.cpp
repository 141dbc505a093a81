/*
 * Drives two kinds of lift over small hand-built navigation networks: a cabin behind sliding
 * doors, and a platform that carries riders between floors. Walkers follow real paths while the
 * tests call the trigger callbacks by hand, so entering and leaving an area happens exactly when a
 * test says so. The door view reacts to the elevator's list of nearby movers, checked at
 * intervals, whereas the platform lift goes from being called to waiting, carrying and releasing a
 * passenger. Timings are counted in frames of a sixtieth of a second. Surfaces are addressed by
 * their index in the network, so their order in each SetUp matters to the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "core/navigation/NavigationSystem.h"
#include "core/navigation/PathFollower.h"
#include "core/navigation/Surface.h"
#include "core/navigation/Waypoint.h"
#include "core/navigation/WaypointTrigger.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/navigation/NavigationTestNetwork.h"
#include "level/elevators/Elevator.h"
#include "level/elevators/ElevatorView.h"
#include "level/elevators/PanoramicElevatorView.h"
#include "level/rules/events/LevelEvents.h"

using namespace Voredude;
using namespace Voredude::Gameplay;
using engine::Vector3;
using Navigation::PathFollower;
using Navigation::PositionInSurface;
using NavigationTest::Kind;
using ServiceLocator::GameServices;
using DoorState = ElevatorView::DoorState;

namespace {

// The position is set after parenting and is meant in world space: a waypoint created at the
// platform's own position sits on it and then travels with it.
Waypoint* MakeWaypoint(const char* name, Vector3 position, engine::GameObject* parent = nullptr) {
    auto* object = engine::GameObject::Create(name, parent);
    object->SetPosition(position);
    return object->AddComponent<Waypoint>();
}

PathFollower* MakeWalker(const char* name, Vector3 position) {
    auto* object = engine::GameObject::Create(name);
    object->SetPosition(position);
    auto* walker = object->AddComponent<PathFollower>();
    // Elevator surfaces have to be listed for a route to lead through a cabin or shaft. A
    // PathFollower made without this helper lacks that permission, which the pet in a later test
    // relies on.
    walker->SetValidSurfaceTypes({typeid(Navigation::DefaultSurface), typeid(Navigation::ElevatorSurface)});
    return walker;
}

// A corridor ending in a door elevator's cabin: outside (-30,0)-(0,0), cabin (0,0)-(2,0).
class DoorElevatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Index 0 is the corridor and index 1 the cabin; Approaching() picks its destination by
        // that index.
        nav = engine::GameObject::Create("Navigation")
                  ->AddComponent<Navigation::NavigationSystem>(
                      NavigationTest::MakeSurfaces({{{-30, 0}, {0, 0}}, {{0, 0}, {2, 0}, Kind::Elevator}}));
        elevator = engine::GameObject::Create("Elevator")->AddComponent<Elevator>();
        auto* left = engine::GameObject::Create("LeftDoor");
        auto* right = engine::GameObject::Create("RightDoor");
        left->AddComponent<engine::SpriteRenderer>()->SetSize({0.5f, 2});
        right->AddComponent<engine::SpriteRenderer>()->SetSize({0.5f, 2});
        // Each door is 0.5 wide, so the closed pair stands side by side at x = 0 and x = 0.5.
        // Open, each has moved by its own width, to -0.5 and 1.0.
        right->SetLocalPosition({0.5f, 0, 0});
        leftDoor = left;
        rightDoor = right;
        view = engine::GameObject::Create("ElevatorView")->AddComponent<ElevatorView>();
        view->Configure({elevator, left, right, MakeWaypoint("Inside", {1, 0, 0}),
                         MakeWaypoint("Outside", {-1, 0, 0}), 0.2f, 2});
        engine.RunFrame();
    }

    // A walker on its way into the cabin, held still this many seconds from the doorway.
    PathFollower* Approaching(float seconds) {
        // Walkers cover 6 units a second and the doorway is at x = 0, so 1.9 seconds means
        // starting at x = -11.4. The corridor begins at -30, which leaves room for at most 5
        // seconds.
        auto* walker = MakeWalker("Walker", {-6 * seconds, 0, 0});
        // The path is set before the pause, so the walker has a route through the doorway while
        // its distance stays fixed. EXPECT is used because gtest's ASSERT macros cannot stand in a
        // function that returns a value.
        EXPECT_TRUE(walker->SetDestination(PositionInSurface{nav->Surfaces()[1], {1, 0, 0}}));
        walker->PauseMovement(true);
        return walker;
    }

    engine::Engine engine;
    Navigation::NavigationSystem* nav = nullptr;
    Elevator* elevator = nullptr;
    ElevatorView* view = nullptr;
    engine::GameObject* leftDoor = nullptr;
    engine::GameObject* rightDoor = nullptr;
};

}  // namespace

TEST_F(DoorElevatorTest, NearbyMoversAreRecordedOnce) {
    int changes = 0;
    // Counts notifications rather than entries; the two differ when the same mover enters twice.
    elevator->OnNearbyObjectsChanged += [&](const std::vector<Elevator::NearbyObject>&) { ++changes; };
    auto* walker = MakeWalker("Walker", {-5, 0, 0});
    elevator->OnTriggerEnter2D(walker->GetGameObject());
    elevator->OnTriggerEnter2D(walker->GetGameObject());
    elevator->OnTriggerEnter2D(*engine::GameObject::Create("Crate"));  // no movement: ignored
    EXPECT_EQ(elevator->NearbyObjects().size(), 1u);
    // Both enters of the walker notify, though the second adds no entry. The crate causes no
    // notification, and the exit below makes the third.
    EXPECT_EQ(changes, 2);
    elevator->OnTriggerExit2D(walker->GetGameObject());
    EXPECT_TRUE(elevator->NearbyObjects().empty());
    EXPECT_EQ(changes, 3);

    // A mover destroyed inside is dropped by the next door update, whether or not its exit
    // arrives; the doors never ask a dead mover anything.
    auto* doomed = MakeWalker("Doomed", {-5, 0, 0});
    elevator->OnTriggerEnter2D(doomed->GetGameObject());
    // Opened by hand, as this walker has no destination and would give the doors no reason to
    // open. The closing seen afterwards is then the work of the update that drops it.
    view->OpenDoors();
    engine::GameObject::Destroy(&doomed->GetGameObject());
    // Thirteen frames are 0.217 seconds, just over the 0.2 seconds between door updates, so at
    // least one update has run.
    engine.RunFrames(13);
    EXPECT_TRUE(elevator->NearbyObjects().empty());
    // Where the update falls within those frames is not fixed, so the slide may be still running
    // or already over.
    EXPECT_TRUE(view->DoorsState() == DoorState::Closing || view->DoorsState() == DoorState::Closed);
}

TEST_F(DoorElevatorTest, DoorsOpenShortlyBeforeAMoverArrivesAndCloseAfterIt) {
    ASSERT_NE(view->GetConnection().A(), nullptr);
    // Starts at x = -18, three seconds away, which is too early for the doors. The 1.9 seconds
    // used below is close enough.
    auto* far = Approaching(3);
    elevator->OnTriggerEnter2D(far->GetGameObject());
    engine.RunFrames(30);  // several door updates
    EXPECT_EQ(view->DoorsState(), DoorState::Closed);
    // Takes the far walker off the list, so the near one alone decides what the doors do next.
    elevator->OnTriggerExit2D(far->GetGameObject());

    auto* near = Approaching(1.9f);
    elevator->OnTriggerEnter2D(near->GetGameObject());
    // Waiting for an update and then sliding takes at most 0.4 seconds, or 24 frames, which leaves
    // one to spare.
    engine.RunFrames(25);  // the next update (within 0.2 s) opens; the slide takes 0.2 s
    EXPECT_EQ(view->DoorsState(), DoorState::Opened);
    EXPECT_NEAR(leftDoor->LocalPosition().x, -0.5f, 1e-4f);
    EXPECT_NEAR(rightDoor->LocalPosition().x, 1.0f, 1e-4f);

    // It walks through and stops inside: nobody is crossing any more.
    near->PauseMovement(false);
    // From x = -11.4 to 1 is 12.4 units, about 2.1 seconds of walking. The limit of 600 frames,
    // ten seconds, only ends a run that is stuck.
    ASSERT_TRUE(engine.RunUntil([&] { return !near->HasPath(); }, 600));
    // Thirteen frames for the next update and thirteen for the slide. No exit is sent, so the
    // walker is still listed as nearby; the doors close because it no longer has a doorway to
    // cross.
    engine.RunFrames(13 + 13);
    EXPECT_EQ(view->DoorsState(), DoorState::Closed);
    EXPECT_NEAR(leftDoor->LocalPosition().x, 0.f, 1e-4f);
}

TEST_F(DoorElevatorTest, OpeningTwiceDoesNotRestartAndClosingReversesHalfWay) {
    view->OpenDoors();
    // The slide takes 0.2 seconds, or twelve frames, so the left door is now between 0 and -0.5.
    engine.RunFrames(6);  // half the slide
    float halfWay = leftDoor->LocalPosition().x;
    EXPECT_LT(halfWay, 0.f);
    view->OpenDoors();
    EXPECT_EQ(view->DoorsState(), DoorState::Opening);
    engine.RunFrame();
    EXPECT_LT(leftDoor->LocalPosition().x, halfWay);  // still the same slide, going on
    view->CloseDoors();
    EXPECT_EQ(view->DoorsState(), DoorState::Closing);
    // Read after CloseDoors() but before the next frame, so the comparison shows the door turning
    // back from where it stood rather than jumping to the open position first.
    float reversedFrom = leftDoor->LocalPosition().x;
    engine.RunFrame();
    EXPECT_GT(leftDoor->LocalPosition().x, reversedFrom);
    // A complete slide needs twelve frames, so fifteen are enough from any starting point.
    engine.RunFrames(15);
    EXPECT_EQ(view->DoorsState(), DoorState::Closed);

    // The nearby list emptying closes at once.
    view->OpenDoors();
    auto* walker = MakeWalker("Walker", {-5, 0, 0});
    elevator->OnTriggerEnter2D(walker->GetGameObject());
    elevator->OnTriggerExit2D(walker->GetGameObject());
    // No frame has run since the exit, so closing comes straight from the list's change
    // notification and does not wait for the periodic update.
    EXPECT_EQ(view->DoorsState(), DoorState::Closing);
}

namespace {

// Two floors joined by a lift shaft at x = 5. Floor 0: (0,0)-(4,0), its approach (4,0)-(5,0);
// floor 1: (0,10)-(4,10), its approach (4,10)-(5,10); the automatic shaft (5,0)-(5,10).
class PanoramicElevatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the lift is created, since the interruption tests reach the lift
        // through this event manager.
        GameServices::RegisterService<IEventManager>(&events);
        // The tests use these indices: 0 is the lower floor, 1 its approach, 2 the shaft, 3 the
        // upper approach and 4 the upper floor.
        auto surfaces = NavigationTest::MakeSurfaces({{{0, 0}, {4, 0}},
                                                      {{4, 0}, {5, 0}},
                                                      {{5, 0}, {5, 10}, Kind::Elevator},
                                                      {{4, 10}, {5, 10}},
                                                      {{0, 10}, {4, 10}}});
        // The cast is unchecked and relies on index 2 being the entry made with Kind::Elevator. It
        // has to happen before the surfaces are moved into the navigation system.
        static_cast<Navigation::ElevatorSurface*>(surfaces[2].get())->SetIsAutomatic(true);
        nav = engine::GameObject::Create("Navigation")
                  ->AddComponent<Navigation::NavigationSystem>(std::move(surfaces));
        platform = engine::GameObject::Create("Platform");
        platform->SetPosition({5, 10, 0});  // waiting upstairs
        // A child of the platform, so the boarding point goes up and down with it.
        auto* platformWaypoint = MakeWaypoint("OnPlatform", {5, 10, 0}, platform);
        // Both floor waypoints lie in the middle of their approaches, which run from x = 4 to x =
        // 5.
        floor0 = MakeWaypoint("Floor0", {4.5f, 0, 0});
        floor1 = MakeWaypoint("Floor1", {4.5f, 10, 0});
        door0 = engine::GameObject::Create("Door0");
        door1 = engine::GameObject::Create("Door1");
        // The triggers sit on the waypoint objects and name the floor they report. Tests call
        // their callbacks directly, so no collider is needed.
        trigger0 = floor0->GetGameObject().AddComponent<WaypointTrigger>(floor0);
        trigger1 = floor1->GetGameObject().AddComponent<WaypointTrigger>(floor1);
        lift = engine::GameObject::Create("Lift")->AddComponent<PanoramicElevatorView>();
        lift->Configure(
            {platformWaypoint, {{floor0, door0}, {floor1, door1}}, {trigger0, trigger1}, platform, 5});
        engine.RunFrame();
    }
    // Runs before the fixture's members are destroyed, so the locator is not left pointing at a
    // dead event manager.
    void TearDown() override { GameServices::DeregisterService<IEventManager>(); }

    // A rider on floor 0 that enters the floor's trigger and heads upstairs; returns once it
    // is being carried.
    PathFollower* RiderOnItsWayUp(const char* name = "Rider") {
        auto* rider = MakeWalker(name, {3, 0, 0});
        // Entering the trigger is what calls the lift down; the destination set next is what makes
        // the walker a rider.
        trigger0->OnTriggerEnter2D(rider->GetGameObject());
        rider->SetDestination(PositionInSurface{nav->Surfaces()[4], {1, 10, 0}});
        EXPECT_TRUE(engine.RunUntil([&] { return lift->CarriedPassenger() == rider; }, 600));
        return rider;
    }

    engine::Engine engine;
    KVEventManager events;
    Navigation::NavigationSystem* nav = nullptr;
    engine::GameObject* platform = nullptr;
    engine::GameObject* door0 = nullptr;
    engine::GameObject* door1 = nullptr;
    Waypoint* floor0 = nullptr;
    Waypoint* floor1 = nullptr;
    WaypointTrigger* trigger0 = nullptr;
    WaypointTrigger* trigger1 = nullptr;
    PanoramicElevatorView* lift = nullptr;
};

}  // namespace

TEST_F(PanoramicElevatorTest, RideTakesTheRiderUpstairsAtPlatformSpeed) {
    auto* rider = MakeWalker("Rider", {3, 0, 0});
    // The rider has no destination yet and stands still, so the platform comes down because of the
    // trigger alone.
    trigger0->OnTriggerEnter2D(rider->GetGameObject());
    // Called down from y = 10 at 5 units per second: two seconds.
    engine.RunFrames(119);
    EXPECT_GT(platform->Position().y, 0.f);
    engine.RunFrames(2);
    EXPECT_NEAR(platform->Position().y, 0.f, 1e-4f);
    EXPECT_TRUE(lift->WaitingForPassenger());
    // Only the approach where the platform stands can be walked; the other is closed, so nobody
    // steps into an empty shaft.
    EXPECT_TRUE(nav->Surfaces()[1]->CanWalk());  // this floor's approach opened
    EXPECT_FALSE(nav->Surfaces()[3]->CanWalk());

    rider->SetDestination(PositionInSurface{nav->Surfaces()[4], {1, 10, 0}});
    ASSERT_TRUE(engine.RunUntil([&] { return lift->CarriedPassenger() == rider; }, 600));
    // While being carried the rider's own movement is paused and the platform moves it. Its path
    // is kept for the walk after the ride.
    EXPECT_TRUE(rider->IsPaused());
    EXPECT_FALSE(lift->WaitingForPassenger());

    // Half-way up it rises into the upper floor's trigger.
    engine.RunFrames(60);
    // The upper enter arrives before the lower exit, so for a moment the rider is in both areas.
    // Neither call may release it or start a new ride.
    trigger1->OnTriggerEnter2D(rider->GetGameObject());
    trigger0->OnTriggerExit2D(rider->GetGameObject());
    ASSERT_TRUE(engine.RunUntil([&] { return !rider->IsPaused(); }, 600));
    EXPECT_GT(door1->LocalPosition().x, 0.5f);  // the upper door is open for it
    EXPECT_NEAR(platform->Position().y, 10.f, 1e-4f);
    EXPECT_NEAR(rider->GetGameObject().Position().y, 10.f, 1e-4f);
    EXPECT_TRUE(nav->Surfaces()[3]->CanWalk());
    ASSERT_TRUE(engine.RunUntil([&] { return !rider->HasPath(); }, 600));
    EXPECT_NEAR(rider->GetGameObject().Position().x, 1.f, 1e-3f);
    EXPECT_NEAR(rider->GetGameObject().Position().y, 10.f, 1e-3f);
}

TEST_F(PanoramicElevatorTest, RiderWhoseRouteNeedsNoLiftJustWalks) {
    auto* rider = MakeWalker("Rider", {3, 0, 0});
    trigger0->OnTriggerEnter2D(rider->GetGameObject());
    // The destination is on the floor where the rider already stands, so the route never touches
    // the shaft. Having entered the trigger must not get it paused or carried.
    rider->SetDestination(PositionInSurface{nav->Surfaces()[0], {0.5f, 0, 0}});
    ASSERT_TRUE(engine.RunUntil([&] { return !rider->HasPath(); }, 600));
    EXPECT_FALSE(rider->IsPaused());
    EXPECT_EQ(lift->CarriedPassenger(), nullptr);
    EXPECT_NEAR(rider->GetGameObject().Position().x, 0.5f, 1e-3f);
}

TEST_F(PanoramicElevatorTest, SecondArrivalWaitsItsTurnAndIsFetchedWhenTheLiftIsFree) {
    auto* first = RiderOnItsWayUp("First");
    // Another rider arriving downstairs during the ride waits: the ride goes on.
    auto* second = MakeWalker("Second", {3, 0, 0});
    // Like a courier, it stops where it steps onto a closed approach.
    auto stopAtClosed =
        second->OnSurfaceChanged().Connect([second](Navigation::Surface*, Navigation::Surface* now) {
            // The new surface can be null, hence the check before asking whether it is walkable.
            // The walker therefore halts at x = 4, where the lower approach begins.
            if (now && !now->CanWalk()) second->PauseMovement(true);
        });
    trigger0->OnTriggerEnter2D(second->GetGameObject());
    second->SetDestination(PositionInSurface{nav->Surfaces()[4], {2, 10, 0}});
    EXPECT_EQ(lift->CurrentPassenger()->Movement, first);
    EXPECT_EQ(lift->CarriedPassenger(), first);
    EXPECT_FALSE(nav->Surfaces()[1]->CanWalk());  // its approach stays closed
    // A pet (a walker that may not ride) passing through claims nothing.
    auto* pet = engine::GameObject::Create("Pet")->AddComponent<PathFollower>();
    // Made without MakeWalker, so no elevator surface was allowed for it. Being in the upper
    // trigger must not put it in the queue or disturb the ride.
    trigger1->OnTriggerEnter2D(pet->GetGameObject());

    engine.RunFrames(60);
    trigger1->OnTriggerEnter2D(first->GetGameObject());
    trigger0->OnTriggerExit2D(first->GetGameObject());
    EXPECT_EQ(lift->CarriedPassenger(), first);  // still carried: nobody else fetched meanwhile
    ASSERT_TRUE(engine.RunUntil([&] { return !first->IsPaused(); }, 600));
    // Off the platform and out of the upper floor's area: the lift goes down for the second.
    ASSERT_TRUE(engine.RunUntil([&] { return !first->HasPath(); }, 600));
    // The first rider has arrived, yet the second still waits: the lift is not handed on until the
    // first leaves the upper trigger.
    EXPECT_TRUE(second->IsPaused());
    EXPECT_NEAR(second->GetGameObject().Position().x, 4.f, 1e-3f);  // at its closed approach
    trigger1->OnTriggerExit2D(first->GetGameObject());
    // Checked without running a frame, so the exit itself passes the lift to the waiting rider.
    EXPECT_EQ(lift->CurrentPassenger()->Movement, second);
    // The second walker paused itself and nothing in this test resumes it, so reaching the
    // platform shows that the lift did.
    ASSERT_TRUE(engine.RunUntil([&] { return lift->CarriedPassenger() == second; }, 900));
    // The platform rises about 0.083 units a frame, so 0.2 allows two frames of travel after
    // boarding.
    EXPECT_LT(platform->Position().y, 0.2f);  // fetched downstairs, now on its way up
}

namespace {
enum class Interruption { LevelWon, LevelDefeat, GoalNotReached, LiftDestroyed };
class RiderNeverLeftPausedTest : public PanoramicElevatorTest,
                                 public ::testing::WithParamInterface<Interruption> {};
}  // namespace

TEST_P(RiderNeverLeftPausedTest, InterruptedRideResumesTheRider) {
    auto* rider = RiderOnItsWayUp();
    ASSERT_TRUE(rider->IsPaused());
    // Half a second into the ride, about 2.5 units up, so the interruption finds the rider inside
    // the shaft and away from both floors.
    engine.RunFrames(30);
    switch (GetParam()) {
        case Interruption::LevelWon:
            // The event arguments are null or empty here and below, so the kind of event alone has
            // to end the ride.
            events.DispatchEvent(Events::LevelWonEvent(nullptr, {}));
            break;
        case Interruption::LevelDefeat:
            events.DispatchEvent(Events::LevelDefeatEvent(nullptr, nullptr, {}));
            break;
        case Interruption::GoalNotReached:
            events.DispatchEvent(Events::GoalNotReachedEvent(nullptr, nullptr, {}, false));
            break;
        case Interruption::LiftDestroyed:
            engine::GameObject::Destroy(&lift->GetGameObject());
            // Cleared so that the checks below skip the lift. The platform is a separate object
            // and can still be asked for its position.
            lift = nullptr;
            break;
    }
    // Read after the interruption and before the next frame. The comparison is exact, so even one
    // more step of the platform would fail it.
    float platformY = platform->Position().y;
    engine.RunFrame();
    EXPECT_FALSE(rider->IsPaused());
    // The platform stops where the ride ended.
    if (GetParam() != Interruption::LiftDestroyed) {  // that one goes at the frame's end
        EXPECT_EQ(platform->Position().y, platformY);
    }
    if (lift) {
        EXPECT_EQ(lift->CarriedPassenger(), nullptr);
    }
    // Its movement goes on: it walks up the shaft by itself.
    float y = rider->GetGameObject().Position().y;
    // Five frames are enough to show upward motion, which proves that the route survived the
    // interruption and not merely that the pause flag was cleared.
    engine.RunFrames(5);
    EXPECT_GT(rider->GetGameObject().Position().y, y);
}

namespace {
// Supplies the last part of the test's name, as in InterruptedRideResumesTheRider/LevelWon. gtest
// requires these names to be unique and free of spaces.
std::string InterruptionName(const ::testing::TestParamInfo<Interruption>& info) {
    switch (info.param) {
        case Interruption::LevelWon:
            return "LevelWon";
        case Interruption::LevelDefeat:
            return "LevelDefeat";
        case Interruption::GoalNotReached:
            return "GoalNotReached";
        case Interruption::LiftDestroyed:
            return "LiftDestroyed";
    }
    return "Unknown";
}
}  // namespace

// A new Interruption value has to be added here, in the test's switch and in InterruptionName;
// otherwise it is not run, interrupts nothing or is reported as Unknown.
INSTANTIATE_TEST_SUITE_P(Interruptions, RiderNeverLeftPausedTest,
                         ::testing::Values(Interruption::LevelWon, Interruption::LevelDefeat,
                                           Interruption::GoalNotReached, Interruption::LiftDestroyed),
                         InterruptionName);

TEST_F(PanoramicElevatorTest, DestroyedRiderFreesTheLift) {
    auto* rider = RiderOnItsWayUp();
    engine::GameObject::Destroy(&rider->GetGameObject());
    // Gives the destruction time to complete and the lift time to notice. No trigger exit is sent
    // for the dead rider, so the lift has to free itself without one.
    engine.RunFrames(2);
    auto* next = MakeWalker("Next", {3, 0, 0});
    trigger0->OnTriggerEnter2D(next->GetGameObject());
    // The new arrival becomes the current passenger at once, but it is not carried before it has
    // reached the platform.
    EXPECT_EQ(lift->CurrentPassenger()->Movement, next);
    EXPECT_EQ(lift->CarriedPassenger(), nullptr);
    next->SetDestination(PositionInSurface{nav->Surfaces()[4], {1, 10, 0}});
    ASSERT_TRUE(engine.RunUntil([&] { return lift->CarriedPassenger() == next; }, 900));
}

TEST_F(PanoramicElevatorTest, RouteReachingNoFloorOfTheLiftIsNotLeftPaused) {
    // A second lift that serves only the lower floor.
    auto* platform2 = engine::GameObject::Create("Platform2");
    auto* onPlatform2 = MakeWaypoint("OnPlatform2", {5, 0, 0}, platform2);
    auto* area = engine::GameObject::Create("Area");
    // A second trigger that reports the same floor. Calling it notifies the second lift alone,
    // while the first keeps listening to trigger0.
    auto* trigger = area->AddComponent<WaypointTrigger>(floor0);
    auto* lift2 = engine::GameObject::Create("Lift2")->AddComponent<PanoramicElevatorView>();
    // With one floor configured, the lift has no stop for a route that leaves the shaft at y = 10.
    lift2->Configure({onPlatform2, {{floor0, door0}}, {trigger}, platform2, 5});
    engine.RunFrame();

    engine::LogCapture log;
    auto* rider = MakeWalker("Rider", {4.2f, 0, 0});  // already on the approach
    trigger->OnTriggerEnter2D(rider->GetGameObject());
    rider->SetDestination(PositionInSurface{nav->Surfaces()[4], {1, 10, 0}});
    // The log line marks the moment the lift gives the rider up. Checking the pause only
    // afterwards makes sure the decision has really been taken.
    ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("reaches no floor"); }, 600));
    EXPECT_FALSE(rider->IsPaused());
    EXPECT_EQ(lift2->CarriedPassenger(), nullptr);
}
