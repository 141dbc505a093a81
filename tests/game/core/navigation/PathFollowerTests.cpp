/*
 * Drives a follower over a three-surface network through an engine stepped by hand, and checks its
 * events, position, velocity and time estimates. The fixture's handlers write events as strings
 * into one shared trace, so a test can compare their order as well as the follower's state at the
 * moment they were raised. A test sets a destination first, which searches the route at once, and
 * then runs frames, which do the walking. Frame counts and expected times follow from 0.1 units
 * per frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/navigation/NavigationSystem.h"
#include "core/navigation/PathFinder.h"
#include "core/navigation/PathFollower.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/navigation/NavigationTestNetwork.h"

using namespace Voredude;
using namespace Voredude::Navigation;
using engine::Vector3;
using NavigationTest::Kind;
using NavigationTest::SurfaceSpec;

namespace {

// Compares per component, so a failure names the axis. The default tolerance absorbs the rounding
// that builds up when steps of 0.1 are summed.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A floor (0,0)-(1,0) joined at (1,0) to a ramp up to (1,1), and a shaft (1,1)-(1,3).
// Speed 6 at the fixed 1/60 s step walks 0.1 per frame.
class PathFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* object = engine::GameObject::Create("Navigation");
        nav = object->AddComponent<NavigationSystem>(NavigationTest::MakeSurfaces(
            {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {1, 3}, Kind::Elevator}}));
        // The indices follow the order of the specs passed to MakeSurfaces; reordering that list
        // would silently swap the three names.
        floor = nav->Surfaces()[0];
        ramp = nav->Surfaces()[1];
        shaft = nav->Surfaces()[2];
        walker = engine::GameObject::Create("Walker");
        // Starts 0.2 above the floor on purpose: close enough to be snapped onto it, yet far
        // enough for a test to see that the snap happened.
        walker->SetPosition({0, 0.2f});
        follower = walker->AddComponent<PathFollower>();
        follower->OnPathStarted() += [this] {
            // Flags are read inside the handler, so the string holds the state during the event.
            // to_string turns a bool into 1 or 0, and a null path gives valid=0 instead of being
            // dereferenced.
            trace.push_back("started hasPath=" + std::to_string(follower->HasPath()) + " valid=" +
                            std::to_string(follower->GetPath() && follower->GetPath()->IsValid()));
        };
        follower->OnPathFinished() +=
            [this] { trace.push_back("finished hasPath=" + std::to_string(follower->HasPath())); };
        follower->OnSurfaceChanged() += [this](Surface* previous, Surface* next) {
            trace.push_back("surface " + Name(previous) + "->" + Name(next));
        };
        follower->OnPauseMovement() += [this] { trace.push_back("pause"); };
    }

    // Turns surface pointers into stable text for the trace. Null, as before the first surface is
    // known, becomes "none", and so does a surface outside the three.
    std::string Name(const Surface* s) const {
        if (s == floor) return "floor";
        if (s == ramp) return "ramp";
        if (s == shaft) return "shaft";
        return "none";
    }

    engine::Engine engine;
    NavigationSystem* nav = nullptr;
    Surface* floor = nullptr;
    Surface* ramp = nullptr;
    Surface* shaft = nullptr;
    engine::GameObject* walker = nullptr;
    PathFollower* follower = nullptr;
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(PathFollowerTest, WalkingAcrossSurfacesRaisesEventsInOrder) {
    ASSERT_TRUE(follower->SetDestination(PositionInSurface{ramp, {1, 1}}));
    // The surface is found before the route starts, and both events are raised inside
    // SetDestination, before a frame has run.
    EXPECT_EQ(trace, (std::vector<std::string>{"surface none->floor", "started hasPath=1 valid=1"}));
    ExpectNear(walker->Position(), {0, 0});  // snapped onto the floor, at the route's start
    EXPECT_EQ(follower->CurrentDestination().Surface, ramp);

    // Ten steps of 0.1 reach the floor's exit and jump onto the ramp's entry point.
    engine.RunFrames(9);
    // Nine steps leave the walker at x = 0.9, still short of the exit at x = 1.
    EXPECT_EQ(follower->GetSurface(), floor);
    engine.RunFrame();
    EXPECT_EQ(trace.back(), "surface floor->ramp");
    EXPECT_EQ(follower->GetSurface(), ramp);
    ExpectNear(walker->Position(), {1, 0});
    // The following frame reaches that entry point without moving.
    engine.RunFrame();
    ExpectNear(walker->Position(), {1, 0});
    // The ramp is 1 unit long, about ten frames, so the limit of 30 leaves room while still ending
    // a walk that never finishes.
    EXPECT_TRUE(engine.RunUntil([&] { return !follower->HasPath(); }, 30));
    ExpectNear(walker->Position(), {1, 1});
    // Comparing the whole list also proves that nothing else was raised, such as a second
    // floor->ramp event when the entry point was reached.
    EXPECT_EQ(trace, (std::vector<std::string>{"surface none->floor", "started hasPath=1 valid=1",
                                               "surface floor->ramp", "finished hasPath=0"}));
    EXPECT_EQ(follower->CurrentDestination().Surface, nullptr);
}

// Even a route of zero length is started and held until a frame runs; finishing is the work of the
// frame update, not of SetDestination.
TEST_F(PathFollowerTest, DestinationAtTheCurrentPositionFinishesOnTheNextFrame) {
    walker->SetPosition({0.5f, 0});
    ASSERT_TRUE(follower->SetDestination(PositionInSurface{floor, {0.5f, 0}}));
    EXPECT_EQ(trace.back(), "started hasPath=1 valid=1");
    EXPECT_TRUE(follower->HasPath());
    engine.RunFrame();
    EXPECT_EQ(trace.back(), "finished hasPath=0");
}

TEST_F(PathFollowerTest, DestinationsOutOfReachFail) {
    {
        // Only the elevator leads there: no route, nothing logged, the held route invalidated.
        ASSERT_TRUE(follower->SetDestination(PositionInSurface{floor, {0.5f, 0}}));
        // Drops the events of the successful call, so that the empty trace below speaks for the
        // failed one alone.
        trace.clear();
        engine::LogCapture log;
        EXPECT_FALSE(follower->SetDestination(PositionInSurface{shaft, {1, 2}}));
        EXPECT_FALSE(follower->HasPath());
        // The path object stays with the follower after a failed search; only its validity
        // changes. HasPath is therefore the test for a route, not a null check on GetPath.
        ASSERT_NE(follower->GetPath(), nullptr);
        EXPECT_FALSE(follower->GetPath()->IsValid());
        EXPECT_TRUE(trace.empty());
        EXPECT_TRUE(log.Entries().empty());
    }
    // A rider may use it.
    follower->SetValidSurfaceTypes({typeid(DefaultSurface), typeid(ElevatorSurface)});
    EXPECT_TRUE(follower->SetDestination(PositionInSurface{shaft, {1, 2}}));
    EXPECT_TRUE(follower->PathHasSurface(shaft));
    EXPECT_FALSE(follower->PathHasSurface(nullptr));

    // Standing further than the snap tolerance from every surface, with none known yet.
    auto* stray = engine::GameObject::Create("Stray");
    stray->SetPosition({10, 10});
    auto* lost = stray->AddComponent<PathFollower>();
    engine::LogCapture log;
    EXPECT_FALSE(lost->SetDestination(PositionInSurface{floor, {0, 0}}));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Cannot calculate path, because origin's surface is null"));
}

TEST_F(PathFollowerTest, PauseKeepsTheRouteAndStopsMoving) {
    ASSERT_TRUE(follower->SetDestination(PositionInSurface{floor, {1, 0}}));
    engine.RunFrames(3);
    // Velocity is distance over time: 0.1 units in 1/60 s gives 6.
    EXPECT_NEAR(follower->Velocity().x, 6, 1e-3f);
    follower->PauseMovement(true);
    follower->PauseMovement(true);  // raised on every call, even without a change
    Vector3 where = walker->Position();
    engine.RunFrames(5);
    EXPECT_TRUE(follower->HasPath());
    EXPECT_TRUE(follower->IsPaused());
    // Compared exactly, without a tolerance, since a paused walker must not drift at all.
    EXPECT_EQ(walker->Position(), where);
    EXPECT_EQ(follower->Velocity(), Vector3{});
    follower->PauseMovement(false);
    // Two calls with true and one with false make three: resuming raises the same event as
    // pausing.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "pause"), 3);
    // Three frames were walked before the pause, so about 0.7 units, or seven frames, remain;
    // finishing within 20 shows that the route resumes where it stopped.
    EXPECT_TRUE(engine.RunUntil([&] { return !follower->HasPath(); }, 20));
}

TEST_F(PathFollowerTest, VelocityFollowsTheMeasuredMovement) {
    ASSERT_TRUE(follower->SetDestination(PositionInSurface{floor, {1, 0}}));
    engine.RunFrames(2);
    follower->NudgeToDirection(false);
    // The nudge sets the velocity immediately, with false pointing towards negative x, before a
    // frame has run.
    EXPECT_EQ(follower->Velocity(), Vector3(-1, 0, 0));
    engine.RunFrame();
    EXPECT_NEAR(follower->Velocity().x, 6, 1e-3f);  // the nudge is replaced by the measurement

    // With the time scale at 0 the last velocity stays.
    engine.SetTimeScale(0);
    engine.RunFrames(2);
    EXPECT_NEAR(follower->Velocity().x, 6, 1e-3f);
    // Time has to run again before the last check: at scale 0 the velocity would keep its old
    // value instead of dropping to zero.
    engine.SetTimeScale(1);

    follower->Stop();
    EXPECT_FALSE(follower->HasPath());
    EXPECT_TRUE(follower->GetPath()->IsValid());  // the held route keeps its last search
    engine.RunFrames(2);
    // With the route gone the walker stands still, so the next measurement gives zero.
    EXPECT_EQ(follower->Velocity(), Vector3{});
}

TEST_F(PathFollowerTest, TimeEstimates) {
    float time = 0;
    EXPECT_FALSE(follower->TryGetTimeToReachDestination(time));
    // A failed estimate still writes its output: time was 0 before the call and is infinite after
    // it.
    EXPECT_TRUE(std::isinf(time));

    ASSERT_TRUE(follower->SetDestination(PositionInSurface{ramp, {1, 1}}));
    ASSERT_TRUE(follower->TryGetTimeToReachDestination(time));
    // One unit of floor plus one of ramp at speed 6.
    EXPECT_NEAR(time, 2.0f / 6, 1e-5f);

    const Connection& link = floor->Connections()[0];
    // Same point as the floor's own link but with the surfaces swapped; it must match the route's
    // connection whichever way round it is given.
    Connection reversed(ramp, floor, {1, 0});
    ASSERT_TRUE(follower->TryGetTimeToReachConnection(reversed, time));
    EXPECT_NEAR(time, 1.0f / 6, 1e-5f);
    EXPECT_FALSE(follower->TryGetTimeToReachConnection(shaft->Connections()[0], time));  // not on the route
    EXPECT_TRUE(std::isinf(time));

    engine.RunFrames(12);  // past the connection
    EXPECT_FALSE(follower->TryGetTimeToReachConnection(link, time));
    ASSERT_TRUE(follower->TryGetTimeToReachDestination(time));
    // Ten frames cross the floor, the eleventh only reaches the ramp's entry point and the twelfth
    // climbs 0.1, which leaves 0.9.
    EXPECT_NEAR(time, 0.9f / 6, 1e-4f);

    follower->Speed().SetBaseValue(0);
    // Speed zero differs from having no route: the call succeeds because a route is held, but the
    // time is infinite.
    ASSERT_TRUE(follower->TryGetTimeToReachDestination(time));
    EXPECT_TRUE(std::isinf(time));
}

TEST_F(PathFollowerTest, FollowsAWaypointTarget) {
    auto* spot = engine::GameObject::Create("Spot");
    spot->SetPosition({1, 0.6f});
    auto* waypoint = spot->AddComponent<Waypoint>();
    ASSERT_TRUE(follower->SetDestination(*waypoint));
    // The way is 1 unit of floor and 0.6 of ramp, roughly 17 frames.
    EXPECT_TRUE(engine.RunUntil([&] { return !follower->HasPath(); }, 40));
    ExpectNear(walker->Position(), {1, 0.6f});
    EXPECT_EQ(follower->GetPositionInSurface().Surface, ramp);
}

TEST_F(PathFollowerTest, DestroyedFollowerGivesItsRouteBack) {
    ASSERT_TRUE(follower->SetDestination(PositionInSurface{floor, {1, 0}}));
    // Kept only to compare addresses later; it is not dereferenced once the walker is destroyed.
    Path* held = follower->GetPath();
    engine::GameObject::Destroy(walker);
    engine.RunFrame();
    // The pool hands the same object out again (it was queued as idle and cleared).
    std::vector<Path*> taken;
    bool found = false;
    for (int i = 0; i < PathFinder::AllocatedPaths() && !found; ++i) {
        // Paths taken so far are held until the loop ends; returning one early could make the pool
        // hand out that same object again and hide the one sought.
        taken.push_back(
            PathFinder::CalculatePath({floor, {0, 0}}, {floor, {1, 0}}, SurfaceKinds::DefaultKinds()));
        found = taken.back() == held;
    }
    EXPECT_TRUE(found);
    for (Path* path : taken) PathFinder::DestroyPath(path);
}
