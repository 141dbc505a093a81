#pragma once
// The economy as the game runs it, without the rest of the game: an engine with a fake clock,
// the event bus, a save holding the economy's modules (wallet, boosters, running timed bonuses,
// pending gifts) registered as the save service, and the timed-bonus system of the shipped
// "boosters" bundle. Everything is registered in GameServices for the world's life.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "economy/EconomyAssetTypes.h"
#include "economy/admilestones/AdMilestonesSaveData.h"
#include "economy/ads/AdvertisementSaveData.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/dailybonus/DailyLoginSaveData.h"
#include "economy/iap/StorePurchaseSaveData.h"
#include "economy/rewards/RewardSaveData.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "economy/timedbonus/TimedBonusSaveData.h"
#include "economy/timedbonus/TimedBonusSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/StoreBilling.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace economy_test {

using namespace Voredude;

inline const engine::DateTime kStart(2024, 5, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc);

class EconomySave final : public SaveService::ISaveService {
public:
    EconomySave() {
        std::vector<std::unique_ptr<SaveService::SaveDataModule>> modules;
        modules.push_back(std::make_unique<Currencies::CurrencySaveData>());
        modules.push_back(Boosters::Save::BoosterDataSerializer().Deserialize({}));
        modules.push_back(std::make_unique<TimedBonus::Save::TimedBonusSaveData>());
        modules.push_back(std::make_unique<SaveService::RewardSaveData>());
        modules.push_back(std::make_unique<Advertisement::AdvertisementSaveData>());
        modules.push_back(std::make_unique<Idle::DailyLoginBonus::DailyLoginSaveData>());
        modules.push_back(std::make_unique<Idle::Save::AdMilestonesSaveData>());
        modules.push_back(std::make_unique<Economy::IAP::StorePurchaseSaveData>());
        save = std::make_shared<SaveService::SaveData>(std::move(modules));
        counting = save->OnChanged.Connect(
            [this](SaveService::SaveData&, SaveService::SaveDataModule& m) { ++changes[typeid(m)]; });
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

    template <typename T>
    T* Get() const {
        return save->GetData<T>();
    }
    // How often each module reported a change (each is one write of its table).
    template <typename T>
    int Changes() const {
        auto it = changes.find(typeid(T));
        return it == changes.end() ? 0 : it->second;
    }

    SaveService::SaveDataPtr save;
    std::map<std::type_index, int> changes;
    engine::ScopedConnection counting;
};

// A fresh data folder for a test's life, removed after: what the game writes there (the store
// stand-in's purchase record) never reaches the data folder of the user running the tests.
class ScopedDataFolder {
public:
    ScopedDataFolder() : path_(persistence_test::MakeTempFolder("petshop-economy")) {
        engine::Folders::SetPersistentDataPath(path_);
    }
    ~ScopedDataFolder() {
        engine::sdk::StoreBilling::Instance().Reset();  // nor does it keep writing into the folder
        engine::Folders::SetPersistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class EconomyWorld {
public:
    explicit EconomyWorld(uint64_t seed = 7) : clockOverride(clock) {
        engine::Random::Default().Seed(seed);
        ServiceLocator::GameServices::RegisterService<IEventManager>(&bus);
        ServiceLocator::GameServices::RegisterService<SaveService::ISaveService>(&save);
        timedBonuses = TimedBonus::TimedBonusSystem::Create(engine.Scenes().ActiveScene());
        engine.RunFrames(1);  // the system starts and registers itself
    }
    ~EconomyWorld() {
        // The bonuses are shared designer assets: none stays running for the next test.
        for (const auto& bonus : timedBonuses->BonusDatas()) {
            if (bonus->IsActive()) bonus->DeactivateBonus();
        }
        engine::GameObject::Destroy(&timedBonuses->GetGameObject());
        engine.RunFrames(1);
        ServiceLocator::GameServices::DeregisterService<SaveService::ISaveService>();
        ServiceLocator::GameServices::DeregisterService<IEventManager>();
    }

    Boosters::Booster* Booster(const std::string& id) {
        return save.Get<Boosters::Save::BoosterSaveData>()->GetBooster(id);
    }
    int Coins() const {
        return save.Get<Currencies::CurrencySaveData>()->GetAmount(
            Currencies::CurrencyProvider::Find("coins"));
    }
    int Gems() const {
        return save.Get<Currencies::CurrencySaveData>()->GetAmount(
            Currencies::CurrencyProvider::Find("gems"));
    }

    engine::FakeClock clock{kStart};
    engine::ScopedClockOverride clockOverride;
    engine::Engine engine;
    KVEventManager bus;
    EconomySave save;
    TimedBonus::TimedBonusSystem* timedBonuses = nullptr;
};

}  // namespace economy_test
