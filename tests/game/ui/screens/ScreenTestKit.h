/*
 * Builds the engine, input and screen service for a test and lets it open screens, press back and
 * look at the results. Scenes are registered by name with builder functions; opening a ScreenData
 * with that name runs the builder, and the screen it makes writes its lifecycle calls into one
 * shared journal. The fixture clears the journal and resets the event system before each test,
 * since both outlive a single fixture.
 */
#pragma once
// A running headless engine with a screen service, the game's input service (for the back
// key) and a few recording screens in scenes "X", "Y", "Z" and "Empty" (a scene without a
// screen), for the screen tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/input/IInputService.h"
#include "core/input/InputService.h"
#include "core/input/VoredudeInputProcessors.h"
#include "engine/core/Engine.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/framework/screens/UISystem.h"

namespace screentest {

using Voredude::UI::IUIScreen;
using Voredude::UI::ScreenData;
using Voredude::UI::UIScreen;
using Voredude::UI::UISystem;
using Voredude::UI::VisibilityState;

// One list for the whole test program, since a static inside an inline function is shared by all
// files that include it. Tests clear it again just before the step they want to observe.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A screen that writes its lifecycle into the journal ("Z.Setup", "Z.Dispose", ...).
class RecordingScreen : public UIScreen {
public:
    std::string tag;
    // The last state the service asked for, kept apart from its effect on the canvas so that tests
    // can check the two separately.
    VisibilityState visibility = VisibilityState::Hidden;
    int ticks = 0;

    void SetVisibility(VisibilityState state) override {
        visibility = state;
        UIScreen::SetVisibility(state);
    }
    // The line is written before the base class runs, so anything the base call triggers is
    // journaled after it. Open and Dispose do the same.
    void Setup() override {
        Journal().push_back(tag + ".Setup");
        UIScreen::Setup();
    }
    void Open() override {
        Journal().push_back(tag + ".Open");
        UIScreen::Open();
    }
    void Dispose() override {
        Journal().push_back(tag + ".Dispose");
        UIScreen::Dispose();
    }
    void Tick(float deltaTime) override {
        ++ticks;
        UIScreen::Tick(deltaTime);
    }
};

// A marker interface and a screen class below the concrete one, for the close waiters.
class IMarkedScreen {
public:
    virtual ~IMarkedScreen() = default;
};
class MarkedScreen : public RecordingScreen, public IMarkedScreen {};

// Puts a screen of the given class on a new canvas. The root stays inactive until the tag, canvas
// group and raycaster are set, so the screen is first active with all its references in place.
// TScreen needs a tag, so it has to derive from RecordingScreen or offer the same members.
template <typename TScreen>
void BuildRecordingScene(engine::Scene& scene, const std::string& tag) {
    auto* canvas = engine::ui::CreateCanvas(tag + "Canvas", scene);
    auto* root = &canvas->GetGameObject();
    root->SetActive(false);
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* screen = root->AddComponent<TScreen>();
    screen->tag = tag;
    screen->_canvasGroup = group;
    // Fetched, not added: CreateCanvas is relied on to supply the raycaster.
    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
    root->SetActive(true);
}

class ScreenTest : public ::testing::Test {
protected:
    // Runs once per suite, before the first fixture and thus before any InputService member is
    // constructed.
    static void SetUpTestSuite() { Voredude::Input::VoredudeInputProcessors::RegisterCustomProcessors(); }

    ScreenTest() {
        Journal().clear();
        engine::ui::EventSystem::Current().Reset();
        engine::SceneRegistry::Register(
            "X", [](engine::Scene& s) { BuildRecordingScene<RecordingScreen>(s, "X"); });
        engine::SceneRegistry::Register(
            "Y", [](engine::Scene& s) { BuildRecordingScene<RecordingScreen>(s, "Y"); });
        engine::SceneRegistry::Register("Z",
                                        [](engine::Scene& s) { BuildRecordingScene<MarkedScreen>(s, "Z"); });
        engine::SceneRegistry::Register("Empty",
                                        [](engine::Scene& s) { engine::ui::CreateCanvas("Nothing", s); });
        // The locator holds the address of a member, so the destructor deregisters it before that
        // member is destroyed.
        ServiceLocator::GameServices::RegisterService<Voredude::Input::IInputService>(&inputService);
        auto* object = engine::GameObject::Create("UISystem");
        ui = object->AddComponent<UISystem>();
    }
    ~ScreenTest() override {
        ServiceLocator::GameServices::DeregisterService<Voredude::Input::IInputService>();
        engine::ui::EventSystem::Current().Reset();
    }

    // Opens and runs frames until the open ends; returns the result (rethrows its failure).
    template <typename TScreen = RecordingScreen>
    TScreen* Open(const ScreenData& data, bool additive, bool persistent) {
        auto task = ui->OpenScreenAsync<TScreen>(&data, additive, persistent);
        EXPECT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }, 60));
        return task.Result();
    }
    // Press and release get a frame each, so the press is seen and the key is up again for the
    // next call.
    void PressBack() {
        inject.KeyDown(engine::input::Key::Back);
        engine.RunFrame();
        inject.KeyUp(engine::input::Key::Back);
        engine.RunFrame();
    }
    bool SceneLoaded(const std::string& name) { return engine.Scenes().IsLoaded(name); }
    std::vector<IUIScreen*> HistoryScreens() const {
        std::vector<IUIScreen*> out;
        for (auto& r : ui->History()) out.push_back(r.Screen);
        return out;
    }

    // The engine comes first because the input system takes its address; members are destroyed in
    // reverse, so the engine goes last.
    engine::Engine engine;
    engine::input::InputSystem input{&engine};
    engine::input::InputInjector inject;
    Voredude::Input::InputService inputService;
    UISystem* ui = nullptr;
    // Screens are opened with the addresses of these objects, and TryGetScreen looks a screen up
    // by that address, so pass these members and not copies.
    ScreenData x{"X"}, y{"Y"}, z{"Z"}, empty{"Empty"};
};

}  // namespace screentest
