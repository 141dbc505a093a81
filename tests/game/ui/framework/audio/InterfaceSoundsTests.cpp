// Interface sounds through the real wiring: a click through the event system on a button that
// carries a click-sound player, and the close of a screen, opened by the screen service, that
// carries the screen-close player. The shipped sound library plays on the null device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/GameServices.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInjector.h"
#include "game/ui/screens/ScreenTestKit.h"
#include "ui/framework/audio/ButtonAudioPlayer.h"
#include "ui/framework/audio/IAudioSettingsStore.h"
#include "ui/framework/audio/PetShopAudioService.h"
#include "ui/framework/audio/SoundLibrary.h"
#include "ui/framework/audio/UIScreenAudioPlayer.h"

namespace {

using ServiceLocator::GameServices;
using Voredude::Audio::IPetShopAudioService;
using Voredude::Audio::PetShopAudioService;

// Builds the audio stack once per test: null device, sound library, service, locator entry, then
// two popup scenes that differ only in component order. Tests read what was played back from the
// null device, so nothing in the audio path is mocked.
class InterfaceSounds : public screentest::ScreenTest {
protected:
    InterfaceSounds() {
        // The null device goes in before the library and the service are made. Both of those are
        // created by tasks, so the engine is run until each one completes, and the service needs
        // the loaded library as an argument.
        engine::AudioDevice::Install(std::make_unique<engine::NullAudioBackend>());
        auto load = ZizivodiVuruv::Configs::SoundLibrary::LoadAsync(
            ZizivodiVuruv::Configs::SoundLibrary::Address, &store_);
        EXPECT_TRUE(engine.RunUntil([&] { return load.IsCompleted(); }, 30));
        auto create = PetShopAudioService::Create(settings_, 8, 10, load.Result());
        EXPECT_TRUE(engine.RunUntil([&] { return create.IsCompleted(); }, 30));
        service_ = std::move(create.Result());
        GameServices::RegisterService<IPetShopAudioService>(service_.get());
        // A popup whose root carries the screen and, added after it as a designer would, the
        // screen-close player; or the player first and the screen after it.
        for (bool playerFirst : {false, true}) {
            // The builder runs later, when a test opens the scene, so playerFirst is captured by
            // value; the loop variable is gone by then.
            engine::SceneRegistry::Register(
                playerFirst ? "PlayerFirst" : "ScreenFirst", [playerFirst](engine::Scene& s) {
                    auto* root = &engine::ui::CreateCanvas("PopupCanvas", s)->GetGameObject();
                    // The root stays inactive while it is put together, so the screen is not
                    // active before its tag, canvas group and raycaster are set.
                    root->SetActive(false);
                    if (playerFirst) root->AddComponent<Voredude::UI::UIScreenAudioPlayer>();
                    auto* screen = root->AddComponent<screentest::RecordingScreen>();
                    screen->tag = "Popup";
                    screen->_canvasGroup = root->AddComponent<engine::ui::CanvasGroup>();
                    // Fetched rather than added: the canvas made by CreateCanvas is expected to
                    // bring its raycaster along.
                    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
                    if (!playerFirst) root->AddComponent<Voredude::UI::UIScreenAudioPlayer>();
                    root->SetActive(true);
                });
        }
    }
    ~InterfaceSounds() override {
        // The locator was given a raw pointer, so the entry goes before the service is destroyed,
        // and the service goes before the device is closed.
        GameServices::DeregisterService<IPetShopAudioService>();
        service_.reset();
        engine::AudioDevice::Close();
    }

    // Counts plays in the "UI" group whose clip path begins with the prefix, so
    // "click_generalButton" also matches a numbered clip such as "click_generalButton_1". The
    // record is not cleared between calls, so the count adds up over a test.
    size_t PlayedClips(const std::string& prefix) {
        const auto& played = engine::AudioDevice::Null()->Played();
        return std::count_if(played.begin(), played.end(), [&](const auto& p) {
            return p.clip.rfind("sounds/clips/" + prefix, 0) == 0 && p.group == "UI";
        });
    }

    engine::AudioClipStore store_;
    ZizivodiVuruv::Persistence::InMemoryAudioSettingsStore settings_;
    std::unique_ptr<PetShopAudioService> service_;
};

TEST_F(InterfaceSounds, AClickThroughTheEventSystemPlaysTheButtonsSound) {
    auto* canvas = engine::ui::CreateCanvas("Buttons", engine.Scenes().ActiveScene());
    struct Case {
        const char* name;
        void (*addPlayer)(engine::GameObject&);
        const char* clip;
    };
    const Case cases[] = {
        {"General", [](engine::GameObject& o) { o.AddComponent<ButtonAudioPlayer>(); },
         "click_generalButton"},
        {"Play", [](engine::GameObject& o) { o.AddComponent<PlayButtonAudioPlayer>(); }, "click_playButton"},
    };
    // The buttons are 200 wide and 300 apart, covering x 100 to 300 and 400 to 600. They do not
    // overlap, so a click meant for one cannot land on the other.
    float x = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rect = engine::ui::CreateRect(c.name, &canvas->GetGameObject());
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({200, 200});
        rect->SetAnchoredPosition({x, 100});
        x += 300;
        auto& object = rect->GetGameObject();
        object.AddComponent<engine::ui::Image>();
        auto* button = object.AddComponent<engine::ui::Button>();
        int clicks = 0;
        button->OnClick().AddListener([&clicks] { ++clicks; });
        c.addPlayer(object);
        engine.RunFrame();
        ASSERT_TRUE(engine::ui::PointerInjector::Click(&object));
        engine.RunFrame();
        EXPECT_EQ(clicks, 1);
        // Each case has its own clip prefix, so the running count is 1 in both rounds.
        EXPECT_EQ(PlayedClips(c.clip), 1u);
    }
}

TEST_F(InterfaceSounds, ClosingAScreenThatCarriesTheCloseSoundPlaysItOnce) {
    for (const char* scene : {"ScreenFirst", "PlayerFirst"}) {
        SCOPED_TRACE(scene);
        // Both scenes play the same clip and the record keeps growing: the count starts at 0 in
        // the first round and at 1 in the second, hence the comparison with before.
        const size_t before = PlayedClips("popUp_closed");
        Voredude::UI::ScreenData data{scene};
        auto* popup = Open(data, true, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(PlayedClips("popUp_closed"), before);
        popup->Close();
        engine.RunFrames(3);
        // An exact count also catches a close sound played twice, which a mere check for its
        // presence would miss.
        EXPECT_EQ(PlayedClips("popUp_closed"), before + 1);
    }
}

}  // namespace
