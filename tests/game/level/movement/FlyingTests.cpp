#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/navigation/Surface.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "level/movement/Flying.h"

using namespace Voredude;
using namespace Voredude::Gameplay;
using engine::Vector3;
using Navigation::DefaultSurface;
using Navigation::PositionInSurface;

namespace {

class FlyingTest : public ::testing::Test {
protected:
    void SetUp() override {
        bird = engine::GameObject::Create("Bird");
        flying = bird->AddComponent<Flying>();
        flying->SetSurface(&perch);
        flying->OnPathStarted() += [this] { trace.push_back("started"); };
        flying->OnPathFinished() += [this] { trace.push_back("finished"); };
        flying->OnPauseMovement() += [this] { trace.push_back(flying->IsPaused() ? "paused" : "resumed"); };
        flying->OnSurfaceChanged() +=
            [this](Navigation::Surface*, Navigation::Surface*) { trace.push_back("surface"); };
    }

    engine::Engine engine;
    DefaultSurface perch{{0, 0, 0}, {1, 0, 0}};
    DefaultSurface branch{{10, 0, 0}, {12, 0, 0}};
    DefaultSurface other{{0, 5, 0}, {1, 5, 0}};
    engine::GameObject* bird = nullptr;
    Flying* flying = nullptr;
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(FlyingTest, LandsExactlyOnTheTargetOnceWithinTolerance) {
    // A flat curve: the arc point moves straight along x.
    PositionInSurface target{&branch, {10.05f, 0, 0}};
    ASSERT_TRUE(flying->SetDestination(target));
    EXPECT_EQ(trace, (std::vector<std::string>{"started"}));
    EXPECT_TRUE(flying->HasPath());
    EXPECT_EQ(flying->GetSurface(), &branch);
    EXPECT_NEAR(flying->GetPositionInSurface().Position.x, 10.05f, 1e-6f);  // where it will land

    // Runs until within 0.1 of the target, then stands exactly on it.
    ASSERT_TRUE(engine.RunUntil([&] { return !flying->HasPath(); }, 600));
    EXPECT_EQ(bird->Position().x, 10.05f);
    EXPECT_EQ(bird->Position().y, 0.f);
    EXPECT_EQ(flying->GetSurface(), &branch);
    EXPECT_EQ(trace, (std::vector<std::string>{"started", "finished"}));
    engine.RunFrames(5);
    EXPECT_EQ(bird->Position().x, 10.05f);  // the cancelled flight makes no further move
}

TEST_F(FlyingTest, FirstStepMovesOneTenthTowardsTheArcPoint) {
    bird->SetPosition({0, 0, 0});
    ASSERT_TRUE(flying->SetDestination(PositionInSurface{&branch, {12, 0, 0}}));
    // Between frames the first pass (run within SetDestination) has no time to add.
    EXPECT_EQ(bird->Position().x, 0.f);
    // T = 12 / 6 = 2 s, so the arc point moves 0.1 per frame; speed 6 at 1/60 s closes one
    // tenth of the gap to it each frame.
    engine.RunFrame();
    EXPECT_NEAR(bird->Position().x, 0.01f, 1e-5f);
    engine.RunFrame();
    EXPECT_NEAR(bird->Position().x, 0.01f + (0.2f - 0.01f) * 0.1f, 1e-5f);
}

TEST_F(FlyingTest, SecondDestinationCancelsTheFirst) {
    ASSERT_TRUE(flying->SetDestination(PositionInSurface{&branch, {12, 0, 0}}));
    engine.RunFrames(3);
    ASSERT_TRUE(flying->SetDestination(PositionInSurface{&other, {0.5f, 0, 0}}));
    EXPECT_EQ(flying->Positions().size(), 1u);
    EXPECT_EQ(flying->CurrentDestination().Surface, &other);
    ASSERT_TRUE(engine.RunUntil([&] { return !flying->HasPath(); }, 600));
    EXPECT_EQ(bird->Position().x, 0.5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"started", "started", "finished"}));
}

TEST_F(FlyingTest, PausedFlightStandsStillAndDoesNotLand) {
    ASSERT_TRUE(flying->SetDestination(PositionInSurface{&perch, {0.05f, 0, 0}}));
    flying->PauseMovement(true);
    Vector3 frozen = bird->Position();
    engine.RunFrames(10);
    EXPECT_TRUE(flying->HasPath());  // within reach, but paused: no landing
    EXPECT_EQ(bird->Position().x, frozen.x);
    flying->PauseMovement(false);
    engine.RunFrames(2);
    EXPECT_FALSE(flying->HasPath());
    EXPECT_EQ(trace, (std::vector<std::string>{"started", "paused", "resumed", "finished"}));
}

TEST_F(FlyingTest, QueriesOfAFlight) {
    float time = 0;
    EXPECT_FALSE(flying->TryGetTimeToReachConnection(Navigation::Connection{}, time));
    EXPECT_TRUE(std::isinf(time));
    EXPECT_THROW(flying->TryGetTimeToReachDestination(time), std::logic_error);
    EXPECT_EQ(flying->GetPath(), nullptr);
    EXPECT_FALSE(flying->PathHasSurface(&branch));

    bird->SetPosition({0, 0, 0});
    flying->SetDestination(PositionInSurface{&branch, {12, 0, 0}});
    EXPECT_TRUE(flying->PathHasSurface(&branch));
    EXPECT_FALSE(flying->PathHasSurface(&perch));
    float x = bird->Position().x;
    ASSERT_TRUE(flying->TryGetTimeToReachPosition({&branch, {}}, time));
    EXPECT_NEAR(time, (12 - x) / 6.f, 1e-4f);
    EXPECT_FALSE(flying->TryGetTimeToReachPosition({&perch, {}}, time));

    flying->Stop();
    EXPECT_FALSE(flying->HasPath());
    EXPECT_EQ(flying->GetSurface(), &perch);  // it never landed
}

TEST_F(FlyingTest, VelocityKeepsItsValueWhileTimeStandsStill) {
    flying->SetDestination(PositionInSurface{&branch, {12, 0, 0}});
    engine.RunFrames(5);
    Vector3 velocity = flying->Velocity();
    EXPECT_GT(velocity.x, 0.f);
    engine::Time::SetTimeScale(0);
    engine.RunFrames(3);
    EXPECT_EQ(flying->Velocity().x, velocity.x);
    engine::Time::SetTimeScale(1);
}

TEST_F(FlyingTest, DestinationWhereItAlreadyIsLandsWithoutStrayMoves) {
    bird->SetPosition({0.5f, 0, 0});
    engine::LogCapture log;
    flying->SetDestination(PositionInSurface{&perch, {0.5f, 0, 0}});
    EXPECT_FALSE(std::isnan(bird->Position().x));
    engine.RunFrame();
    EXPECT_FALSE(flying->HasPath());
    EXPECT_EQ(bird->Position().x, 0.5f);
}

TEST_F(FlyingTest, HeightFollowsTheCurveScaledByItsHeight) {
    bird->SetPosition({0, 0, 0});
    flying->SetFlyCurve(engine::tween::AnimationCurve::Constant(0, 1, 1));
    flying->SetFlyCurveHeight(2);
    flying->SetDestination(PositionInSurface{&branch, {12, 0, 0}});
    engine.RunFrame();
    // The arc point is 2 above the straight line; a tenth of the gap is closed.
    EXPECT_NEAR(bird->Position().y, 0.2f, 1e-5f);
}

// An arc that rises and comes down again, followed with a lag: the flyer lands on its target
// whatever the distance and speed, and is never carried past it (the arc's point stops at the
// target; a short hop's point used to run on past it and the flyer flew off).
TEST_F(FlyingTest, AnArcFlightLandsOnItsTargetAndNeverOvershootsIt) {
    struct Case {
        float to, speed, height;
    };
    DefaultSurface floor{{-20, 0, 0}, {20, 0, 0}};
    for (const Case c : {Case{3, 3, 0.8f}, Case{2, 6, 1}, Case{11, 3, 0.8f}, Case{-4, 12, 2}}) {
        SCOPED_TRACE("to " + std::to_string(c.to) + " at speed " + std::to_string(c.speed));
        bird->SetPosition({0, 0, 0});
        flying->Speed().SetBaseValue(c.speed);
        flying->SetFlyCurve(engine::tween::AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}}));
        flying->SetFlyCurveHeight(c.height);
        ASSERT_TRUE(flying->SetDestination(PositionInSurface{&floor, {c.to, 0, 0}}));
        float beyond = 0, highest = 0;
        const bool landed = engine.RunUntil(
            [&] {
                beyond = std::max(beyond, (bird->Position().x - c.to) * (c.to > 0 ? 1.f : -1.f));
                highest = std::max(highest, bird->Position().y);
                return !flying->HasPath();
            },
            600);
        EXPECT_TRUE(landed) << "still flying at " << bird->Position().x << ", " << bird->Position().y;
        EXPECT_EQ(bird->Position().x, c.to);
        EXPECT_EQ(bird->Position().y, 0.f);
        EXPECT_LE(beyond, flying->PathPointTolerance());
        EXPECT_GT(highest, 0.1f);
    }
}
