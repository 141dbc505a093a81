/*
 * Connects the JSON form of a switch to the stations that ask for it. Static initialisation
 * registers a parser for the asset type, and the loader later fetches such an asset by bundle and
 * asset name. FeatureSwitch::Mechanic runs that loader at most once per SetReference and keeps the
 * result.
 */
#include "level/stations/FeatureSwitches.h"

#include <nlohmann/json.hpp>

#include "content/BundleResources.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/Log.h"

namespace Voredude::Gameplay::Stations {

std::shared_ptr<ModularMechanicAsset> ModularMechanicAsset::FromJson(const nlohmann::json& data) {
    return std::make_shared<ModularMechanicAsset>(ModularMechanic::FromJson(data));
}

void ModularMechanicAsset::RegisterAssetType() {
    engine::RegisterJsonAssetType<ModularMechanicAsset>(
        "ModularMechanic", [](const nlohmann::json& j) { return ModularMechanicAsset::FromJson(j); });
}

namespace {
// The bool exists for its initialiser: the comma expression runs the registration during static
// initialisation, then yields true.
const bool registered = (ModularMechanicAsset::RegisterAssetType(), true);
}  // namespace

ModularMechanicReference::Loader ModularMechanicAsset::Loader() {
    return [](const std::string& bundleName, const std::string& assetName) -> ModularMechanic* {
        using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
        try {
            auto asset = BundleResources::LoadAsset<ModularMechanicAsset>(bundleName, assetName);
            // The asset keeps ownership; the caller gets a bare pointer that is valid only while
            // the asset lives.
            if (asset) return asset->Mechanic();
        } catch (const std::exception& e) {
            engine::Log::Error("Couldn't load the feature switch '" + assetName + "' of bundle '" +
                               bundleName + "': " + e.what());
            return nullptr;
        }
        engine::Log::Error("No feature switch '" + assetName + "' in bundle '" + bundleName + "'");
        return nullptr;
    };
}

ModularMechanic* FeatureSwitch::Mechanic() const {
    if (!_loaded) {
        // Set before the load, so a failure is remembered as null and not tried or logged again
        // until SetReference clears the flag.
        _loaded = true;
        if (!_reference.AssetName.empty()) _mechanic = _reference.Load(ModularMechanicAsset::Loader());
    }
    return _mechanic;
}

}  // namespace Voredude::Gameplay::Stations
