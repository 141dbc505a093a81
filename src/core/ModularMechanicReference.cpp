/*
 * Resolves a bundle name and an asset name to the loaded switch, registering the asset type before
 * the loader is asked for it.
 */
#include "core/ModularMechanicReference.h"

#include "content/BundleResources.h"

namespace Voredude {

ModularMechanic* ModularMechanicReference::Load() const {
    ModularMechanic::RegisterAssetType();
    auto asset = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAsset<ModularMechanic>(BundleName,
                                                                                                   AssetName);
    return asset.get();
}

}  // namespace Voredude
