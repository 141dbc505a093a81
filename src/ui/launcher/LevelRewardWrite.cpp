#include "ui/launcher/LevelRewardWrite.h"

#include <memory>
#include <vector>

#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "persistence/DatabaseRequests.h"
#include "persistence/IDatabase.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/PetShopSaveDataSerializer.h"

namespace Voredude::UI::Launcher {

namespace {

using Currencies::CurrencyDao;
using SaveService::PetShopDao;
namespace Db = ZizivodiVuruv::Database;

// Both tables in one transaction; the base class rolls back everything on any failure.
class RewardRequest final : public Db::WriteRequest<std::vector<PetShopDao>> {
public:
    RewardRequest(Db::DatabaseRequestContext& database, std::vector<PetShopDao> shops,
                  std::vector<CurrencyDao> wallet)
        : WriteRequest(database, "Failed to save the level reward ({0}) with error {1}"),
          shops_(std::move(shops)),
          wallet_(std::move(wallet)) {}

protected:
    void ExecuteTransaction(Db::ObjectTableConnection& connection) override {
        Database().AssureTableExistence<std::vector<CurrencyDao>>();
        connection.DeleteAll<PetShopDao>();
        for (const auto& row : shops_) connection.InsertOrReplace(row);
        connection.DeleteAll<CurrencyDao>();
        for (const auto& row : wallet_) connection.InsertOrReplace(row);
    }

private:
    std::vector<PetShopDao> shops_;
    std::vector<CurrencyDao> wallet_;
};

// The rows the pet-shop module will have once the reward is applied.
std::vector<PetShopDao> ShopRowsAfter(const SaveService::PetShopSaveData& shops, const LevelReward& reward) {
    std::vector<SaveService::PetShopSaveData::Data> records;
    shops.GetAllData(records);
    SaveService::PetShopSaveData after(records);
    after.SetLevelsCompleted(reward.PetShopKey, reward.LevelsCompleted, reward.CurrentExtraLevel,
                             reward.IsCompleted);
    std::vector<PetShopDao> rows;
    SaveService::PetShopSaveDataSerializer().Serialize(after, rows);
    return rows;
}

// The wallet's rows with the coins added.
std::vector<CurrencyDao> WalletRowsAfter(const Currencies::CurrencySaveData& wallet,
                                         const Currencies::CurrencyType* coins, int32_t amount) {
    std::vector<CurrencyDao> rows;
    Currencies::CurrencySaveDataSerializer().Serialize(wallet, rows);
    if (!coins) return rows;
    for (auto& row : rows) {
        if (row.Id == coins->Id()) {
            row.Amount += amount;
            return rows;
        }
    }
    rows.emplace_back(coins->Id(), amount);
    return rows;
}

}  // namespace

void LevelRewardWrite::Apply(Db::IDatabase* database, SaveService::PetShopSaveData& shops,
                             Currencies::CurrencySaveData& wallet, const Currencies::CurrencyType* coins,
                             const LevelReward& reward) {
    // The shop's record first, so the combined rows and the module hold the same one.
    shops.GetData(reward.PetShopKey);
    auto* context = dynamic_cast<Db::DatabaseRequestContext*>(database);
    if (context) {
        try {
            database->EnqueueRequest(std::make_shared<RewardRequest>(
                *context, ShopRowsAfter(shops, reward), WalletRowsAfter(wallet, coins, reward.Coins)));
        } catch (const std::exception& e) {
            // A closed database: the modules below still hold the reward and write it again later.
            engine::Log::Error(std::string("[PlainLevelLauncher] The level reward could not be queued: ") +
                               e.what());
        }
    } else {
        engine::Log::Warning(
            "[PlainLevelLauncher] No save database for the level reward: progress and coins "
            "are written one after the other");
    }
    shops.SetLevelsCompleted(reward.PetShopKey, reward.LevelsCompleted, reward.CurrentExtraLevel,
                             reward.IsCompleted);
    if (coins && reward.Coins != 0) wallet.Add(coins, reward.Coins, TransactionSource);
}

}  // namespace Voredude::UI::Launcher
