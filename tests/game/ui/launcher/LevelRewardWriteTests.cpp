// A won level's progress and coins reach "SaveData.db" together, through the real save service
// and its database queue (one request per frame): no frame ever shows one without the other.
#include <gtest/gtest.h>

#include <cerrno>

#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/AtomicFile.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveData.h"
#include "persistence/save/SaveDataModuleSerializers.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"
#include "ui/launcher/LevelRewardWrite.h"

namespace {

using Voredude::Currencies::CurrencyDao;
using Voredude::Currencies::CurrencyProvider;
using Voredude::Currencies::CurrencySaveData;
using Voredude::SaveService::PetShopDao;
using Voredude::SaveService::PetShopSaveData;
using Voredude::UI::Launcher::LevelReward;
using Voredude::UI::Launcher::LevelRewardWrite;

// Runs a real save service on a temporary harness, with the currency module's serializer
// registered for as long as the service lives. shops_ and wallet_ are borrowed pointers into the
// service's save data, so they are valid only until service_ is reset. Tests change memory through
// them and compare the result with what OnDisk reads back from the file.
class LevelRewardWriteTest : public ::testing::Test {
protected:
    LevelRewardWriteTest()
        : registration_(Voredude::SaveService::SaveDataModuleSerializers::Add<
                        Voredude::Currencies::CurrencySaveDataSerializer>()) {
        service_ = std::make_unique<Voredude::SaveService::SaveService>(
            harness_.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage_);
        // Setup is asynchronous; the modules are fetched only after the harness has waited for it
        // to complete.
        auto setup = service_->SetupAsync();
        harness_.Await(setup);
        shops_ = service_->SaveData()->GetData<PetShopSaveData>();
        wallet_ = service_->SaveData()->GetData<CurrencySaveData>();
    }
    ~LevelRewardWriteTest() override {
        // Members would be destroyed only after this body, so without the explicit reset the
        // service would outlive the serializer registered for it.
        service_.reset();
        Voredude::SaveService::SaveDataModuleSerializers::Remove(registration_);
    }

    // (levels completed of the first shop, coins) as the file holds them now.
    std::pair<int, int> OnDisk() const {
        // A missing row counts as zero, so a save that was never written to reads as (0, 0).
        int levels = 0, coins = 0;
        for (const auto& row : save_test::ReadTable<PetShopDao>(harness_.SaveFile()))
            if (row.PetShopKey == "pet_shop_001") levels = row.LevelsCompleted;
        for (const auto& row : save_test::ReadTable<CurrencyDao>(harness_.SaveFile()))
            if (row.Id == "coins") coins = row.Amount;
        return {levels, coins};
    }

    void Reward(int levelsCompleted, int coins) {
        LevelReward reward;
        reward.PetShopKey = "pet_shop_001";
        reward.LevelsCompleted = levelsCompleted;
        reward.Coins = coins;
        // The level count is the new total while the coins are added to the balance: 50 coins and
        // a reward of 30 make 80.
        LevelRewardWrite::Apply(service_.get(), *shops_, *wallet_, CurrencyProvider::Find("coins"), reward);
    }

    int registration_;
    save_test::SaveHarness harness_;
    Voredude::Storage::StorageService storage_;
    std::unique_ptr<Voredude::SaveService::SaveService> service_;
    PetShopSaveData* shops_ = nullptr;
    CurrencySaveData* wallet_ = nullptr;
};

}  // namespace

TEST_F(LevelRewardWriteTest, EveryFrameShowsBothProgressAndCoinsOrNeither) {
    ASSERT_NE(shops_, nullptr);
    ASSERT_NE(wallet_, nullptr);
    // A starting balance on disk makes a half-written reward recognisable: it would read (1, 50)
    // or (0, 80), which match neither accepted pair.
    wallet_->Add(CurrencyProvider::Find("coins"), 50, "Test");
    harness_.Drain();
    ASSERT_EQ(OnDisk(), std::make_pair(0, 50));

    Reward(1, 30);
    // In memory at once, with the transaction source the wallet reports.
    EXPECT_EQ(shops_->GetData("pet_shop_001").LevelsCompleted, 1);
    EXPECT_EQ(wallet_->GetAmount(CurrencyProvider::Find("coins")), 80);
    for (int frame = 0; frame < 30; ++frame) {
        harness_.Engine().RunFrame();
        // The file is read after every single frame, since a state between two queued requests
        // would be gone by the end of the loop.
        auto disk = OnDisk();
        EXPECT_TRUE(disk == std::make_pair(0, 50) || disk == std::make_pair(1, 80))
            << "frame " << frame << ": " << disk.first << " levels, " << disk.second << " coins";
    }
    // The loop also accepts a file that never changes, so this confirms that the reward did
    // arrive.
    EXPECT_EQ(OnDisk(), std::make_pair(1, 80));
}

TEST_F(LevelRewardWriteTest, AFullDiskLosesNeitherPartAndTheNextChangeWritesBoth) {
    ASSERT_NE(shops_, nullptr);
    {
        engine::ScopedFileWriteFault fullDisk(harness_.SaveFile(), ENOSPC);
        Reward(1, 40);
        // The queue is drained while the fault is still in place, so the write is attempted and
        // fails inside this scope.
        harness_.Drain();
        EXPECT_EQ(OnDisk(), std::make_pair(0, 0));
    }
    // Memory kept the reward; the next change of the save writes it whole.
    EXPECT_TRUE(service_->IsSavingFailing());
    Reward(2, 25);
    harness_.Drain();
    // 65 is 40 + 25: writing only the second reward would leave 25 coins.
    EXPECT_EQ(OnDisk(), std::make_pair(2, 65));
}
