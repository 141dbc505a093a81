/*
 * Loads a shipped feature switch from the source data and moves a save's level count across the
 * switch's threshold. Evaluate works on the save alone, and its effect is read back through a
 * separately made reference, so both must resolve to the same mechanic.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BuildPaths.h"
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

// The shipped shop-counter switch follows the saved progress of its own pet shop, and a
// reference sees the same switch turn on.
TEST(PlainFeatureSwitches, TheShopCounterSwitchFollowsItsPetShopsProgress) {
    engine::Engine engine;
    engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
    auto provider = std::make_unique<BundleResourcesProvider>();
    provider->Init();
    BundleResources::SetProviderForTesting(std::move(provider));
    Voredude::Gameplay::Stations::FeatureSwitch shop;
    shop.SetReference({Voredude::Gameplay::Stations::FeatureSwitchBundle, "ShopMechanic"});
    ASSERT_NE(shop.Mechanic(), nullptr);
    const int threshold = shop.Mechanic()->EnableAfterLevel();
    // The last step saves threshold - 1 levels, which is a valid count only when the threshold is
    // positive.
    ASSERT_GT(threshold, 0);
    const auto& shopKey = shop.Mechanic()->PetShopKey();

    Voredude::SaveService::PetShopSaveData save;
    EXPECT_GE(Voredude::UI::Launcher::PlainFeatureSwitches::Evaluate(save), 3);
    EXPECT_FALSE(shop.IsEnabled()) << "a fresh save has completed nothing";
    save.GetData(shopKey);
    // Exactly the threshold is already enough; one level fewer, below, is not.
    save.SetLevelsCompleted(shopKey, threshold, 0, false);
    Voredude::UI::Launcher::PlainFeatureSwitches::Evaluate(save);
    EXPECT_TRUE(shop.IsEnabled());
    save.SetLevelsCompleted(shopKey, threshold - 1, 0, false);
    Voredude::UI::Launcher::PlainFeatureSwitches::Evaluate(save);
    EXPECT_FALSE(shop.IsEnabled()) << "below the threshold it is off again";
    // The provider is static state, so it is taken out again for the tests that follow.
    BundleResources::SetProviderForTesting(nullptr);
}

}  // namespace
