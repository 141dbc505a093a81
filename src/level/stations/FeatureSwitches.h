#pragma once
// The feature switches as assets of the bundle loader: the asset type "ModularMechanic" reads
// one switch, and the loader hands out the one loaded switch object for a reference, so that
// every holder sees the same flag.
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "core/ModularMechanic.h"
#include "core/ModularMechanicReference.h"
#include "engine/bundles/Asset.h"

namespace Voredude::Gameplay::Stations {

class ModularMechanicAsset : public engine::Asset {
public:
    static constexpr const char* BundleName = "modular-mechanic";

    explicit ModularMechanicAsset(std::unique_ptr<ModularMechanic> mechanic)
        : _mechanic(std::move(mechanic)) {}
    static std::shared_ptr<ModularMechanicAsset> FromJson(const nlohmann::json& data);
    ModularMechanic* Mechanic() const { return _mechanic.get(); }

    // Registers "ModularMechanic" with the bundle loader (done once when this library is linked).
    static void RegisterAssetType();
    // Loads through the game's bundle resources; nullptr for a missing bundle or asset.
    static ModularMechanicReference::Loader Loader();

private:
    std::unique_ptr<ModularMechanic> _mechanic;
};

// A station's feature switch: named by a designer reference and loaded on first use, or given
// directly. A missing switch keeps the feature off.
class FeatureSwitch {
public:
    void SetReference(ModularMechanicReference reference) {
        _reference = std::move(reference);
        _mechanic = nullptr;
        _loaded = false;
    }
    void Set(ModularMechanic* mechanic) {
        _mechanic = mechanic;
        _loaded = true;
    }
    ModularMechanic* Mechanic() const;
    bool IsEnabled() const {
        const ModularMechanic* mechanic = Mechanic();
        return mechanic != nullptr && mechanic->IsEnabled();
    }

private:
    ModularMechanicReference _reference;
    mutable ModularMechanic* _mechanic = nullptr;
    mutable bool _loaded = false;
};

}  // namespace Voredude::Gameplay::Stations
