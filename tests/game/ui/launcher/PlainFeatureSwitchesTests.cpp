#include <gtest/gtest.h>

#include <memory>

#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/ModularMechanic.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "level/stations/FeatureSwitches.h"
#include "persistence/save/PetShopSaveData.h"
#include "ui/launcher/PlainFeatureSwitches.h"

namespace {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
using ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider;

// The shipped switches follow the saved progress of their own pet shop, and a station's
// reference sees the same switch turn on.
TEST(PlainFeatureSwitches, TheShippedSwitchesFollowTheirPetShopsProgress) {
    engine::Engine engine;
    engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
    auto provider = std::make_unique<BundleResourcesProvider>();
    provider->Init();
    BundleResources::SetProviderForTesting(std::move(provider));
    Voredude::Gameplay::Stations::FeatureSwitch shower;
    shower.SetReference({Voredude::Gameplay::Stations::FeatureSwitchBundle, "ShowerMechanic"});
    ASSERT_NE(shower.Mechanic(), nullptr);
    const int threshold = shower.Mechanic()->EnableAfterLevel();
    ASSERT_GT(threshold, 0);
    const auto& shop = shower.Mechanic()->PetShopKey();

    Voredude::SaveService::PetShopSaveData save;
    EXPECT_GE(Voredude::UI::Launcher::PlainFeatureSwitches::Evaluate(save), 3);
    EXPECT_FALSE(shower.IsEnabled()) << "a fresh save has completed nothing";
    save.GetData(shop);
    save.SetLevelsCompleted(shop, threshold, 0, false);
    Voredude::UI::Launcher::PlainFeatureSwitches::Evaluate(save);
    EXPECT_TRUE(shower.IsEnabled());
    save.SetLevelsCompleted(shop, threshold - 1, 0, false);
    Voredude::UI::Launcher::PlainFeatureSwitches::Evaluate(save);
    EXPECT_FALSE(shower.IsEnabled()) << "below the threshold it is off again";
    BundleResources::SetProviderForTesting(nullptr);
}

}  // namespace
