/*
 * Checks how character views follow their logic, by running an engine frame by frame and reading
 * back animator states and animation tracks. The replicator tests change a logic state machine and
 * expect a number and a trigger to move the animator on the next frame. The movement test changes
 * a mover's velocity and reads track 0, and the arms test changes what a carrier holds and reads
 * track 1. Entry pointers are compared to tell an animation left playing from the same one started
 * again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "tests/game/ui/characters/CharacterTestKit.h"
#include "ui/framework/characters/CarrierArmsAnimator.h"
#include "ui/framework/characters/CharacterRig.h"
#include "ui/framework/characters/MovementAnimations.h"
#include "ui/framework/characters/StateMachineReplicator.h"

using namespace engine;
using namespace engine::animation;
using namespace charactertest;
using Voredude::Gameplay::Animations::CarrierArmsAnimator;
using Voredude::Gameplay::View::CharacterRig;
using Voredude::Gameplay::View::MovementAnimations;
using Voredude::Gameplay::View::RegisterCharacterKitBehaviours;
using Voredude::Gameplay::View::ReplicatedAnimationState;
using Voredude::Gameplay::View::StateMachineReplicator;

namespace {

// Markers for three of the test kind's logic states; "Unmarked" has none.
std::shared_ptr<const AnimatorControllerData> TestController(bool duplicateMarker = false) {
    // A transition needs both the trigger and a matching "State", and each marker's
    // transitionIndex equals the number its transition tests: Working has index 1, and "State"
    // equal to 1 leads to WorkingState. With duplicateMarker the third state is marked "Working"
    // as well, so two markers claim one class.
    std::string json =
        R"({"name": "TestCharacterController", "intParameters": ["State"], "triggers": ["ChangeState"],
      "states": [
        {"name": "Idle"},
        {"name": "MovingState", "behaviours": [{"type": "ReplicatedAnimationState", "stateType": "Moving", "transitionIndex": 0}]},
        {"name": "WorkingState", "behaviours": [{"type": "ReplicatedAnimationState", "stateType": "Working", "transitionIndex": 1}]},
        {"name": "CelebratingState", "behaviours": [{"type": "ReplicatedAnimationState", "stateType": ")" +
        std::string(duplicateMarker ? "Working" : "Celebrating") + R"(", "transitionIndex": 2}]}],
      "anyStateTransitions": [
        {"to": "MovingState", "trigger": "ChangeState", "conditions": [{"parameter": "State", "equals": 0}]},
        {"to": "WorkingState", "trigger": "ChangeState", "conditions": [{"parameter": "State", "equals": 1}]},
        {"to": "CelebratingState", "trigger": "ChangeState", "conditions": [{"parameter": "State", "equals": 2}]}]})";
    return std::make_shared<AnimatorControllerData>(AnimatorControllerData::FromJson(json));
}

class CharacterKit : public ::testing::Test {
protected:
    // The controllers name their behaviours by text, so the types are registered before a test
    // body builds or loads one.
    CharacterKit() { RegisterCharacterKitBehaviours(); }
    Engine engine;
};

TEST_F(CharacterKit, ReplicatorDrivesTheAnimatorOnEveryLogicStateChange) {
    auto* object = GameObject::Create("Character");
    auto* character = object->AddComponent<TestCharacter>();
    auto* animator = object->AddComponent<Animator>();
    animator->SetController(TestController());
    auto* replicator = object->AddComponent<StateMachineReplicator<TestState>>();
    replicator->_animator = animator;
    // Already running before the view first runs: shown at once, without waiting for a change.
    character->machine.SetState(&character->working);
    // This frame counts as the first entry into WorkingState, which is why the last step below
    // expects 2 entries and not 1.
    engine.RunFrames(1);
    EXPECT_EQ(animator->GetInteger("State"), 1);
    EXPECT_EQ(animator->CurrentStateName(), "WorkingState");

    struct Step {
        TestState* to;
        int state;
        const char* animatorState;
        int enters;
    };
    // The enters column is a running total for that animator state since the test began, so the
    // order of the rows matters.
    const Step steps[] = {
        {&character->celebrating, 2, "CelebratingState", 1},
        {&character->moving, 0, "MovingState", 1},
        {&character->movingAgain, 0, "MovingState", 2},  // another state of the same class: re-entered
        {&character->working, 1, "WorkingState", 2},
    };
    for (auto& step : steps) {
        character->machine.SetState(step.to);
        // Checked before a frame runs: the replicator has to react inside SetState itself, and the
        // frame then uses the trigger to make the transition.
        EXPECT_TRUE(animator->IsTriggerSet("ChangeState"));
        engine.RunFrames(1);
        EXPECT_EQ(animator->GetInteger("State"), step.state) << step.animatorState;
        EXPECT_EQ(animator->CurrentStateName(), step.animatorState);
        EXPECT_EQ(animator->EnterCount(step.animatorState), step.enters) << step.animatorState;
    }
    // Markers are indexed in the order of the controller's states: 0 is Moving, 1 is Working. The
    // last step ended in the working state, so the second one matches.
    auto markers = animator->GetBehaviours<ReplicatedAnimationState>();
    EXPECT_TRUE(replicator->IsAtState(*markers[1]));
    EXPECT_FALSE(replicator->IsAtState(*markers[0]));

    // A state without a marker is reported, and the animator keeps where it is.
    LogCapture log;
    character->machine.SetState(&character->unmarked);
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "State machine 'TestCharacterController' doesn't have any "
                             "'ReplicatedAnimationState' for type 'Unmarked'"));
    EXPECT_EQ(animator->GetInteger("State"), 1);
    EXPECT_EQ(animator->CurrentStateName(), "WorkingState");
}

TEST_F(CharacterKit, ReplicatorRefusesTwoMarkersForOneClassAndForgetsADestroyedView) {
    // Logic and view are separate objects here, so the view can be destroyed alone and the
    // replicator is given the machine through Setup.
    TestCharacter* character = GameObject::Create("Logic")->AddComponent<TestCharacter>();
    auto* view = GameObject::Create("View");
    auto* animator = view->AddComponent<Animator>();
    animator->SetController(TestController(true));
    auto* replicator = view->AddComponent<StateMachineReplicator<TestState>>();
    replicator->_animator = animator;
    // The refusal must leave the replicator usable, as the same one is set up again below with a
    // valid controller.
    EXPECT_THROW(replicator->Setup(character->machine), std::logic_error);

    animator->SetController(TestController());
    replicator->Setup(character->machine);
    GameObject::Destroy(view);
    // Lets the destruction take effect before the logic changes state. A replicator still
    // subscribed at that point would be called after its object has gone.
    engine.RunFrames(1);
    character->machine.SetState(&character->celebrating);  // the logic outlives its view
    SUCCEED();
}

TEST_F(CharacterKit, MovementPicksIdleWalkOrRunAndPlaysAtTheRealSpeed) {
    auto rig = CharacterRig::Create("worker", {"person"});
    ASSERT_NE(rig.Root, nullptr);
    ManualMover mover;
    mover.speed.AddBonus(0.5f);  // a speed multiplier of 1.5
    auto movements = rig.Animator->GetBehaviours<MovementAnimations>();
    ASSERT_EQ(movements.size(), 1u);
    // The numbers beside "walk" and "run" are the speeds at which those animations play at their
    // natural rate, and the final 0 is the track read below.
    movements[0]->Setup(&mover, rig.Skeleton, {"idle", {"walk", 1.5f}, {"run", 4.0f}, 0});
    auto& state = rig.Skeleton->GetAnimationState();

    struct Case {
        float speed;
        const char* animation;
        float timeScale;  // < 0: whatever the previous case left
    };
    // The limits belong to the slower animation: 0.1 is still idle and 2.0 still walks, while 0.11
    // walks and 2.01 runs. The time scale is speed divided by the animation's own speed, times the
    // mover's multiplier, so 2.01 / 4.0 * 1.5 gives about 0.754.
    const Case cases[] = {
        {0.0f, "idle", 1.0f},
        {0.11f, "walk", 0.11f / 1.5f * 1.5f},
        {0.1f, "idle", -1},
        {2.0f, "walk", 2.0f / 1.5f * 1.5f},
        {2.01f, "run", 2.01f / 4.0f * 1.5f},
        {0.05f, "idle", -1},
    };
    for (auto& c : cases) {
        mover.velocity = {0, c.speed, 0};
        engine.RunFrames(1);
        auto* entry = state.GetCurrent(0);
        ASSERT_NE(entry, nullptr) << c.speed;
        EXPECT_EQ(entry->AnimationName(), c.animation) << c.speed;
        EXPECT_TRUE(entry->Loop());
        if (c.timeScale >= 0) {
            EXPECT_NEAR(entry->TimeScale(), c.timeScale, 1e-5) << c.speed;
        }
    }
    // The same animation is not set again: its time runs on.
    mover.velocity = {1, 0, 0};
    // The last case left the figure idle, so this frame switches to the walk, and the next three
    // must keep that same entry.
    engine.RunFrames(1);
    auto* walking = state.GetCurrent(0);
    engine.RunFrames(3);
    EXPECT_EQ(state.GetCurrent(0), walking);
    EXPECT_GT(walking->TrackTime(), 0);
}

TEST_F(CharacterKit, ArmsCarryEverythingButLargePetsAndBlendOutOnRelease) {
    auto rig = CharacterRig::Create("worker", {"person"});
    ASSERT_NE(rig.Root, nullptr);
    ManualCarrier carrier;
    Carried box;
    CarriedPet small(FixturePetSize("Small")), large(FixturePetSize("Large"));
    // The release loop depends on these two sizes being on opposite sides of the large limit, so
    // the fixture data is checked first.
    ASSERT_TRUE(large.Breed()->IsLarge());
    ASSERT_FALSE(small.Breed()->IsLarge());
    auto* arms = rig.Root->AddComponent<CarrierArmsAnimator>();
    carrier.Hold(&box);  // already holding at set-up: applied at once
    // Track 1, the animation to play and the blend-out time in seconds, which comes back as the
    // MixDuration checked below.
    arms->Setup(rig.Skeleton, &carrier, {1, "carry", 0.25f});
    auto& state = rig.Skeleton->GetAnimationState();
    ASSERT_NE(state.GetCurrent(1), nullptr);
    EXPECT_EQ(state.GetCurrent(1)->AnimationName(), "carry");
    EXPECT_FALSE(state.GetCurrent(1)->Loop());

    auto* playing = state.GetCurrent(1);
    carrier.Hold(&small);  // the carrying animation already plays: left as it is
    EXPECT_EQ(state.GetCurrent(1), playing);

    for (auto* releaser : {static_cast<Voredude::ViewKit::ICarriableObject*>(&large),
                           static_cast<Voredude::ViewKit::ICarriableObject*>(nullptr)}) {
        // Each pass starts from a playing carry animation, because the previous pass ended with
        // the track clear. Taking a large pet and holding nothing must both end it.
        carrier.Hold(&small);
        engine.RunFrames(1);
        carrier.Hold(releaser);
        auto* entry = state.GetCurrent(1);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->IsEmptyAnimation());
        EXPECT_FLOAT_EQ(entry->MixDuration(), 0.25f);
        engine.RunFrames(20);  // a third of a second: blended out and clear
        EXPECT_EQ(state.GetCurrent(1), nullptr);
    }

    arms->Dispose();
    // The track is already empty here, so an animator still listening after Dispose would show up
    // by starting "carry" for the box.
    carrier.Hold(&box);
    EXPECT_EQ(state.GetCurrent(1), nullptr);
}

}  // namespace
