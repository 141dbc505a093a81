#pragma once
// A station's feature switch, loaded through the bundle loader: every holder of a reference gets
// the one loaded switch object, so all see the same flag.
#include "core/ModularMechanic.h"
#include "core/ModularMechanicReference.h"

namespace Voredude::Gameplay::Stations {

// The bundle that holds the game's feature switches (asset type "ModularMechanic").
constexpr const char* FeatureSwitchBundle = "modular-mechanic";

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
