#pragma once
// The level scene's way to the pet appearances: it creates and sets up the appearance
// manager when it starts (over every pet-shop key of the bundle "pet-shop-shared" and the
// saved pet-shop progress), unlocks what each finished level unlocks, and keeps the claimed
// flags of new appearances in the save.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/PetShopKey.h"
#include "engine/bundles/Asset.h"
#include "engine/scene/Behaviour.h"
#include "level/pets/ISkinService.h"
#include "level/rules/events/LevelEvents.h"

namespace Voredude::SaveService {
class PetShopSaveData;
}

namespace Voredude::Gameplay::Pets {

class PetAppearanceManager;
class PetAppearancesSaveData;

// A pet-shop key as designer data (asset type "PetShopKey", { "key": text }).
class PetShopKeyAsset : public engine::Asset {
public:
    explicit PetShopKeyAsset(std::string key) : _key(std::move(key)) {}
    static std::shared_ptr<PetShopKeyAsset> FromJson(const nlohmann::json& data);
    const PetShopKey& Key() const { return _key; }

private:
    PetShopKey _key;
};

class SkinSystem : public engine::Behaviour, public ISkinService {
public:
    static constexpr const char* BundleKey = "pet-shop-shared";

    SkinSystem();
    ~SkinSystem() override;

    IPetAppearanceFactory* GetPetAppearanceFactory() override;
    std::vector<std::string> GetNewAppearances(const std::string& petShopKey) override;
    void ClaimNewAppearance(const std::string& petAppearanceId) override;

    PetAppearanceManager* Manager() const { return _petAppearanceManager.get(); }
    // Registers the asset type "PetShopKey".
    static void RegisterAssetTypes();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleLevelEndTransitionFinished(Events::LevelEndTransitionFinishedEvent* event);
    void StopListening();

    std::unique_ptr<PetAppearanceManager> _petAppearanceManager;
    SaveService::PetShopSaveData* _petShopSaveData = nullptr;
    PetAppearancesSaveData* _petAppearancesSaveData = nullptr;
    bool _listening = false;
    // Registered as ISkinService from Awake until it is destroyed.
    ServiceLocator::ServiceRegistration<ISkinService> _registration;
};

}  // namespace Voredude::Gameplay::Pets
