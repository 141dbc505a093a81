#include "idle/save/IdleSaveWrites.h"

#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "idle/save/IdleSaveData.h"
#include "idle/save/SaveTablesWrite.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/PetShopSaveDataSerializer.h"

namespace Voredude::Idle::Save {

namespace {

constexpr const char* kCoins = "coins";

std::vector<SaveService::PetShopDao> ShopRowsAfter(const SaveService::PetShopSaveData& shops,
                                                   const LevelWin& win) {
    std::vector<SaveService::PetShopSaveData::Data> records;
    shops.GetAllData(records);
    SaveService::PetShopSaveData after(records);
    after.GetData(win.PetShopKey);
    after.SetLevelsCompleted(win.PetShopKey, win.LevelsCompleted, win.CurrentExtraLevel, win.IsCompleted);
    std::vector<SaveService::PetShopDao> rows;
    SaveService::PetShopSaveDataSerializer().Serialize(after, rows);
    return rows;
}

std::vector<Currencies::CurrencyDao> WalletRowsAfter(const Currencies::CurrencySaveData& wallet,
                                                     const Currencies::Cost& added) {
    std::vector<Currencies::CurrencyDao> rows;
    Currencies::CurrencySaveDataSerializer().Serialize(wallet, rows);
    for (const auto& entry : added.CostData()) {
        if (!entry.Currency || entry.Cost == 0) continue;
        bool found = false;
        for (auto& row : rows) {
            if (row.Id == entry.Currency->Id()) {
                row.Amount += entry.Cost;
                found = true;
                break;
            }
        }
        if (!found) rows.emplace_back(entry.Currency->Id(), entry.Cost);
    }
    return rows;
}

std::vector<IdleSaveDao> IdleRowsWithPending(const IdleSaveData& idle, bool pending) {
    std::vector<IdleSaveDao> rows;
    IdleSaveDataSerializer().Serialize(idle, rows);
    for (auto& row : rows) row.HasPendingSceneEndReward = pending;
    return rows;
}

}  // namespace

void IdleSaveWrites::ApplyLevelWin(ZizivodiVuruv::Database::IDatabase* database,
                                   SaveService::PetShopSaveData& shops, Currencies::CurrencySaveData& wallet,
                                   IdleSaveData& idle, const LevelWin& win) {
    // The shop's record first, so the combined rows and the module hold the same one.
    shops.GetData(win.PetShopKey);
    const auto* coins = Currencies::CurrencyProvider::Find(kCoins);
    Currencies::Cost paid;
    if (coins && win.Coins != 0) paid.SetCost({{coins, win.Coins}});
    SaveTablesWrite write;
    write.Replace(ShopRowsAfter(shops, win)).Replace(WalletRowsAfter(wallet, paid));
    if (win.MarkPendingSceneEndReward) write.Replace(IdleRowsWithPending(idle, true));
    write.Enqueue(database, "the won level of " + win.PetShopKey);
    shops.SetLevelsCompleted(win.PetShopKey, win.LevelsCompleted, win.CurrentExtraLevel, win.IsCompleted);
    if (!paid.CostData().empty()) wallet.Add(paid, LevelRewardSource);
    if (win.MarkPendingSceneEndReward) idle.UpdatePendingSceneEnd(true);
}

void IdleSaveWrites::ApplyCompletionReward(ZizivodiVuruv::Database::IDatabase* database,
                                           Currencies::CurrencySaveData& wallet, IdleSaveData& idle,
                                           const Currencies::Cost& reward) {
    SaveTablesWrite write;
    write.Replace(WalletRowsAfter(wallet, reward)).Replace(IdleRowsWithPending(idle, false));
    write.Enqueue(database, "the completed pet shop's reward");
    if (!reward.IsFree()) wallet.Add(reward, PetShopCompletedSource);
    idle.UpdatePendingSceneEnd(false);
}

}  // namespace Voredude::Idle::Save
