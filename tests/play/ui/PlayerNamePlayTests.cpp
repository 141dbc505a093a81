// The name prompt through the real boot: a save of the first shop at its fourth level (three
// completed) opens it when the shop has loaded; done takes taps only while the field holds a
// character; the typed name is saved (in memory and in "SaveData.db") and becomes the texts'
// "PlayerName" constant; a restart keeps the name (the player manager no longer writes its
// default over it) and asks no more. The test player answers the prompt by typing a name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "idle/IIdleUIManager.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/UIManager.h"
#include "ui/idle/name/PlayerNameScreen.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::AutoPlayRun;
using ServiceLocator::GameServices;
using Voredude::Idle::UI::PlayerNameScreen;
using Voredude::QA::AutoPlayMode;

PlayerNameScreen* Screen() {
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    return ui ? ui->GetScreen<PlayerNameScreen>() : nullptr;
}

// Open and on top (the scene loads over some frames).
bool IsActive() {
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    auto* screen = Screen();
    return screen && ui->ActiveScreen() == screen;
}

Voredude::Idle::Save::IdleSaveData* IdleSave() {
    auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
    return save ? save->GetData<Voredude::Idle::Save::IdleSaveData>() : nullptr;
}

std::string SavedName(const fs::path& save) {
    auto rows = boot_test::Rows(save, "SELECT PlayerName FROM IdleSaveDao");
    return rows.empty() ? "" : rows[0][0];
}

std::string NameConstant() {
    engine::localization::Arguments constants;
    GameServices::GetService<Voredude::Localization::ILocalizationService>()->GetConstants(constants);
    auto it = constants.find("PlayerName");
    return it == constants.end() ? "" : it->second;
}

void ThreeLevelsOfTheFirstShop() {
    auto* shops = GameServices::GetService<Voredude::SaveService::ISaveService>()
                      ->SaveData()
                      ->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData("pet_shop_001");
    shops->SetLevelsCompleted("pet_shop_001", 3, 0, false);
}

bool Tap(AutoPlayRun& run, const std::string& path) {
    for (auto* scene : run.Engine().Scenes().LoadedScenes())
        if (auto* node = scene->Find(path); node && node->ActiveInHierarchy()) {
            const bool tapped = engine::ui::ClickNode(*scene, path);
            run.RunFrames(3);
            return tapped;
        }
    return false;
}

void Type(std::string_view text) {
    engine::ui::EventSystem::Current().TextEntered(text);
}

void Shoot(const std::string& name) {
    const char* images = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!images || !*images) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((fs::path(images) / name).string()));
}

constexpr const char* kField = "PlayerNameScreen/Panel/NameField";
constexpr const char* kDone = "PlayerNameScreen/Panel/DoneButton";

}  // namespace

TEST(PlayerNamePlay, TheFourthLevelAsksForANameThatIsSavedAndKeptAcrossARestart) {
    const fs::path dir = boot_test::NewDataFolder();
    {
        AutoPlayRun run(dir);
        ASSERT_TRUE(run.StartAfter(ThreeLevelsOfTheFirstShop, AutoPlayMode::Idle));
        // The test player gets the game to the map; the prompt is answered here.
        ASSERT_TRUE(run.RunUntil([] { return Screen() != nullptr; }, 3000));
        run.Player()->SetEnabled(false);
        ASSERT_TRUE(run.RunUntil([] { return IsActive(); }, 300));
        run.RunFrames(60);
        auto* screen = Screen();
        // No name yet: the field is empty, its placeholder and the texts in English.
        EXPECT_EQ(IdleSave()->PlayerName(), "PlayerName");
        EXPECT_EQ(NameConstant(), "Boss");
        EXPECT_EQ(screen->_nameInputField->GetText(), "");
        EXPECT_EQ(screen->_titleText->GetText(), "What's your name?");
        EXPECT_EQ(screen->_nameHolderLabelText->GetText(), "Your name");
        EXPECT_TRUE(screen->_nameHolderLabelText->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(screen->_doneButtonText->GetText(), "Done");
        EXPECT_FALSE(screen->_doneButton->IsInteractable());
        Shoot("player-name.png");
        Tap(run, kDone);  // not interactable: nothing happens
        EXPECT_EQ(Screen(), screen);

        // Typed before the field is tapped: nowhere to go.
        Type("Ada");
        EXPECT_EQ(screen->_nameInputField->GetText(), "");
        ASSERT_TRUE(Tap(run, kField));
        EXPECT_TRUE(screen->_nameInputField->IsFocused());
        Type("A");
        EXPECT_TRUE(screen->_doneButton->IsInteractable());
        engine::ui::EventSystem::Current().EditKeyPressed(engine::ui::EditKey::Backspace);
        EXPECT_FALSE(screen->_doneButton->IsInteractable());
        Type("  Ada <Lovelace>");
        run.RunFrames(20);
        Shoot("player-name-typed.png");
        ASSERT_TRUE(Tap(run, kDone));
        run.RunFrames(30);
        EXPECT_EQ(Screen(), nullptr);
        // Saved as plain text, trimmed; the texts call the player by it.
        EXPECT_EQ(IdleSave()->PlayerName(), "Ada Lovelace");
        EXPECT_EQ(NameConstant(), "Ada Lovelace");
        ASSERT_TRUE(run.RunUntil([&] { return SavedName(run.SaveFile()) == "Ada Lovelace"; }, 600));
    }
    {
        AutoPlayRun run(dir);
        ASSERT_TRUE(run.StartAfter([] {}, AutoPlayMode::Idle));
        ASSERT_TRUE(run.RunUntil([] { return AutoPlayRun::IsSettledOnTheMap(); }, 3000));
        run.Player()->SetEnabled(false);
        run.RunFrames(120);
        EXPECT_EQ(Screen(), nullptr);
        EXPECT_EQ(IdleSave()->PlayerName(), "Ada Lovelace");
        EXPECT_EQ(SavedName(run.SaveFile()), "Ada Lovelace");
        EXPECT_EQ(NameConstant(), "Ada Lovelace");
        // Asked again (the hub's own call): the name is offered, and deleting it all disables done.
        auto* hub = run.Engine().Scenes().ActiveScene().Find(Voredude::UI::UIManager::ObjectName);
        ASSERT_NE(hub, nullptr);
        hub->GetComponent<Voredude::UI::UIManager>()->NamePlayer();
        ASSERT_TRUE(run.RunUntil([] { return IsActive(); }, 300));
        run.RunFrames(60);
        auto* screen = Screen();
        EXPECT_EQ(screen->_nameInputField->GetText(), "Ada Lovelace");
        EXPECT_FALSE(screen->_nameHolderLabelText->GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(screen->_doneButton->IsInteractable());
        ASSERT_TRUE(Tap(run, kField));
        for (int i = 0; i < 12; ++i)
            engine::ui::EventSystem::Current().EditKeyPressed(engine::ui::EditKey::Backspace);
        EXPECT_FALSE(screen->_doneButton->IsInteractable());
        EXPECT_TRUE(screen->_nameHolderLabelText->GetGameObject().ActiveInHierarchy());
    }
    fs::remove_all(dir);
}

TEST(PlayerNamePlay, TheTestPlayerTypesANameAndGoesOn) {
    AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(ThreeLevelsOfTheFirstShop, AutoPlayMode::Idle));
    ASSERT_TRUE(run.RunUntil([] { return Screen() != nullptr; }, 3000));
    ASSERT_TRUE(run.RunUntil([&] { return run.Log().Contains("Taps " + std::string(kDone)); }, 1200));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps " + std::string(kField)));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Types the name Robin"));
    run.RunFrames(30);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(IdleSave()->PlayerName(), "Robin");
    // The map goes on: the fourth level begins.
    EXPECT_TRUE(run.RunIntoTheFirstLevel(3000));
}
