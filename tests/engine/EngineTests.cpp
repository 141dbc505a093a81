/*
 * Steps the engine without a window and checks frame counts, scaled against unscaled time, and how
 * a run ends. Each test owns one Engine on its stack; while it lives, Engine::Current() and the
 * static Time functions read from it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

TEST(Engine, HeadlessFramesAdvanceFixedStepsAndTimeScale) {
    Engine engine(EngineConfig{.fixedDeltaTime = 0.02f});
    EXPECT_EQ(Engine::Current(), &engine);
    engine.RunFrames(5);
    EXPECT_EQ(engine.FrameCount(), 5u);
    EXPECT_NEAR(engine.Time(), 0.1, 1e-6);
    // Five steps of 0.02 give 0.1. The next step is halved to 0.01 for scaled time, while unscaled
    // time still gains 0.02, reaching 0.12.
    engine.SetTimeScale(0.5f);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(engine.DeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(engine.UnscaledDeltaTime(), 0.02f);
    EXPECT_NEAR(engine.UnscaledTime(), 0.12, 1e-6);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.01f);
}

TEST(Engine, RunUntilStopsWhenThePredicateHoldsOrFramesRunOut) {
    Engine engine;
    EXPECT_TRUE(engine.RunUntil([&] { return engine.FrameCount() >= 3; }, 10));
    EXPECT_EQ(engine.FrameCount(), 3u);
    EXPECT_FALSE(engine.RunUntil([] { return false; }, 4));
    EXPECT_EQ(engine.FrameCount(), 7u);
}

TEST(Engine, QuitRaisesQuittingOnceAndStopsRun) {
    Engine engine;
    int quitting = 0;
    engine.Quitting.Connect([&] { ++quitting; });
    engine.AddPreUpdate([&] {
        if (engine.FrameCount() == 4) engine.Quit(5);
    });
    EXPECT_EQ(engine.Run(), 5);
    engine.Quit();
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(engine.FrameCount(), 4u);
}
