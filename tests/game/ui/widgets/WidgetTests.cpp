/*
 * Runs faders, tweeners, a number counter and a speech bubble on engine objects, one frame at a
 * time, and reads back the alpha, scale, angle, text or position they leave. Each test wires the
 * widget's fields by hand first, then starts it and steps the engine, so nothing moves between
 * checks. Ends are observed through signals or a task, which lets a test tell a finished animation
 * from one that was cut short or never began.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/widgets/animations/CharacterWithGlow.h"
#include "ui/framework/widgets/text/NumberAnimationUI.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/framework/widgets/tweeners/FadeTweener.h"
#include "ui/framework/widgets/tweeners/RotationTweener.h"
#include "ui/framework/widgets/tweeners/ScalingTweener.h"
#include "ui/framework/widgets/tweeners/WiggleTween.h"

using namespace engine;
using namespace Voredude::UI;
using namespace Voredude::UI::Tweeners;
using Voredude::View::UIFader;

namespace {

// 60 frames a second, so 0.5 s is 30 frames.
constexpr int kFramesPerSecond = 60;
// Rounds instead of truncating, so a float product just under a whole number does not lose a
// frame: 0.25 s gives 15.
int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * kFramesPerSecond));
}

class WidgetTest : public ::testing::Test {
protected:
    // The event system is reached through a static accessor and could carry state from one test to
    // the next, so each test resets it. The engine member is already built when this body runs.
    WidgetTest() { ui::EventSystem::Current().Reset(); }
    GameObject* Object(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent);
    }
    Engine engine;
};

class FaderTest : public WidgetTest {
protected:
    // Alpha keeps its initial value, which the tests rely on as fully shown; those that need a
    // hidden panel set it to 0 themselves. finished collects each reported end in order, true for
    // a show and false for a hide.
    FaderTest() {
        auto* go = Object("Panel");
        group = go->AddComponent<ui::CanvasGroup>();
        fader = go->AddComponent<UIFader>();
        fader->_canvasGroup = group;
        fader->OnFinished().Connect([this](bool shown) { finished.push_back(shown); });
    }
    ui::CanvasGroup* group;
    UIFader* fader;
    std::vector<bool> finished;
};

// A fader already at its target neither starts nor reports. The 40 frames outlast a 30-frame fade,
// so one started by mistake would have ended and left an entry in finished.
TEST_F(FaderTest, ShowWhenShownAndHideWhenHiddenDoNothing) {
    fader->Show();
    engine.RunFrames(40);
    EXPECT_FALSE(fader->IsTransitioning());
    EXPECT_TRUE(finished.empty());

    group->SetAlpha(0);
    fader->Hide();
    engine.RunFrames(40);
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(fader->IsShowing());  // still active
}

// The object must stay active while it fades and go inactive only at the end, whereas Show
// activates it at once, before any frame runs.
TEST_F(FaderTest, HideFadesOutOverItsDurationThenDeactivates) {
    fader->Hide();
    engine.RunFrames(Frames(0.25f));
    EXPECT_TRUE(fader->IsTransitioning());
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_TRUE(fader->IsShowing());
    engine.RunFrames(Frames(0.25f));
    EXPECT_EQ(0.0f, group->Alpha());
    EXPECT_EQ(std::vector<bool>{false}, finished);
    EXPECT_FALSE(fader->IsShowing());

    fader->Show();
    EXPECT_TRUE(fader->IsShowing());
    engine.RunFrames(Frames(0.5f));
    EXPECT_TRUE(fader->IsShowingAndActive());
    EXPECT_EQ((std::vector<bool>{false, true}), finished);
}

// The show is cut off after 12 of its 30 frames and must never report, so finished holds only the
// hide's false.
TEST_F(FaderTest, HideDuringAShowReversesFromTheCurrentAlpha) {
    group->SetAlpha(0);
    fader->Show();
    engine.RunFrames(Frames(0.2f));
    float reached = group->Alpha();
    ASSERT_GT(reached, 0.0f);
    fader->Hide();
    engine.RunFrame();
    // One frame is enough to tell: a hide that restarted from full alpha would still be above the
    // reached value here.
    EXPECT_LT(group->Alpha(), reached);
    engine.RunFrames(Frames(0.5f));
    EXPECT_EQ(std::vector<bool>{false}, finished);
    EXPECT_FALSE(fader->IsShowing());
}

// At time scale 0 the default fade still ends on time. With _scaledTime set, 60 frames leave alpha
// at 0, and the fade needs its full 30 frames once the scale is back to 1.
TEST_F(FaderTest, FadesPlayWhileTheGameIsPausedUnlessScaled) {
    engine.SetTimeScale(0);
    fader->Hide();
    engine.RunFrames(Frames(0.5f));
    EXPECT_EQ(std::vector<bool>{false}, finished);

    fader->_scaledTime = true;
    fader->Show();
    engine.RunFrames(Frames(1));
    EXPECT_EQ(0.0f, group->Alpha());
    engine.SetTimeScale(1);
    engine.RunFrames(Frames(0.5f));
    EXPECT_EQ(1.0f, group->Alpha());
}

TEST_F(WidgetTest, TweenersStartFromTheirStartValuesAndReportTheirEnd) {
    auto* go = Object("Tweened");
    auto* group = go->AddComponent<ui::CanvasGroup>();
    auto* fade = go->AddComponent<FadeTweener>();
    fade->_canvasGroup = group;
    fade->_playOnAwake = true;
    fade->_startValue = 0.2f;
    fade->_endValue = 0.8f;
    fade->_duration = 0.5f;
    int fadeDone = 0;
    fade->OnCompleted.Connect([&] { ++fadeDone; });

    auto* scale = go->AddComponent<ScalingTweener>();
    scale->_playOnAwake = true;
    scale->_startValue = {0.5f, 0.5f, 1};
    scale->_endValue = {2, 2, 1};
    scale->_duration = 1;
    int scaleDone = 0;
    scale->OnCompleted.Connect([&] { ++scaleDone; });

    auto* turn = Object("Turned")->AddComponent<RotationTweener>();
    // The angle must be set before Play, because _endValue is added to it: 30 + 90 = 120.
    turn->GetGameObject().SetRotation(30);
    turn->_endValue = {0, 0, 90};
    turn->_duration = 0.5f;
    int turnDone = 0;
    turn->OnCompleted.Connect([&] { ++turnDone; });

    // These two get no Play call, as _playOnAwake covers it. Setup must also apply the start
    // values before the first frame, or the object would flash at its old look.
    fade->Setup();
    scale->Setup();
    EXPECT_EQ(0.2f, group->Alpha());
    EXPECT_EQ((Vector3{0.5f, 0.5f, 1}), go->LocalScale());
    turn->Play();

    engine.RunFrames(Frames(0.25f));
    EXPECT_GT(group->Alpha(), 0.2f);
    EXPECT_LT(group->Alpha(), 0.8f);
    engine.RunFrames(Frames(0.25f));
    EXPECT_FLOAT_EQ(0.8f, group->Alpha());
    EXPECT_EQ(1, fadeDone);
    EXPECT_EQ(0, scaleDone);
    EXPECT_FLOAT_EQ(120, turn->GetGameObject().Rotation());  // by 90, from where it stood
    engine.RunFrames(Frames(0.5f) + 5);
    EXPECT_EQ((Vector3{2, 2, 1}), go->LocalScale());
    EXPECT_EQ(1, scaleDone);
    // The turn ended 35 frames ago, so 0 pins that a rotation tween raises no OnCompleted, unlike
    // the other two.
    EXPECT_EQ(0, turnDone);
    EXPECT_EQ(1, fadeDone);
}

TEST_F(WidgetTest, NumberAnimationCountsInWholeNumbersToTheTarget) {
    auto* go = ui::CreateRect("Counter", engine.Scenes().ActiveScene());
    auto* text = go->GetGameObject().AddComponent<ui::Text>();
    auto* counter = go->GetGameObject().AddComponent<NumberAnimationUI>();
    counter->_numberText = text;
    counter->Setup("+", 250, " coins");
    EXPECT_EQ("+0 coins", text->GetText());
    int done = 0;
    counter->OnCompleted.Connect([&] { ++done; });
    counter->Play();
    // regex_match must cover the whole text, so a decimal point or a minus sign in any frame fails
    // the test.
    std::regex whole(R"(\+\d+ coins)");
    std::vector<std::string> shown;
    for (int i = 0; i < Frames(1) + 2; ++i) {
        engine.RunFrame();
        shown.push_back(text->GetText());
        EXPECT_TRUE(std::regex_match(shown.back(), whole)) << shown.back();
    }
    EXPECT_EQ("+250 coins", shown.back());
    // Index 30 is the text after 31 frames, about half way. It must not be the target yet, which
    // rules out a counter that jumps straight to the end.
    EXPECT_NE("+250 coins", shown[Frames(0.5f)]);
    EXPECT_EQ(1, done);
    EXPECT_EQ(250, counter->GetCurrentValue());
}

TEST_F(WidgetTest, WiggleStaysAroundItsStart) {
    auto* go = Object("Star");
    go->SetLocalPosition({100, 50, 0});
    auto* wiggle = go->AddComponent<WiggleTween>();
    wiggle->_wiggleDistance = {20, 10, 5};
    wiggle->_wiggleSpeed = 0.1f;
    wiggle->Play();
    Vector3 previousDestination = wiggle->DestinationPosition();
    int steps = 0;
    for (int i = 0; i < 120; ++i) {
        engine.RunFrame();
        Vector3 p = go->LocalPosition();
        EXPECT_LE(std::fabs(p.x - 100), 20.001f);
        EXPECT_LE(std::fabs(p.y - 50), 10.001f);
        // _wiggleDistance asks for 5 on z, yet z must not move: the wiggle is flat.
        EXPECT_EQ(0, p.z);
        if (!(wiggle->DestinationPosition() == previousDestination)) ++steps;
        previousDestination = wiggle->DestinationPosition();
    }
    // Eight changes in 120 frames means a new destination at least every 15 frames on average, so
    // a wiggle that stalls after its first move fails.
    EXPECT_GE(steps, 8);
    EXPECT_EQ((Vector3{100, 50, 0}), wiggle->StartPosition());
}

TEST_F(WidgetTest, SpeechBubbleSpringsInFromTheLeftAndCompletesAfterHalfASecond) {
    auto* character = Object("Character")->AddComponent<CharacterWithGlow>();
    auto* bubble = Object("Bubble");
    bubble->SetLocalPosition({40, 10, 3});
    character->_speechBubbleTransform = bubble;
    character->_speechBubbleGroup = bubble->AddComponent<ui::CanvasGroup>();
    character->_speechBubbleGroup->SetAlpha(0);
    auto task = character->PlaySpeechBubble();
    // The call itself places the bubble, before any frame: x is 40 - 177 = -137, and the z of 3 is
    // flattened to 0.
    EXPECT_EQ((Vector3{40 - 177, 10, 0}), bubble->LocalPosition());
    engine.RunFrames(Frames(0.5f) - 2);
    EXPECT_FALSE(task.IsCompleted());
    // After 28 frames the task must still be pending, and at most 5 more may pass, so it has to
    // complete by frame 33.
    ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }, 5));
    EXPECT_FLOAT_EQ(40, bubble->LocalPosition().x);
    EXPECT_FLOAT_EQ(1, character->_speechBubbleGroup->Alpha());
}

}  // namespace
