/*
 * Turns map features on or off by comparing the number of levels completed in a feature's pet shop
 * with a threshold. Setup takes the remote thresholds, loads the switch assets and runs a first
 * validation; the level-end transition event runs it again, so progress just won can open a
 * feature. The on/off state lives in the assets themselves, and the lookups by key read or change
 * it there, so they find nothing before Setup has loaded the list.
 */
#include "idle/ModularMechanicService.h"

#include "content/BundleResources.h"
#include "content/IRemoteConfigService.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/ModularMechanic.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "level/rules/events/LevelEvents.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Idle {

using ServiceLocator::GameServices;

namespace {

constexpr const char* kNotFound = "Can't find corresponding item, make sure the mechanicKey is correct";

}  // namespace

// The bus was given a raw pointer to this object, so the listener has to go before the object
// does.
ModularMechanicService::~ModularMechanicService() {
    if (!_listening) return;
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->RemoveEventListener<Gameplay::Events::LevelEndTransitionFinishedEvent>(
            this, &ModularMechanicService::HandleLevelEndTransitionFinished);
}

engine::Task<> ModularMechanicService::Setup() {
    // The flag keeps a repeated Setup from registering twice; without a bus it stays false, so a
    // later Setup can still register.
    if (auto* bus = GameServices::GetService<IEventManager>(); bus && !_listening) {
        _listening = true;
        bus->AddEventListener<Gameplay::Events::LevelEndTransitionFinishedEvent>(
            this, &ModularMechanicService::HandleLevelEndTransitionFinished);
    }
    if (auto* remote = GameServices::GetService<RemoteConfig::IRemoteConfigService>()) {
        if (auto list = remote->GetValue<std::vector<RemoteConfig::ModularMechanicRemoteData>>(RemoteKey))
            _modularMechanicsRemoteData = std::move(*list);
    }
    ModularMechanic::RegisterAssetType();
    try {
        _modularMechanicData =
            ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<ModularMechanic>(
                ModularMechanicBundleKey);
    } catch (const std::exception& e) {
        // The features they guard stay off rather than the start stopping.
        engine::Log::Error(std::string("[ModularMechanicService] The feature switches of bundle '") +
                           ModularMechanicBundleKey + "' could not be loaded: " + e.what());
    }
    // Also runs after a failed load: on a first Setup the list is then empty and the pass does
    // nothing.
    ValidateEachMechanicState();
    return engine::CompletedTask();
}

void ModularMechanicService::HandleLevelEndTransitionFinished(
    Gameplay::Events::LevelEndTransitionFinishedEvent*) {
    ValidateEachMechanicState();
}

// A remote entry overrides the asset's own threshold, and the first entry with a matching key
// wins. With 5 in the asset and 8 from remote, 6 completed levels leave the feature off.
int ModularMechanicService::ThresholdOf(const ModularMechanic& mechanic) const {
    for (const auto& entry : _modularMechanicsRemoteData)
        if (entry.Id == mechanic.MechanicKey()) return entry.EnableAfterLevel;
    return mechanic.EnableAfterLevel();
}

void ModularMechanicService::ValidateEachMechanicState() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    for (const auto& mechanic : _modularMechanicData) {
        if (!mechanic) continue;
        // Without save data the count is 0, so only thresholds of 0 or below switch on.
        const int completed = shops ? shops->GetData(mechanic->PetShopKey()).LevelsCompleted : 0;
        mechanic->SetIsEnabled(completed >= ThresholdOf(*mechanic));
    }
}

ModularMechanic* ModularMechanicService::Find(const std::string& mechanicKey) const {
    for (const auto& mechanic : _modularMechanicData)
        if (mechanic && mechanic->MechanicKey() == mechanicKey) return mechanic.get();
    return nullptr;
}

// On a miss the out parameter is overwritten with null. The pointer handed out is still owned by
// this service's list.
bool ModularMechanicService::TryGetMechanicData(const std::string& mechanicKey,
                                                ModularMechanic*& mechanic) const {
    mechanic = Find(mechanicKey);
    if (!mechanic) engine::Log::Error(kNotFound);
    return mechanic != nullptr;
}

// The forced state holds only until the next validation, which recomputes it from the level count.
void ModularMechanicService::ToggleMechanic(const std::string& mechanicKey, bool state) {
    auto* mechanic = Find(mechanicKey);
    if (!mechanic) {
        engine::Log::Error(kNotFound);
        return;
    }
    mechanic->SetIsEnabled(state);
}

// An unknown key reads as off, just like a disabled mechanic; only the log tells them apart.
bool ModularMechanicService::GetMechanicState(const std::string& mechanicKey) const {
    auto* mechanic = Find(mechanicKey);
    if (!mechanic) {
        engine::Log::Error(kNotFound);
        return false;
    }
    return mechanic->IsEnabled();
}

}  // namespace Voredude::Idle
