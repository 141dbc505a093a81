// A won level's progress, coins and pending reward, and a completed shop's reward, through the
// real save service and "SaveData.db": changes of the same modules made later in the same frame
// (the hotel the win opens, a gift's coins), while a write of the save is already queued, all
// reach the file; nothing computed before them is written over them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "BuildPaths.h"
#include "IdleTestSupport.h"
#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Folders.h"
#include "idle/save/IdleSaveWrites.h"

namespace {

using Voredude::Currencies::CurrencyDao;
using Voredude::Currencies::CurrencyProvider;
using Voredude::Idle::Save::IdleSaveDao;
using Voredude::Idle::Save::IdleSaveWrites;
using Voredude::Idle::Save::LevelWin;
using Voredude::SaveService::PetShopDao;

const Voredude::Currencies::CurrencyType* Coins() {
    if (!CurrencyProvider::Find("coins")) {
        CurrencyProvider::ResetForTesting();
        engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
        auto provider = std::make_unique<ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider>();
        provider->Init();
        ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(std::move(provider));
        CurrencyProvider::Find("coins");
        ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);
    }
    return CurrencyProvider::Find("coins");
}

int64_t CoinsOnDisk(const std::filesystem::path& file) {
    for (const auto& row : save_test::ReadTable<CurrencyDao>(file))
        if (row.Id == "coins") return row.Amount;
    return 0;
}

PetShopDao ShopOnDisk(const std::filesystem::path& file, const std::string& key) {
    for (const auto& row : save_test::ReadTable<PetShopDao>(file))
        if (row.PetShopKey == key) return row;
    return {};
}

}  // namespace

TEST(IdleSaveWrites, AWinAndTheSameFramesLaterChangesOfItsModulesAllReachTheFile) {
    const auto* coins = Coins();
    ASSERT_NE(coins, nullptr) << "the game's currencies did not load";
    struct Case {
        const char* name;
        bool writeQueuedBefore;  // a change earlier in the frame queued the save's write
        bool lastLevel;          // the win completes the shop: its reward becomes pending
    };
    const Case cases[] = {
        {"nothing queued before the win", false, false},
        {"a write queued before the win", true, false},
        {"a write queued before the shop's last win", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        idle_test::IdleHarness idle;
        auto* service = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
        idle.Shops().GetData("pet_shop_001");
        idle.Wallet().Add(coins, 10, "Test");
        idle.Drain();
        ASSERT_EQ(CoinsOnDisk(idle.Save().SaveFile()), 10);

        // One frame: an earlier change, the win, then the hotel the win opens and a gift's coins.
        if (c.writeQueuedBefore) idle.Idle().SetLives(3);
        LevelWin win;
        win.PetShopKey = "pet_shop_001";
        win.LevelsCompleted = 4;
        win.Coins = 30;
        win.IsCompleted = c.lastLevel;
        win.MarkPendingSceneEndReward = c.lastLevel;
        IdleSaveWrites::ApplyLevelWin(service, idle.Shops(), idle.Wallet(), idle.Idle(), win);
        idle.Shops().SetHotelActive("pet_shop_001");
        idle.Wallet().Add(coins, 5, "Gift");
        idle.Drain();

        const auto file = idle.Save().SaveFile();
        const auto shop = ShopOnDisk(file, "pet_shop_001");
        EXPECT_EQ(shop.LevelsCompleted, 4);
        EXPECT_EQ(shop.IsCompleted, c.lastLevel);
        EXPECT_TRUE(shop.IsHotelEnabled) << "the hotel opened after the win was written over";
        EXPECT_EQ(CoinsOnDisk(file), 45) << "the gift's coins were written over";
        const auto rows = save_test::ReadTable<IdleSaveDao>(file);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].HasPendingSceneEndReward, c.lastLevel);
        EXPECT_EQ(rows[0].Lives, c.writeQueuedBefore ? 3 : 5);

        if (!c.lastLevel) continue;
        // The completed shop's reward, with a change of the wallet right after it.
        Voredude::Currencies::Cost reward;
        reward.SetCost({{coins, 100}});
        IdleSaveWrites::ApplyCompletionReward(service, idle.Wallet(), idle.Idle(), reward);
        idle.Wallet().Add(coins, 1, "Gift");
        idle.Restart();
        EXPECT_EQ(CoinsOnDisk(idle.Save().SaveFile()), 146);
        EXPECT_FALSE(idle.Idle().HasPendingSceneEndReward());
        EXPECT_TRUE(idle.Shops().GetData("pet_shop_001").IsHotelEnabled);
    }
}
