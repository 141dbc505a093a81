#pragma once
// Names one feature-switch asset by asset bundle and asset name in designer data.
#include <functional>
#include <string>

#include "core/ModularMechanic.h"

namespace Voredude {

struct ModularMechanicReference {
    // Finds a loaded asset by bundle name and asset name; nullptr when there is none. The
    // asset-bundle loader provides it; it hands out the loaded object itself, never a copy.
    using Loader =
        std::function<ModularMechanic*(const std::string& bundleName, const std::string& assetName)>;

    std::string BundleName;
    std::string AssetName;

    // The referenced asset, or nullptr when it is missing (or no loader is given).
    ModularMechanic* Load(const Loader& loader) const {
        return loader ? loader(BundleName, AssetName) : nullptr;
    }
};

}  // namespace Voredude
