#pragma once
// What a level scene of a shipped pet shop needs before it is built: the data folder's bundles,
// the asset and type registrations, and breed and service providers that start empty. Undone
// by UnloadShippedLevelContent, so the next test finds nothing of it.
#include <memory>

#include "BuildPaths.h"
#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Folders.h"
#include "engine/core/TypeRegistry.h"
#include "level/pets/PetBreedProvider.h"
#include "level/rules/pets/services/ServiceTypeProvider.h"
#include "level/rules/pets/states/PetStateFactory.h"
#include "level/workers/WorkerTypes.h"
#include "level/workstations/WorkstationDataSet.h"

namespace level_scene_test {

inline void LoadShippedLevelContent() {
    using namespace Voredude::Gameplay;
    engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
    Voredude::Currencies::CurrencyProvider::ResetForTesting();
    Workstations::WorkstationDataSet::RegisterAssetType();
    Workers::RegisterWorkerTypes();
    Pets::RegisterPetTypes();
    static const bool states = (Pets::States::RegisterPetStateTypes(engine::TypeRegistry::Global()), true);
    (void)states;
    auto provider = std::make_unique<ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider>();
    provider->Init();
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(std::move(provider));
    Pets::PetBreedProvider::Clear();
    Services::ServiceTypeProvider::Clear();
}

inline void UnloadShippedLevelContent() {
    using namespace Voredude::Gameplay;
    Pets::PetBreedProvider::Clear();
    Services::ServiceTypeProvider::Clear();
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);
    engine::Folders::SetStreamingAssetsPath({});
}

}  // namespace level_scene_test
