/*
 * Covers a mechanic made of designer data plus an enabled flag that exists only at run time, and
 * the reference that finds such a mechanic by bundle and asset name. The first tests work on
 * mechanics built directly or from JSON. The last one installs a bundle loader over fixture files,
 * loads through references and shows that they all reach one object, so a flag set through one is
 * seen through the others.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/ModularMechanic.h"
#include "core/ModularMechanicReference.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "game/persistence/PersistenceTestSupport.h"

namespace {

using Voredude::ModularMechanic;
using Voredude::ModularMechanicReference;

TEST(ModularMechanic, EnabledChangeIsRaisedOnlyOnARealChange) {
    ModularMechanic mechanic("hotel", "pet_shop_001", 3);
    EXPECT_FALSE(mechanic.IsEnabled());
    std::vector<std::pair<bool, bool>> seen;  // (argument, flag as read in the handler)
    // The handler also reads the flag, to prove that it is stored before the event is raised. Four
    // calls give two entries, and in each the argument equals the flag.
    mechanic.OnEnabledChanged.Connect([&](bool v) { seen.push_back({v, mechanic.IsEnabled()}); });
    mechanic.SetIsEnabled(false);  // already off
    mechanic.SetIsEnabled(true);
    mechanic.SetIsEnabled(true);
    mechanic.SetIsEnabled(false);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

TEST(ModularMechanic, ReadsDesignerData) {
    auto mechanic = ModularMechanic::FromJson(nlohmann::json::parse(
        R"({"mechanicKey":"boosters","petShopKey":"pet_shop_002","enableAfterLevel":0})"));
    EXPECT_EQ(mechanic->MechanicKey(), "boosters");
    EXPECT_EQ(mechanic->PetShopKey(), "pet_shop_002");
    EXPECT_EQ(mechanic->EnableAfterLevel(), 0);
    EXPECT_FALSE(mechanic->IsEnabled()) << "the flag is not part of the data";
}

TEST(ModularMechanic, RejectsIncompleteOrMistypedData) {
    // In turn: the level is missing, the level is text instead of a number, and the mechanic key
    // is missing. None of them falls back to a default.
    for (const char* text : {R"({"mechanicKey":"a","petShopKey":"b"})",
                             R"({"mechanicKey":"a","petShopKey":"b","enableAfterLevel":"3"})",
                             R"({"petShopKey":"b","enableAfterLevel":3})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ModularMechanic::FromJson(nlohmann::json::parse(text)), nlohmann::json::exception);
    }
}

TEST(ModularMechanicReference, LoadGivesTheAssetTheBundleLoaderHoldsItself) {
    engine::Engine engine;
    engine::Folders::SetStreamingAssetsPath(std::filesystem::path(PETSHOP_FIXTURES_DIR) / "content");
    persistence_test::ScopedDataFolder data;
    // A fresh loader over the fixture bundles, made the way the game makes its own.
    auto provider = std::make_unique<ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider>();
    provider->Init();
    // Ownership of the loader passes on here; references find their assets through it.
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(std::move(provider));

    ModularMechanicReference reference{"mechanics", "Hotel"};
    ModularMechanic* loaded = reference.Load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->MechanicKey(), "hotel");
    EXPECT_EQ(loaded->EnableAfterLevel(), 2);
    // Every reference to the asset shares the one flag.
    loaded->SetIsEnabled(true);
    // A reference holds only names, so an equal one must yield the same pointer and not a second
    // copy with its own flag.
    EXPECT_EQ(ModularMechanicReference({"mechanics", "Hotel"}).Load(), loaded);
    EXPECT_TRUE(ModularMechanicReference({"mechanics", "Hotel"}).Load()->IsEnabled());

    engine::LogCapture log;
    // An unknown asset and an unknown bundle both give null instead of throwing.
    EXPECT_EQ((ModularMechanicReference{"mechanics", "Missing"}.Load()), nullptr);
    EXPECT_EQ((ModularMechanicReference{"no-such-bundle", "Hotel"}.Load()), nullptr);

    // The loader and the path are global state; resetting them keeps the fixtures out of later
    // tests.
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);
    engine::Folders::SetStreamingAssetsPath({});
}

}  // namespace
