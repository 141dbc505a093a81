/*
 * Runs patience meters and a popup on bare interface objects and checks their fill, colours, scale
 * and visibility. A test changes the patience object, runs frames, and the meter follows with its
 * fill ratio, a colour set for the level and a punch or pulse on its background. Waits are frame
 * counts at 60 a second, so animation lengths matter to the checks. Each test calls Setup itself,
 * because handlers have to be in place before it and some tests use another component instead of
 * the main meter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/widgets/meters/PatienceMeter.h"
#include "ui/framework/widgets/meters/PopupViewData.h"
#include "ui/framework/widgets/transitions/UIFader.h"

using namespace engine;
using Voredude::Gameplay::Pets::View::PopupViewData;
using Voredude::Gameplay::View::MeterBase;
using Voredude::Gameplay::View::PatienceLevelHandler;
using Voredude::Gameplay::View::PatienceMeter;
using Voredude::Gameplay::View::PopupBase;
using Voredude::ViewKit::Patience;

namespace {

class MeterTest : public ::testing::Test {
protected:
    MeterTest() {
        ui::EventSystem::Current().Reset();
        meterObject = &ui::CreateRect("Meter", nullptr)->GetGameObject();
        group = meterObject->AddComponent<ui::CanvasGroup>();
        fader = meterObject->AddComponent<Voredude::View::UIFader>();
        fader->_canvasGroup = group;
        background = ui::CreateRect("Background", meterObject)->GetGameObject().AddComponent<ui::Image>();
        fill =
            ui::CreateRect("Fill", &background->GetGameObject())->GetGameObject().AddComponent<ui::Image>();
        // One set per level: the background colour first, then the fill colour. Levels 0, 1 and 2
        // run green, yellow, red, which makes 2 the last level.
        look._colorSets = {{{0, 0.2f, 0, 1}, {0, 1, 0, 1}, nullptr},
                           {{0.2f, 0.2f, 0, 1}, {1, 1, 0, 1}, nullptr},
                           {{0.2f, 0, 0, 1}, {1, 0, 0, 1}, nullptr}};
        meter = meterObject->AddComponent<PatienceMeter>();
        meter->_fader = fader;
        meter->_fill = fill;
        meter->_background = background;
        meter->_data = &look;
        patience = GameObject::Create("Client")->AddComponent<Patience>();
        // A maximum of 100 lets SetRatio turn a ratio into an amount: going from full to 0.7
        // drains 100 - 70 = 30.
        patience->Setup(100);
        patience->SetCurrentPatienceLevel(0, true);
    }
    // The owner drains its patience; the meter only reads it.
    void SetRatio(float ratio) { patience->DrainPatience(patience->CurrentPatience() - ratio * 100); }
    // The level is stored before the change is announced, so whoever handles the change can
    // already read the new one.
    void SetLevel(int level) {
        patience->SetCurrentPatienceLevel(level, true);
        patience->HandlePatienceLevelChanged();
    }
    float Scale() const { return background->GetGameObject().LocalScale().x; }
    // Copies of the handler share one event through the shared_ptr, so the listener survives being
    // copied into the meter's list. The counter is captured by reference and must outlive any
    // firing.
    PatienceLevelHandler Counting(float threshold, int& counter) {
        PatienceLevelHandler h;
        h.Threshold = threshold;
        h.EventHandler = std::make_shared<ui::UiEvent<>>();
        h.EventHandler->AddListener([&counter] { ++counter; });
        return h;
    }

    Engine engine;
    GameObject* meterObject;
    ui::CanvasGroup* group;
    Voredude::View::UIFader* fader;
    ui::Image* background;
    ui::Image* fill;
    PopupViewData look;
    PatienceMeter* meter;
    Patience* patience = nullptr;
};

TEST_F(MeterTest, FollowsTheRatioTakesTheLevelColoursAndPunchesOnALevelChange) {
    meter->Setup(patience);
    // Lets whatever Setup started settle, so the scale measured later comes from the level change.
    engine.RunFrames(40);
    SetRatio(0.7f);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(fill->GetColor().g, 1);
    EXPECT_FLOAT_EQ(fill->GetColor().r, 0);

    SetLevel(1);
    EXPECT_FLOAT_EQ(fill->GetColor().r, 1);
    EXPECT_FLOAT_EQ(background->GetColor().r, 0.2f);
    engine.RunFrames(18);  // 0.3 s: at the top of the punch
    EXPECT_NEAR(Scale(), 1.2f, 0.01f);
    engine.RunFrames(9);  // 0.15 s more: back
    EXPECT_NEAR(Scale(), 1.0f, 0.01f);

    meter->HandlePatienceLevelChanged(7);  // beyond the sets: the last one
    EXPECT_FLOAT_EQ(background->GetColor().r, 0.2f);
    // The background's red is 0.2 in both the second and third sets, so the fill's green, 1 in
    // yellow and 0 in red, is what shows that level 7 fell back to the last set.
    EXPECT_FLOAT_EQ(fill->GetColor().g, 0);
}

TEST_F(MeterTest, EachBandHandlerOfTheLastLevelFiresOnceOnEnteringIt) {
    int half = 0, quarter = 0;
    // Given lowest first on purpose: Setup has to sort them.
    meter->_patienceLevelHandlers = {Counting(0.25f, quarter), Counting(0.5f, half)};
    SetRatio(0.6f);
    meter->Setup(patience);
    EXPECT_FLOAT_EQ(meter->Handlers().front().Threshold, 0.5f);  // highest first

    // Not in the last level: no handler acts.
    for (float r = 0.6f; r >= 0.2f; r -= 0.05f) {
        SetRatio(r);
        engine.RunFrames(1);
    }
    EXPECT_EQ(half + quarter, 0);

    // No frame runs between these two calls, so the meter does not update in the last level with
    // the low ratio left by the loop. SetRatio passes a negative drain here to bring patience back
    // up to 0.6.
    SetLevel(2);
    SetRatio(0.6f);
    struct Step {
        float ratio;
        int half, quarter;
    };
    // A handler fires when the ratio reaches its threshold, equality included: 0.5 fires the first
    // and 0.25 the second. Further steps down within the same band leave the counts as they are.
    const Step steps[] = {{0.6f, 0, 0},  {0.55f, 0, 0}, {0.5f, 1, 0}, {0.45f, 1, 0}, {0.3f, 1, 0},
                          {0.25f, 1, 1}, {0.2f, 1, 1},  {0.1f, 1, 1}, {0.01f, 1, 1}};
    for (auto& s : steps) {
        SetRatio(s.ratio);
        engine.RunFrames(1);
        EXPECT_EQ(half, s.half) << s.ratio;
        EXPECT_EQ(quarter, s.quarter) << s.ratio;
    }
}

TEST_F(MeterTest, ALevelChangeStopsALoopingPulseAndPlaysThePunch) {
    meter->Setup(patience);
    meter->QuarterPatienceAnim();
    engine.RunFrames(60);
    EXPECT_TRUE(meter->CurrentSequence().IsActive());  // still pulsing after a second
    SetLevel(1);
    // The punch takes about 27 frames, so after 40 it has ended. A pulse that survived the level
    // change would still be active.
    engine.RunFrames(40);
    EXPECT_FALSE(meter->CurrentSequence().IsActive());
    EXPECT_NEAR(Scale(), 1.0f, 0.01f);

    meter->EndPatienceAnim();  // repeats until a level change punches over it
    // Five seconds of repeating; the meter itself must also stay on view during it.
    engine.RunFrames(300);
    EXPECT_TRUE(meter->CurrentSequence().IsActive());
    EXPECT_TRUE(meterObject->ActiveSelf());
}

TEST_F(MeterTest, ShowsOnlyWhilePatienceDrains) {
    meter->Setup(patience);
    patience->SetDraining(true);
    // Forty frames, about 0.67 s, cover a whole fade in either direction. A finished fade-out
    // leaves the object inactive, which is what the checks read.
    engine.RunFrames(40);
    EXPECT_TRUE(meterObject->ActiveSelf());
    patience->SetDrainingPaused(true);  // paused counts as not draining
    engine.RunFrames(40);
    EXPECT_FALSE(meterObject->ActiveSelf());
    // The meter's object is inactive at this point, so resuming has to switch it back on as well
    // as fade it in.
    patience->SetDrainingPaused(false);
    engine.RunFrames(40);
    EXPECT_TRUE(meterObject->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    patience->SetDraining(false);
    engine.RunFrames(40);
    EXPECT_FALSE(meterObject->ActiveSelf());
}

TEST_F(MeterTest, PlainMeterFollowsItsSourceUntilReset) {
    // Shares the fill image with the patience meter, which is not set up in this test, so the
    // plain meter is the one driving the image.
    auto* bar = meterObject->AddComponent<MeterBase>();
    bar->_fill = fill;
    bar->Setup(patience);
    SetRatio(0.3f);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.3f);
    bar->ResetMeter();
    SetRatio(0.1f);
    engine.RunFrames(1);
    // Resetting fills the bar and lets go of the source: the later drop to 0.1 no longer shows.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1);
}

TEST_F(MeterTest, PopupFacingLeftMirrorsItsPlaceAndItsBackground) {
    auto* popupObject = &ui::CreateRect("Popup", nullptr)->GetGameObject();
    auto* popup = popupObject->AddComponent<PopupBase>();
    popup->_background = background;
    popup->_icon = fill;
    // Off-centre in x so that mirroring can be seen: facing left turns 0.5 into -0.5 and keeps y,
    // and facing right again restores 0.5.
    popupObject->SetLocalPosition({0.5f, 1, 0});
    popup->Setup();
    popup->SetFacingDirection(false);
    EXPECT_FLOAT_EQ(popupObject->LocalPosition().x, -0.5f);
    EXPECT_FLOAT_EQ(popupObject->LocalPosition().y, 1);
    EXPECT_LT(popup->GetBackground()->LocalScale().x, 0);
    popup->SetFacingDirection(true);
    EXPECT_FLOAT_EQ(popupObject->LocalPosition().x, 0.5f);
    EXPECT_GT(popup->GetBackground()->LocalScale().x, 0);
    // The icon is switched off first, so the last check shows that SetIcon activates it even when
    // given null.
    fill->GetGameObject().SetActive(false);
    popup->SetIcon(nullptr);
    EXPECT_TRUE(fill->GetGameObject().ActiveSelf());
}

}  // namespace
