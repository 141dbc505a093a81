#pragma once
// Names one feature-switch asset by asset bundle and asset name in designer data.
#include <string>

#include "core/ModularMechanic.h"

namespace Voredude {

struct ModularMechanicReference {
    std::string BundleName;
    std::string AssetName;

    // The referenced asset through the asset-bundle loader (the bundle is loaded when it is
    // not yet): the loaded object itself, never a copy; nullptr when it is missing (logged by
    // the loader). The bundle owns the object for as long as it stays loaded.
    ModularMechanic* Load() const;
};

}  // namespace Voredude
