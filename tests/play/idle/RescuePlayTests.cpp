// The rescue through the shipped game, headless and seeded: the rescue level's cutscene plays
// after its end screens, the player names the pet on the naming step with real taps and typed
// text, the name is saved as it was typed (cleaned, never read as a pattern) and shown in the
// texts, the pet then lives on the map, hides while a level is played and comes back after it,
// and a restart finds it there with its name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../BootHarness.h"
#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/navigation/ICanMove.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "idle/IdleSystem.h"
#include "idle/rescue/RescuedPet.h"
#include "idle/rescue/RescuedPetManager.h"
#include "idle/rescue/cutscenes/InputView.h"
#include "idle/save/IdleSaveData.h"
#include "narrative/dialogue/DialogueManager.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/EffectView.h"
#include "narrative/dialogue/TextView.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace {

namespace fs = std::filesystem;
namespace Rescue = Voredude::Idle::Rescue;
using autoplay_test::AutoPlayRun;
using ServiceLocator::GameServices;
using Voredude::QA::AutoPlayMode;

constexpr const char* kShop = "pet_shop_001";
constexpr int kFramesPerLevel = 60 * 60 * 6;

// Two levels won (the rescue is the third level's), the tutorials seen.
void BeforeTheRescueLevel() {
    auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
    auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData(kShop);
    shops->SetLevelsCompleted(kShop, 2, 0, false);
    auto* played = save->GetData<Voredude::Dialogues::DialogueSaveData>();
    for (const char* id :
         {"pet_shop_001_first_client", "pet_shop_001_patience", "pet_shop_001_cleaning",
          "pet_shop_001_pregame_booster", "pet_shop_001_booster_tickets", "pet_shop_001_achievements"})
        if (!played->HasPlayedDialogue(id)) played->AddDialogue(id);
}

Voredude::Dialogues::DialogueManager* Sequencer() {
    auto* scene = engine::Engine::Current()->Scenes().GetSceneByName(
        Voredude::Dialogues::DialogueSystem::DialogueSceneName);
    if (!scene) return nullptr;
    for (auto* root : scene->GetRootGameObjects())
        if (auto* sequencer = root->GetComponent<Voredude::Dialogues::DialogueManager>()) return sequencer;
    return nullptr;
}
template <typename V>
V* Current() {
    auto* sequencer = Sequencer();
    auto* view = sequencer ? dynamic_cast<V*>(sequencer->CurrentView()) : nullptr;
    return view && view->IsSetUp() ? view : nullptr;
}
std::string CurrentStep() {
    auto* sequencer = Sequencer();
    auto* data = sequencer ? sequencer->CurrentViewData() : nullptr;
    return data ? data->Name() : std::string();
}

Rescue::RescuedPet* Pet() {
    auto* map = AutoPlayRun::Map();
    return map && map->_rescuedPetManager ? map->_rescuedPetManager->Pet() : nullptr;
}
bool ModelShown(Rescue::RescuedPet* pet) {
    auto* model = pet->GetGameObject().Find("Model");
    return model && model->ActiveSelf();
}

void Tap(AutoPlayRun& run, engine::GameObject& node) {
    const auto point = engine::ui::PointerInjector::CenterOf(node);
    engine::ui::EventSystem::Current().PointerDown(point);
    run.RunFrames(1);
    engine::ui::EventSystem::Current().PointerUp(point);
    run.RunFrames(1);
}

// A picture for PETSHOP_SCENE_IMAGES when set.
void Picture(const char* name) {
    const char* kept = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!kept || !*kept) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((fs::path(kept) / name).string()));
}

std::string Saved(const fs::path& save, const std::string& petShopKey) {
    const auto rows = boot_test::Rows(
        save, "SELECT RescuedPetName FROM PetShopDao WHERE PetShopKey = '" + petShopKey + "'");
    return rows.empty() ? std::string("none") : rows[0].at(0);
}
std::string SavedName(const fs::path& save) {
    return Saved(save, kShop);
}

}  // namespace

TEST(RescuePlay, TheRescueIsPlayedAfterItsLevelThePetIsNamedAndLivesOnTheMapAcrossARestart) {
    const fs::path dir = boot_test::NewDataFolder();
    // Typed as a player might: spaces around it and a pattern in it, which must stay text; the
    // field takes 16 characters (the last space is one too many).
    const std::string typed = " {PlayerName}Tom ";
    const std::string name = "{PlayerName}Tom";
    {
        AutoPlayRun run(dir);
        ASSERT_TRUE(run.StartAfter(BeforeTheRescueLevel, AutoPlayMode::Play));
        ASSERT_TRUE(run.RunIntoTheFirstLevel(3000));
        // Not rescued yet: no pet on the map.
        EXPECT_EQ(Pet(), nullptr);
        // The level is won; after its end screens the rescue plays; its caption over the light
        // picture backdrop is dark, so it can be read.
        ASSERT_TRUE(run.RunUntil([] { return Current<Voredude::Dialogues::EffectView>() != nullptr; },
                                 kFramesPerLevel));
        {
            auto* effect = Current<Voredude::Dialogues::EffectView>();
            ASSERT_NE(effect->_captionText, nullptr);
            EXPECT_TRUE(effect->_captionText->GetGameObject().ActiveInHierarchy());
            EXPECT_EQ(effect->_captionText->GetText(), "You carry the kitten into the warm shop.");
            const auto colour = effect->_captionText->GetColor();
            EXPECT_LT(colour.r + colour.g + colour.b, 1.0f) << "a light caption on the light backdrop";
        }
        // Then up to its naming step.
        ASSERT_TRUE(
            run.RunUntil([] { return Current<Rescue::Cutscenes::InputView>() != nullptr; }, kFramesPerLevel));
        EXPECT_TRUE(run.Log().Contains("[RescueCutscene] Playing 'Rescue001_Rescue' after level index 2"));
        run.Player()->SetEnabled(false);
        run.RunFrames(30);
        auto* view = Current<Rescue::Cutscenes::InputView>();
        ASSERT_NE(view, nullptr);
        auto* field = view->_petNameInputField;
        auto* done = view->_doneButton;
        ASSERT_NE(field, nullptr);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(view->_titleText->GetText(), "Give your new friend a name");
        EXPECT_FALSE(done->IsInteractable()) << "Done waits for a name";
        Picture("rescue-name-step.png");
        // Spaces alone are no name; a tap on the field and typing give one.
        Tap(run, field->GetGameObject());
        ASSERT_TRUE(field->IsFocused());
        engine::ui::EventSystem::Current().TextEntered("   ");
        run.RunFrames(1);
        EXPECT_FALSE(done->IsInteractable());
        engine::ui::EventSystem::Current().EditKeyPressed(engine::ui::EditKey::Backspace);
        engine::ui::EventSystem::Current().EditKeyPressed(engine::ui::EditKey::Backspace);
        engine::ui::EventSystem::Current().EditKeyPressed(engine::ui::EditKey::Backspace);
        engine::ui::EventSystem::Current().TextEntered(typed);
        run.RunFrames(2);
        EXPECT_TRUE(done->IsInteractable());
        Picture("rescue-name-typed.png");
        Tap(run, done->GetGameObject());
        // Stored as typed, cleaned, and the dialogue goes on to the welcome.
        ASSERT_TRUE(run.RunUntil([] { return CurrentStep() == "Welcome"; }, 600));
        ASSERT_TRUE(run.RunUntil(
            [] {
                auto* text = Current<Voredude::Dialogues::TextView>();
                return text && text->IsContentShown();
            },
            600));
        run.RunFrames(30);
        auto* welcome = Current<Voredude::Dialogues::TextView>();
        ASSERT_NE(welcome, nullptr);
        const std::string sentence = welcome->TextBox()->SentenceText()->GetText();
        EXPECT_NE(sentence.find("Welcome to the family, " + name + "!"), std::string::npos) << sentence;
        Picture("rescue-welcome.png");
        // The naming step's listeners left with it: a late answer moves nothing on.
        GameServices::GetService<Voredude::IEventManager>()->DispatchEvent(
            Voredude::Dialogues::RescuedPetNameRegisteredEvent());
        run.RunFrames(2);
        EXPECT_EQ(CurrentStep(), "Welcome");
        run.RunUntil([&] { return SavedName(run.SaveFile()) == name; }, 300);
        EXPECT_EQ(SavedName(run.SaveFile()), name);

        // The cutscene's end brings the pet; it wanders the shop.
        run.Player()->SetEnabled(true);
        ASSERT_TRUE(run.RunUntil([] { return Pet() != nullptr && AutoPlayRun::IsSettledOnTheMap(); }, 3000));
        run.Player()->SetEnabled(false);
        auto* pet = Pet();
        EXPECT_TRUE(ModelShown(pet));
        const auto from = pet->GetGameObject().Position();
        bool moved = false, rested = false;
        for (int i = 0; i < 60 * 20 && !(moved && rested); ++i) {
            run.RunFrames(1);
            moved = moved || std::abs(pet->GetGameObject().Position().x - from.x) > 0.5f;
            rested = rested || pet->State() == pet->GetState<Rescue::States::Idling>();
        }
        EXPECT_TRUE(moved);
        EXPECT_TRUE(rested);
        // On the pavement by the door it shows in front of the shop's front.
        if (std::getenv("PETSHOP_SCENE_IMAGES"))
            run.RunUntil(
                [&] { return pet->GetGameObject().Position().x < -1.5f && !pet->Movement()->HasPath(); },
                60 * 120);
        Picture("rescued-pet-map.png");

        // A level begins: it runs half as fast again to its hiding place and hides there...
        run.Player()->SetEnabled(true);
        const int begun = run.Levels().Begun();
        ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Begun() > begun; }, 6000));
        EXPECT_EQ(pet->State(), pet->GetState<Rescue::States::RunningToHide>());
        EXPECT_FLOAT_EQ(pet->Movement()->Speed().Multiplier(), 1.5f);
        ASSERT_TRUE(run.RunUntil([&] { return pet->IsHidden(); }, 60 * 30));
        EXPECT_EQ(pet->State(), pet->GetState<Rescue::States::Waiting>());
        EXPECT_FALSE(ModelShown(pet));
        EXPECT_FLOAT_EQ(pet->Movement()->Speed().Multiplier(), 1.0f);
        // ...and comes back once the level's end screens are done.
        ASSERT_TRUE(run.RunUntil([] { return !AutoPlayRun::IsPlaying(); }, kFramesPerLevel));
        EXPECT_FALSE(pet->IsHidden());
        EXPECT_TRUE(ModelShown(pet));
        EXPECT_NE(pet->State(), pet->GetState<Rescue::States::Waiting>());
    }
    // The next start finds the pet on the map with its name in the texts.
    AutoPlayRun run(dir);
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunUntil([] { return Pet() != nullptr; }, 3000));
    auto* localization = GameServices::GetService<Voredude::Localization::ILocalizationService>();
    ASSERT_NE(localization, nullptr);
    EXPECT_EQ(localization->GetLocalizedString("RescueCutscenes", "home_settled"),
              name + " has made the shop a home. The clients love it!");
}

// The second shop's story through the test player: its rescue level won, the rescue cutscene
// plays, the test player names the puppy on the naming step, the name is kept for that shop only
// and the puppy is on the map.
TEST(RescuePlay, TheSecondShopsRescueIsNamedByTheTestPlayerAndKeptForThatShop) {
    AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(autoplay_test::InTheSecondShop(3), AutoPlayMode::Play));
    ASSERT_TRUE(run.RunIntoTheFirstLevel(6000));
    EXPECT_EQ(run.Levels().PetShopKey(), "pet_shop_002");
    EXPECT_EQ(Pet(), nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, kFramesPerLevel));
    ASSERT_TRUE(run.RunUntil([] { return Pet() != nullptr; }, 60 * 60));
    EXPECT_TRUE(run.Log().Contains("[RescueCutscene] Playing 'Rescue002_Rescue' after level index 3"));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps the name field (Name)"));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps Done (Name)"));
    run.RunUntil([&] { return Saved(run.SaveFile(), "pet_shop_002") != "PetName"; }, 300);
    const std::string name = Saved(run.SaveFile(), "pet_shop_002");
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Types the name " + name)) << name;
    EXPECT_EQ(Saved(run.SaveFile(), kShop), "PetName");
    auto* localization = GameServices::GetService<Voredude::Localization::ILocalizationService>();
    EXPECT_EQ(localization->GetLocalizedString("RescueCutscenes", "puppy_home"),
              name + " greets every client at the door. This shop feels like home now!");
}
