/*
 * Sends pointer presses, releases and clicks at a button and checks listener calls, selection
 * state and the look of its graphic. The fixture nests the button in a full-screen panel under a
 * canvas, and tests reach it by node path or by its centre point. Listeners are attached first,
 * then input goes in, and results are read at once; frames are run only to let destroyed objects
 * go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerInjector.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ButtonTest : public uitest::UiTest {
protected:
    ButtonTest() {
        canvas = CreateCanvas("Canvas", GetScene());
        panel = Box(&canvas->GetGameObject(), "Panel", {0, 0, 1080, 1920});
        auto* image = ImageBox(&panel->GetGameObject(), "PlayButton", {400, 800, 280, 120});
        button = image->GetGameObject().AddComponent<Button>();
    }
    Canvas* canvas;
    RectTransform* panel;
    Button* button;
};

// A path from the scene starts at the root's name, while a path from an object starts below it.
// Two listeners times two clicks give the 4 calls at the end.
TEST_F(ButtonTest, ClickByPathInvokesListenersInOrder) {
    std::vector<std::string> calls;
    button->OnClick().AddListener([&] { calls.push_back("first"); });
    button->OnClick().AddListener([&] { calls.push_back("second"); });
    EXPECT_TRUE(ClickNode(GetScene(), "Canvas/Panel/PlayButton"));
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);
    EXPECT_TRUE(ClickNode(canvas->GetGameObject(), "Panel/PlayButton"));
    EXPECT_EQ(4u, calls.size());
}

TEST_F(ButtonTest, ListenersRemovedDuringAClickStillRunInThatClick) {
    std::vector<std::string> calls;
    // Captured by reference, because the id exists only after the second AddListener returns; the
    // first listener reads it later, during the click.
    UiEvent<>::ListenerId second = 0;
    button->OnClick().AddListener([&] {
        calls.push_back("first");
        button->OnClick().RemoveListener(second);
        button->OnClick().AddListener([&] { calls.push_back("added"); });
    });
    second = button->OnClick().AddListener([&] { calls.push_back("second"); });
    ASSERT_TRUE(ClickNode(GetScene(), "Canvas/Panel/PlayButton"));
    // The click works through the listeners that were there when it began: the removed one still
    // runs and the added one is left out.
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);

    calls.clear();
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([&] {
        calls.push_back("reset");
        button->OnClick().RemoveAllListeners();
    });
    button->OnClick().AddListener([&] { calls.push_back("after reset"); });
    ASSERT_TRUE(ClickNode(GetScene(), "Canvas/Panel/PlayButton"));
    EXPECT_EQ((std::vector<std::string>{"reset", "after reset"}), calls);
    // The removal made during the click does hold once the click is over.
    EXPECT_EQ(0u, button->OnClick().ListenerCount());
}

struct Listener {
    int count = 0;
    void Hit() { ++count; }
};

TEST_F(ButtonTest, MemberListenersAreRemovedByNamingThemAgain) {
    Listener a, b;
    button->OnClick().AddListener(&a, &Listener::Hit);
    button->OnClick().AddListener(&b, &Listener::Hit);
    // Object and method together identify a listener, so b keeps its own entry for the same
    // method.
    button->OnClick().RemoveListener(&a, &Listener::Hit);
    button->Press();
    EXPECT_EQ(0, a.count);
    EXPECT_EQ(1, b.count);
}

TEST_F(ButtonTest, NoClickWhenNotInteractableInactiveOrCovered) {
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    struct Case {
        const char* name;
        std::function<void()> apply, undo;
        // What ClickNode returns, which is whether the pointer reached the node, not whether a
        // click was raised: a button that is not interactable still takes the hit.
        bool reachable;
    };
    CanvasGroup* group = nullptr;
    Image* cover = nullptr;
    std::vector<Case> cases = {
        {"not interactable", [&] { button->SetInteractable(false); }, [&] { button->SetInteractable(true); },
         true},
        {"group not interactable",
         [&] { (group = panel->GetGameObject().AddComponent<CanvasGroup>())->SetInteractable(false); },
         [&] {
             GameObject::Destroy(group);
             engine_.RunFrame();
         },
         true},
        {"covered",
         [&] {
             // Added after the panel, the cover is the later sibling and lies in front of the
             // button.
             cover = ImageBox(&canvas->GetGameObject(), "Cover", {0, 0, 1080, 1920});
         },
         [&] {
             GameObject::Destroy(&cover->GetGameObject());
             engine_.RunFrame();
         },
         false},
        {"inactive", [&] { button->GetGameObject().SetActive(false); },
         [&] { button->GetGameObject().SetActive(true); }, false},
    };
    for (auto& c : cases) {
        c.apply();
        EXPECT_EQ(c.reachable, ClickNode(GetScene(), "Canvas/Panel/PlayButton")) << c.name;
        EXPECT_EQ(0, clicks) << c.name;
        c.undo();
    }
    // With each case undone the same listener fires, so the zeros above came from the cases and
    // not from a broken setup.
    EXPECT_TRUE(ClickNode(GetScene(), "Canvas/Panel/PlayButton"));
    EXPECT_EQ(1, clicks);
}

TEST_F(ButtonTest, ReleaseOutsideOrMissingNodeGivesNoClick) {
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    Vector2 centre = PointerInjector::CenterOf(button->GetGameObject());
    PointerInjector::Press(centre);
    EXPECT_EQ(SelectionState::Pressed, button->CurrentSelectionState());
    // Well off the button, whose box starts at x 400 and y 800, so the press ends without a click.
    PointerInjector::Release({10, 10});
    EXPECT_EQ(0, clicks);
    EXPECT_EQ(SelectionState::Normal, button->CurrentSelectionState());

    LogCapture capture;
    EXPECT_FALSE(ClickNode(GetScene(), "Canvas/Panel/Missing"));
    EXPECT_TRUE(capture.Contains("No node 'Canvas/Panel/Missing'"));
}

TEST_F(ButtonTest, TintShowsTheState) {
    ColorBlock colors;
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    // Without a fade the tint is there at once, so no frame has to run before reading it.
    colors.fadeDuration = 0;
    button->SetColors(colors);
    // No target was set here; the button's own Image is expected to serve.
    Graphic* target = button->TargetGraphic();
    ASSERT_NE(nullptr, target);
    PointerInjector::Press(PointerInjector::CenterOf(button->GetGameObject()));
    EXPECT_EQ(colors.pressedColor, target->TintColor());
    PointerInjector::Release({10, 10});
    EXPECT_EQ(colors.normalColor, target->TintColor());
    button->SetInteractable(false);
    EXPECT_EQ(colors.disabledColor, target->TintColor());
}

TEST_F(ButtonTest, SpriteSwapShowsThePressedSprite) {
    auto pressed = Sprite::FromTexture(Texture::Create(4, 4, Color::Red()), "pressed");
    button->SetTransition(Transition::SpriteSwap);
    SpriteState states;
    states.pressedSprite = pressed;
    button->SetSpriteState(states);
    Vector2 centre = PointerInjector::CenterOf(button->GetGameObject());
    PointerInjector::Press(centre);
    EXPECT_EQ(pressed, button->GetImage()->ActiveSprite());
    PointerInjector::Release(centre);
    EXPECT_EQ(nullptr, button->GetImage()->ActiveSprite());
}

TEST_F(ButtonTest, FailingListenerIsLoggedAndInputGoesOn) {
    button->OnClick().AddListener([] { throw std::runtime_error("boom"); });
    LogCapture capture;
    ClickNode(GetScene(), "Canvas/Panel/PlayButton");
    EXPECT_TRUE(capture.Contains("boom"));
    // The release must be completed despite the exception, or pointer 0 would stay down for the
    // next input.
    EXPECT_FALSE(EventSystem::Current().IsPointerDown(0));
}

}  // namespace
