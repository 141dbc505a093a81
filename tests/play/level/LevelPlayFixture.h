#pragma once
// Whole levels played headless in the first pet shop's scene, built from its bundle by the real
// scene builder: a level begins from its record, the real managers run it, and the player's
// input is real taps (a press of the mouse at a screen point, fed to the interface's pointer and
// to the input system, as the window does; world taps are picked through the selector).
//
// `LevelPlayWithInterface` adds what the running game has around a level: the screen service
// with the level's screens (HUD, intro, pause, second-chance offer), the confirmation dialog
// that answers the offer's question, and a save holding a wallet and the boosters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "core/input/InputService.h"
#include "core/input/VoredudeInputProcessors.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInjector.h"
#include "game/level/scene/ShippedLevelContent.h"
#include "idle/ModularMechanicService.h"
#include "level/content/ShopContent.h"
#include "level/controller/GameplaySystem.h"
#include "level/pets/PetBreedProvider.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/objectives/DefeatConditions.h"
#include "level/rules/objectives/LevelRules.h"
#include "level/rules/pets/services/ServiceTypeProvider.h"
#include "level/rules/pets/states/PetStateFactory.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/workers/WorkerTypes.h"
#include "level/workstations/WorkstationDataSet.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "ui/framework/screens/BuyCurrencyScreen.h"
#include "ui/framework/screens/FrameworkScreenScenes.h"
#include "ui/framework/screens/UISystem.h"
#include "ui/idle/PlainConfirmationDialog.h"
#include "ui/level/screens/LevelScreenScenes.h"

namespace levelplay {

using namespace Voredude;
using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Events;
using Scene::LevelSceneBuilder;
namespace AppUI = Voredude::UI;
namespace LevelUI = Voredude::Gameplay::UI;
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
using ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider;

constexpr const char* kShop = "pet_shop_001";
// The game time of one frame.
constexpr float kFrameSeconds = 1.0f / 30;

struct Outcome {
    std::string what;
    PlayerGameplayStats stats;
};

// A save with a wallet (what the second-chance price is paid from) and the boosters (what the
// HUD's booster buttons show), as a new save has them.
class WalletSave : public SaveService::ISaveService {
public:
    WalletSave() {
        std::vector<std::unique_ptr<SaveService::SaveDataModule>> modules;
        auto wallet = std::make_unique<Currencies::CurrencySaveData>();
        currencies = wallet.get();
        modules.push_back(std::move(wallet));
        auto held = Boosters::Save::BoosterDataSerializer().Deserialize({});
        boosters = held.get();
        modules.push_back(std::move(held));
        save = std::make_shared<SaveService::SaveData>(std::move(modules));
    }
    SaveService::SaveData* SaveData() const override { return save.get(); }
    engine::Task<> SetupAsync() override { co_return; }
    engine::Task<SaveService::SaveDataPtr> DownloadRemoteSaveAsync() override { co_return nullptr; }
    engine::Task<SaveService::SaveConflictInfo> TryAutoResolveSaveConflict() override {
        co_return SaveService::SaveConflictInfo::CreateConflict(save, nullptr);
    }
    void ApplyConflictResolve(SaveService::SaveConflictInfo) override {}
    void Save() override {}
    void Upload() override {}
    SaveService::SaveDataPtr save;
    Currencies::CurrencySaveData* currencies = nullptr;
    Boosters::Save::BoosterSaveData* boosters = nullptr;
};

class LevelPlay : public ::testing::Test {
protected:
    static engine::EngineConfig TenthSecondFrames() {
        engine::EngineConfig config;
        config.fixedDeltaTime = kFrameSeconds;
        return config;
    }

    void SetUp() override {
        Input::VoredudeInputProcessors::RegisterCustomProcessors();
        level_scene_test::LoadShippedLevelContent();
        // The shop's mechanics as a fresh save has them, as the game sets them before a level.
        {
            Idle::ModularMechanicService switches;
            auto setup = switches.Setup();
        }
        engine::ui::EventSystem::Current().Reset();
        ServiceLocator::GameServices::RegisterService<IEventManager>(&bus_);
        input_ = std::make_unique<Input::InputService>();
        ServiceLocator::GameServices::RegisterService<Input::IInputService>(input_.get());
        if (withInterface_) SetUpInterface();
        bus_.AddEventListener<LevelWonEvent>(this, &LevelPlay::Won);
        bus_.AddEventListener<LevelDefeatEvent>(this, &LevelPlay::Defeat);
        bus_.AddEventListener<GoalNotReachedEvent>(this, &LevelPlay::NotReached);
        level_ = LevelSceneBuilder::Build(kShop, engine_.Scenes().ActiveScene());
        engine_.RunFrames(2);
    }
    void TearDown() override {
        if (level_) level_->TearDown();
        engine_.RunFrames(1);
        bus_.RemoveEventListener<LevelWonEvent>(this, &LevelPlay::Won);
        bus_.RemoveEventListener<LevelDefeatEvent>(this, &LevelPlay::Defeat);
        bus_.RemoveEventListener<GoalNotReachedEvent>(this, &LevelPlay::NotReached);
        if (withInterface_) {
            ServiceLocator::GameServices::DeregisterService<AppUI::IUIService>();
            ServiceLocator::GameServices::DeregisterService<SaveService::ISaveService>();
        }
        ServiceLocator::GameServices::DeregisterService<Input::IInputService>();
        ServiceLocator::GameServices::DeregisterService<IEventManager>();
        engine::ui::EventSystem::Current().Reset();
        level_scene_test::UnloadShippedLevelContent();
    }

    void SetUpInterface() {
        AppUI::Screens::FrameworkScreenScenes::Register();
        AppUI::Screens::PurchaseScreenScenes::Register();
        LevelUI::LevelScreenScenes::Register();
        auto* object = engine::GameObject::Create("Interface", engine_.Scenes().ActiveScene());
        ui_ = object->AddComponent<AppUI::UISystem>();
        ServiceLocator::GameServices::RegisterService<AppUI::IUIService>(ui_);
        ServiceLocator::GameServices::RegisterService<SaveService::ISaveService>(&save_);
        object->AddComponent<AppUI::PlainConfirmationDialog>();
    }

    void Won(LevelWonEvent* e) { outcomes_.push_back({"won", e->Stats()}); }
    void Defeat(LevelDefeatEvent* e) {
        outcomes_.push_back(
            {"defeat:" + (e->DefeatCondition() ? e->DefeatCondition()->TypeName() : std::string("?")),
             e->Stats()});
    }
    void NotReached(GoalNotReachedEvent* e) {
        outcomes_.push_back({e->LoseByGiveUp() ? "given up" : "missed", e->Stats()});
    }

    // Begins a level of the shop from a record in the shop's level format, with the pre-game
    // boosters chosen for it.
    bool Begin(const std::string& record, std::vector<Boosters::PreGameBooster*> boosters = {}) {
        auto content = Content::PetShopContent::WithCatalogues();
        Goals::InstallLevelRules(content);
        auto level =
            std::make_shared<Levels::LevelState>(0, Levels::LevelRecordReader::ReadRecord(record), content);
        bus_.DispatchEvent(LevelBeginEvent(kShop, std::move(level), 0, nullptr, std::move(boosters)));
        engine_.RunUntil([&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Running; },
                         300);
        return level_->System()->Phase() == GameplaySystem::LevelPhase::Running;
    }

    // A press and a release of the mouse at a screen point.
    void TapAt(engine::Vector2 screen) {
        engine::ui::EventSystem::Current().PointerDown(screen);
        inject_.MousePress(screen);
        engine_.RunFrames(1);
        engine::ui::EventSystem::Current().PointerUp(screen);
        inject_.MouseRelease(screen);
        engine_.RunFrames(1);
    }

    // Taps the middle of a button of an open screen, by its path in the screen's scene; false
    // when it is missing, inactive or covered there (a tap would not reach it).
    bool TapButton(const std::string& sceneName, const std::string& path) {
        engine::Scene* scene = engine_.Scenes().GetSceneByName(sceneName);
        engine::GameObject* node = scene ? scene->Find(path) : nullptr;
        if (!node || !node->ActiveInHierarchy() || !engine::ui::PointerInjector::IsReachable(*node))
            return false;
        TapAt(engine::ui::PointerInjector::CenterOf(*node));
        return true;
    }

    // Runs the level until an outcome arrives, within the given game time.
    bool RunUntilOutcome(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrameSeconds) && outcomes_.empty(); ++frame)
            engine_.RunFrames(1);
        return !outcomes_.empty();
    }

    engine::Engine engine_{TenthSecondFrames()};
    engine::input::InputSystem inputSystem_{&engine_};
    engine::input::InputInjector inject_;
    KVEventManager bus_;
    std::unique_ptr<Input::InputService> input_;
    std::unique_ptr<Scene::LevelScene> level_;
    std::vector<Outcome> outcomes_;
    bool withInterface_ = false;
    AppUI::UISystem* ui_ = nullptr;
    WalletSave save_;
};

class LevelPlayWithInterface : public LevelPlay {
protected:
    LevelPlayWithInterface() { withInterface_ = true; }
};

}  // namespace levelplay
