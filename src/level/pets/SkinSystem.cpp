/*
 * Ties pet appearances to the scene's life cycle, the save and the event manager. Awake publishes
 * the service, Start builds the manager and caches raw pointers into the save data, and OnDestroy
 * withdraws both the service and the listener. The event handler, GetNewAppearances and
 * ClaimNewAppearance then work on those cached pointers and do nothing when the one they depend on
 * is null.
 */
#include "level/pets/SkinSystem.h"

#include <nlohmann/json.hpp>

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "level/rules/pets/appearances/PetAppearanceManager.h"
#include "level/rules/pets/appearances/PetAppearancesSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Gameplay::Pets {

using ServiceLocator::GameServices;

// Unlike a service, a key asset has no default: at() throws when "key" is missing.
std::shared_ptr<PetShopKeyAsset> PetShopKeyAsset::FromJson(const nlohmann::json& data) {
    return std::make_shared<PetShopKeyAsset>(data.at("key").get<std::string>());
}

void SkinSystem::RegisterAssetTypes() {
    engine::RegisterJsonAssetType<PetShopKeyAsset>(
        "PetShopKey", [](const nlohmann::json& j) { return PetShopKeyAsset::FromJson(j); });
}

SkinSystem::SkinSystem() = default;

SkinSystem::~SkinSystem() {
    StopListening();
}

// The service can be found from here on, yet the manager exists only after Start; until then
// GetPetAppearanceFactory returns null and GetNewAppearances an empty list.
void SkinSystem::Awake() {
    _registration.Register(this);
}

void SkinSystem::Start() {
    _petAppearanceManager = std::make_unique<PetAppearanceManager>();
    RegisterAssetTypes();
    std::vector<std::string> keys;
    for (const auto& asset :
         ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<PetShopKeyAsset>(BundleKey)) {
        keys.push_back(asset->Key().Key());
    }
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    SaveService::SaveData* data = save != nullptr ? save->SaveData() : nullptr;
    if (data != nullptr) {
        _petShopSaveData = data->GetData<SaveService::PetShopSaveData>();
        _petAppearancesSaveData = data->GetData<PetAppearancesSaveData>();
    }
    if (_petShopSaveData != nullptr) {
        _petAppearanceManager->Setup(keys, *_petShopSaveData);
    } else {
        // Without saved progress the manager is still set up, over blank data that lives only for
        // this block. _petShopSaveData stays null, so finished levels unlock nothing later.
        SaveService::PetShopSaveData empty;
        _petAppearanceManager->Setup(keys, empty);
    }
    if (auto* events = GameServices::GetService<IEventManager>(); events != nullptr && !_listening) {
        events->AddEventListener<Events::LevelEndTransitionFinishedEvent>(
            this, &SkinSystem::HandleLevelEndTransitionFinished);
        _listening = true;
    }
}

void SkinSystem::OnDestroy() {
    // Withdrawn first, so that nobody can look the service up while its manager is being disposed.
    _registration.Reset();
    if (_petAppearanceManager) _petAppearanceManager->Dispose();
    StopListening();
}

// Runs from both OnDestroy and the destructor; the flag makes the second call a no-op.
void SkinSystem::StopListening() {
    if (!_listening) return;
    _listening = false;
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->RemoveEventListener<Events::LevelEndTransitionFinishedEvent>(
            this, &SkinSystem::HandleLevelEndTransitionFinished);
    }
}

void SkinSystem::HandleLevelEndTransitionFinished(Events::LevelEndTransitionFinishedEvent* event) {
    if (event == nullptr || !_petAppearanceManager || _petShopSaveData == nullptr) return;
    const int completed = _petShopSaveData->GetData(event->PetShopKey()).LevelsCompleted;
    _petAppearanceManager->UpdateAppearanceList(event->PetShopKey(), completed);
}

IPetAppearanceFactory* SkinSystem::GetPetAppearanceFactory() {
    return _petAppearanceManager.get();
}

// Returns the unlocked ids not yet claimed: if the manager yields a and b and a is claimed, only b
// comes back. With no appearance save data, every id counts as unclaimed.
std::vector<std::string> SkinSystem::GetNewAppearances(const std::string& petShopKey) {
    std::vector<std::string> fresh;
    if (!_petAppearanceManager || _petShopSaveData == nullptr) return fresh;
    const int completed = _petShopSaveData->GetData(petShopKey).LevelsCompleted;
    for (const std::string& id :
         _petAppearanceManager->GetAppearancesUnlockedAtLevel(petShopKey, completed)) {
        if (_petAppearancesSaveData == nullptr || !_petAppearancesSaveData->GetPetAppearance(id).Claimed) {
            fresh.push_back(id);
        }
    }
    return fresh;
}

void SkinSystem::ClaimNewAppearance(const std::string& petAppearanceId) {
    if (_petAppearancesSaveData != nullptr) _petAppearancesSaveData->UpdateItem(petAppearanceId, true);
}

}  // namespace Voredude::Gameplay::Pets
