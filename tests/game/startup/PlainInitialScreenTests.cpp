/*
 * Drives the title screen's play button in a small scene built in code. A press made before the
 * callback is set must not use the button up, and once the callback is set it runs a single time.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "startup/PlainInitialScreen.h"

namespace {

using Voredude::Master::Startup::PlainInitialScreen;

struct TitleScreen {
    engine::Engine engine;
    PlainInitialScreen* screen = nullptr;
    engine::ui::Button* play = nullptr;
    TitleScreen() {
        auto* root = engine::GameObject::Create("InitialScreen", engine.Scenes().ActiveScene());
        // Inactive until _playButton is set, so that the screen first becomes active with its
        // button in place.
        root->SetActive(false);
        screen = root->AddComponent<PlainInitialScreen>();
        auto* rect = engine::ui::CreateRect("PlayButton", root);
        rect->GetGameObject().AddComponent<engine::ui::Image>();
        play = rect->GetGameObject().AddComponent<engine::ui::Button>();
        screen->_playButton = play;
        root->SetActive(true);
    }
};

TEST(PlainInitialScreen, APressBeforeTheCallbackIsSetLeavesPlayUsable) {
    TitleScreen title;
    title.play->Press();
    EXPECT_TRUE(title.play->Interactable());

    int plays = 0;
    title.screen->SetOnPlay([&] { ++plays; });
    title.play->Press();
    title.play->Press();
    // The first press disables the button, so the second is ignored.
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(title.play->Interactable());
}

}  // namespace
