// The settings and language screens through the real boot and the map's HUD, by taps only: the
// sound switches mute their groups, the notifications switch turns notifications off in the
// save, the delete group is hidden while nothing is downloaded, the language button switches the
// texts to German, and a restart keeps all of it.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameServices.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "play/BootHarness.h"
#include "play/qa/AutoPlayHarness.h"
#include "services/consent/UserConsentDao.h"
#include "services/notifications/game/NotificationSaveData.h"
#include "startup/StartupManager.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/CloseScreenButton.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/front/InitialScreen.h"
#include "ui/idle/settings/LanguageScreen.h"
#include "ui/idle/settings/SettingsScreen.h"

namespace {

namespace fs = std::filesystem;
using boot_test::Launch;
using ServiceLocator::GameServices;
using Voredude::Idle::UI::InitialScreen;
using Voredude::Idle::UI::LanguageScreen;
using Voredude::Idle::UI::SettingsScreen;
using ZizivodiVuruv::SoundGroupIDs;

// Looked up on each call, not cached, because the test starts the game several times in one
// process. It may be null before a boot has finished, which is why the Game constructor checks it.
Voredude::UI::IUIService* Screens() {
    return GameServices::GetService<Voredude::UI::IUIService>();
}

// The volume the service reports for the whole group: the test expects 0 when the group is muted
// and 1 at full volume.
float Volume(const char* group) {
    return GameServices::GetService<Voredude::Audio::IPetShopAudioService>()
        ->GetSoundGroupProperties(group)
        .Volume();
}

// Reads the flag from the save data, not from the switch, so it shows that a tap reached the save.
bool NotificationsEnabled() {
    return GameServices::GetService<Voredude::SaveService::ISaveService>()
        ->SaveData()
        ->GetData<Voredude::Notification::NotificationSaveData>()
        ->IsEnabled();
}

// With no locale selected this gives an empty string, so a comparison with "de" fails as an
// ordinary expectation instead of reading through null.
std::string Selected() {
    const auto* locale =
        GameServices::GetService<Voredude::Localization::ILocalizationService>()->SelectedLocale();
    return locale ? locale->code : "";
}

// One start of the game on a data folder. The launch owns the running game, so screens and objects
// obtained through this struct must not be used once it is destroyed.
struct Game {
    Launch launch;
    InitialScreen* title = nullptr;

    // Boots up to the title screen. With firstStart, the consent answer is put into the database
    // before the boot. The wait's result is not checked here: a title that did not come leaves the
    // pointer null, which the tests assert on.
    explicit Game(fs::path folder, bool firstStart) : launch(std::move(folder)) {
        if (firstStart) {
            // This provider lives only inside the block, so it is gone before the launch opens the
            // game on the same folder.
            ZizivodiVuruv::Database::DatabaseProvider earlier(
                "GameData", (launch.Dir() / "GameData.db").string(),
                ZizivodiVuruv::Database::DataMigrationOptions::Ignore, false);
            earlier.GetDatabase(false)
                .InsertData(ZizivodiVuruv::UserConsentDao{0, ZizivodiVuruv::ConsentStatus::Agreed})
                .Forget();
            // The insert above is not awaited, so a read is started after it and the launch runs
            // until that read completes, within the limit of 10.
            auto rows = earlier.GetDatabase(false).GetTable<ZizivodiVuruv::UserConsentDao>();
            launch.RunUntil([&] { return rows.IsCompleted(); }, 10);
        }
        launch.Start();
        // The manager is searched for again on each check, since it may not exist in the first
        // frames; a missing one counts as not done yet.
        launch.RunUntil([&] {
            auto* object = launch.FindInPersistent("StartupManager");
            auto* manager =
                object ? object->GetComponent<Voredude::Master::Startup::StartupManager>() : nullptr;
            return manager && manager->IsSetupDone();
        });
        title = Screens() ? Screens()->GetScreen<InitialScreen>() : nullptr;
        launch.RunFrames(5);
    }

    // Play on the title, then the map with its HUD.
    bool EnterTheMap() {
        if (!title || !engine::ui::ClickNode(*title->Scene(), "InitialScreen/PlayButton")) return false;
        // The title screen goes away with the move to the map, so the pointer is dropped here;
        // PlayLabel must not be called afterwards.
        title = nullptr;
        return launch.RunUntil(
                   [&] {
                       // An active HUD alone is not enough: the loading screen may still lie over
                       // it and take the taps. The wait therefore also needs the service to have
                       // stopped loading and the loading screen to be gone. After success ten more
                       // frames run, and the comma expression keeps the result true.
                       return Hud() != nullptr && !Screens()->IsLoadingScreen() &&
                              Screens()->GetScreen<Voredude::UI::ILoadingScreen>() == nullptr;
                   },
                   60 * 30) &&
               (launch.RunFrames(10), true);
    }
    // Gives null while the HUD exists but is hidden, so callers can treat null as "no map to tap
    // on yet".
    engine::GameObject* Hud() {
        for (auto* scene : launch.Engine().Scenes().LoadedScenes())
            if (auto* content = scene->Find("IdleScreen/Content"); content && content->ActiveInHierarchy())
                return content;
        return nullptr;
    }

    // Taps a HUD button and waits for the screen it should open. Null means that the HUD or button
    // was not there or that the screen did not come in time; the wait's own result is not needed
    // because the last lookup tells the same.
    template <typename TScreen>
    TScreen* Open(const char* button) {
        auto* hud = Hud();
        if (!hud || !engine::ui::ClickNode(*hud, button)) return nullptr;
        launch.RunUntil([] { return Screens()->GetScreen<TScreen>() != nullptr; }, 120);
        launch.RunFrames(3);
        return Screens()->GetScreen<TScreen>();
    }

    // The path starts at the scene's root object, as in "SettingsScreen/Panel/MusicToggle". The
    // three frames let the game react, so a caller can check the effect right away.
    bool Tap(Voredude::UI::IUIScreen* screen, const std::string& path) {
        const bool tapped = engine::ui::ClickNode(*screen->Scene(), path);
        launch.RunFrames(3);
        return tapped;
    }

    // The tap's result is dropped, so callers check that the screen has gone. The pointer passed
    // in must not be used after this; reopening gives a new one.
    void Close(Voredude::UI::IUIScreen* screen, const char* root) {
        Tap(screen, std::string(root) + "/Panel/CloseButton");
        launch.RunFrames(5);
    }

    std::string PlayLabel() {
        return title->_playButton->GetGameObject().Find("Label")->GetComponent<engine::ui::Text>()->GetText();
    }
};

// Does nothing when no picture folder was given, so the test runs the same without pictures.
void Shoot(const fs::path& out, const std::string& name) {
    if (out.empty()) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((out / name).string()));
}

// Three starts share one folder: the first wins a level, the second changes the settings, the
// third reads them back. The inner blocks end each start before the next one opens the folder, so
// the last checks can only pass on stored values.
TEST(SettingsPlay, EverySwitchWorksByTapsAndARestartKeepsThem) {
    // Pictures of the screens when PETSHOP_SCENE_IMAGES names a folder ("settings.png",
    // "settings-muted.png", "language.png", "settings-german.png").
    const char* images = std::getenv("PETSHOP_SCENE_IMAGES");
    const fs::path out = images && *images ? fs::path(images) : fs::path();
    fs::path folder = boot_test::NewDataFolder();
    {
        // The first level is played, so the map shows its HUD from the next start on.
        autoplay_test::AutoPlayRun run(folder);
        run.Start(Voredude::QA::AutoPlayMode::Play);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, 60 * 60 * 6));
        run.RunFrames(30);
    }
    {
        Game game(folder, false);
        ASSERT_NE(game.title, nullptr);
        EXPECT_EQ(game.PlayLabel(), "Play");
        ASSERT_TRUE(game.EnterTheMap());
        auto* settings = game.Open<SettingsScreen>("SettingsButton");
        ASSERT_NE(settings, nullptr);
        Shoot(out, "settings.png");
        // Nothing downloaded: no delete button. Notifications allowed on this device: its switch.
        EXPECT_FALSE(settings->_deleteDLCGroup->ActiveInHierarchy());
        ASSERT_TRUE(settings->_notificationsToggle->GetGameObject().ActiveInHierarchy());
        // The switches read the other way round: on means muted. Music at full volume therefore
        // shows as off, and the tap below turns the switch on and the volume to 0.
        EXPECT_FALSE(settings->_musicToggle->IsOn());
        EXPECT_FLOAT_EQ(Volume(SoundGroupIDs::MUSICMASTER), 1.0f);

        ASSERT_TRUE(game.Tap(settings, "SettingsScreen/Panel/MusicToggle"));
        EXPECT_TRUE(settings->_musicToggle->IsOn());
        EXPECT_FLOAT_EQ(Volume(SoundGroupIDs::MUSICMASTER), 0.0f);
        ASSERT_TRUE(game.Tap(settings, "SettingsScreen/Panel/EffectsToggle"));
        EXPECT_FLOAT_EQ(Volume(SoundGroupIDs::EFFECTSMASTER), 0.0f);
        ASSERT_TRUE(game.Tap(settings, "SettingsScreen/Panel/NotificationsToggle"));
        game.launch.RunFrames(5);
        EXPECT_FALSE(NotificationsEnabled());
        Shoot(out, "settings-muted.png");
        // Effects back on: full volume again.
        ASSERT_TRUE(game.Tap(settings, "SettingsScreen/Panel/EffectsToggle"));
        EXPECT_FLOAT_EQ(Volume(SoundGroupIDs::EFFECTSMASTER), 1.0f);
        game.Close(settings, "SettingsScreen");
        ASSERT_EQ(Screens()->GetScreen<SettingsScreen>(), nullptr);

        auto* language = game.Open<LanguageScreen>("LanguageButton");
        ASSERT_NE(language, nullptr);
        // Two languages are offered: index 0 is the one selected at the start and index 1 is
        // German, so the two buttons swap their state after the tap on "Locale_de".
        ASSERT_EQ(language->_localeButtons.size(), 2u);
        // The selected language cannot be chosen again.
        EXPECT_FALSE(language->_localeButtons[0]._button->Interactable());
        EXPECT_EQ(language->_localeButtons[1]._label->GetText(), "Deutsch");
        Shoot(out, "language.png");
        ASSERT_TRUE(game.Tap(language, "LanguageScreen/Panel/Locale_de"));
        EXPECT_EQ(Selected(), "de");
        EXPECT_FALSE(language->_localeButtons[1]._button->Interactable());
        EXPECT_TRUE(language->_localeButtons[0]._button->Interactable());
        // There is a single checkmark, which moves under the button of the chosen language.
        EXPECT_EQ(language->_checkmark->Parent(), &language->_localeButtons[1]._button->GetGameObject());
        // Its close button is the framework's, returning from the screen.
        EXPECT_NE(language->GetGameObject()
                      .Find("Panel/CloseButton")
                      ->GetComponent<Voredude::UI::CloseScreenButton>(),
                  nullptr);
        game.Close(language, "LanguageScreen");
        ASSERT_EQ(Screens()->GetScreen<LanguageScreen>(), nullptr);
        // The earlier pointer belonged to the closed screen, so the screen is opened anew; its
        // title shows that the change of language reaches screens opened later.
        settings = game.Open<SettingsScreen>("SettingsButton");
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->GetGameObject().Find("Panel/Title")->GetComponent<engine::ui::Text>()->GetText(),
                  "Einstellungen");
        Shoot(out, "settings-german.png");
        game.Close(settings, "SettingsScreen");
        game.launch.RunFrames(30);
    }
    // The next start: every switch as the player left it.
    Game again(folder, false);
    ASSERT_NE(again.title, nullptr);
    EXPECT_EQ(Selected(), "de");
    // Read before EnterTheMap, which clears the title pointer.
    EXPECT_EQ(again.PlayLabel(), "Spielen");
    EXPECT_FLOAT_EQ(Volume(SoundGroupIDs::MUSICMASTER), 0.0f);
    // Effects were tapped twice, so they must come back at full volume while music stays at 0:
    // each group is restored by itself.
    EXPECT_FLOAT_EQ(Volume(SoundGroupIDs::EFFECTSMASTER), 1.0f);
    EXPECT_FALSE(NotificationsEnabled());
    ASSERT_TRUE(again.EnterTheMap());
    auto* settings = again.Open<SettingsScreen>("SettingsButton");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->_musicToggle->IsOn());
    EXPECT_FALSE(settings->_effectsToggle->IsOn());
    // On here means notifications are off, in line with the save flag checked above.
    EXPECT_TRUE(settings->_notificationsToggle->IsOn());
}

}  // namespace
