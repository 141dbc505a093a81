/*
 * Sets the feature switches of one bundle from the saved level progress and answers lookups by
 * key. Evaluate writes the enabled flag on the loaded assets and IsFeatureEnabled reads it back,
 * so Evaluate has to run first for the answers to follow the save.
 */
#include "ui/launcher/PlainFeatureSwitches.h"

#include <exception>

#include "content/BundleResources.h"
#include "core/ModularMechanic.h"
#include "engine/core/Log.h"
#include "level/stations/FeatureSwitches.h"
#include "persistence/save/PetShopSaveData.h"

namespace Voredude::UI::Launcher {

int PlainFeatureSwitches::Evaluate(SaveService::PetShopSaveData& petShops) {
    // Both methods register the type before loading, so neither relies on the other having run.
    ModularMechanic::RegisterAssetType();
    std::vector<std::shared_ptr<ModularMechanic>> switches;
    try {
        switches = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<ModularMechanic>(
            Gameplay::Stations::FeatureSwitchBundle);
    } catch (const std::exception& e) {
        engine::Log::Error(
            std::string("[PlainFeatureSwitches] Couldn't load the feature switches of bundle '") +
            Gameplay::Stations::FeatureSwitchBundle + "': " + e.what());
        return 0;
    }
    for (const auto& mechanic : switches) {
        const int completed = petShops.GetData(mechanic->PetShopKey()).LevelsCompleted;
        // The threshold is inclusive: with a value of 3, three completed levels turn the switch on
        // and two turn it off.
        mechanic->SetIsEnabled(completed >= mechanic->EnableAfterLevel());
    }
    return static_cast<int>(switches.size());
}

bool PlainFeatureSwitches::IsFeatureEnabled(const std::string& key) const {
    ModularMechanic::RegisterAssetType();
    try {
        // One enabled switch with the key is enough, even if another with the same key is off. An
        // unknown key or a failed load gives false.
        for (const auto& mechanic :
             ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<ModularMechanic>(
                 Gameplay::Stations::FeatureSwitchBundle))
            if (mechanic && mechanic->MechanicKey() == key && mechanic->IsEnabled()) return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[PlainFeatureSwitches] Couldn't look up the feature switch '") + key +
                           "': " + e.what());
    }
    return false;
}

}  // namespace Voredude::UI::Launcher
