#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ModularMechanic.h"
#include "core/ModularMechanicReference.h"

namespace {

using Voredude::ModularMechanic;
using Voredude::ModularMechanicReference;

TEST(ModularMechanic, EnabledChangeIsRaisedOnlyOnARealChange) {
    ModularMechanic mechanic("hotel", "pet_shop_001", 3);
    EXPECT_FALSE(mechanic.IsEnabled());
    std::vector<std::pair<bool, bool>> seen;  // (argument, flag as read in the handler)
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
    for (const char* text : {R"({"mechanicKey":"a","petShopKey":"b"})",
                             R"({"mechanicKey":"a","petShopKey":"b","enableAfterLevel":"3"})",
                             R"({"petShopKey":"b","enableAfterLevel":3})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ModularMechanic::FromJson(nlohmann::json::parse(text)), nlohmann::json::exception);
    }
}

TEST(ModularMechanicReference, LoadGivesTheLoadedAssetItself) {
    ModularMechanic hotel("hotel", "pet_shop_001", 2);
    std::vector<std::string> asked;
    ModularMechanicReference::Loader loader = [&](const std::string& bundle, const std::string& asset) {
        asked.push_back(bundle + "/" + asset);
        return asset == "Hotel" ? &hotel : nullptr;
    };
    ModularMechanicReference reference{"modular-mechanic", "Hotel"};
    ModularMechanic* loaded = reference.Load(loader);
    EXPECT_EQ(loaded, &hotel);
    loaded->SetIsEnabled(true);
    EXPECT_TRUE(hotel.IsEnabled());

    EXPECT_EQ((ModularMechanicReference{"modular-mechanic", "Missing"}.Load(loader)), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"modular-mechanic/Hotel", "modular-mechanic/Missing"}));
    EXPECT_EQ(reference.Load(nullptr), nullptr);
}

}  // namespace
