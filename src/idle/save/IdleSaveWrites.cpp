/*
 * Applies a won level or a finished shop to the save modules involved, with a CombinedSaveChange
 * held open for the whole group of changes. The shop's progress, the wallet and the idle flag are
 * changed one after another inside that scope.
 */
#include "idle/save/IdleSaveWrites.h"

#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/CombinedSaveChange.h"
#include "persistence/save/PetShopSaveData.h"

namespace Voredude::Idle::Save {

namespace {
constexpr const char* kCoins = "coins";
}  // namespace

void IdleSaveWrites::ApplyLevelWin(SaveService::ISaveService* service, SaveService::PetShopSaveData& shops,
                                   Currencies::CurrencySaveData& wallet, IdleSaveData& idle,
                                   const LevelWin& win) {
    const auto* coins = Currencies::CurrencyProvider::Find(kCoins);
    Currencies::Cost paid;
    // The cost stays empty when the currency is not found or the win gives 0 coins, and the wallet
    // is then left alone; a win of 30 makes one entry of 30.
    if (coins && win.Coins != 0) paid.SetCost({{coins, win.Coins}});
    // Has to be created before the first module changes and lives until the function returns, so
    // every change below falls inside it.
    SaveService::CombinedSaveChange together(service);
    shops.SetLevelsCompleted(win.PetShopKey, win.LevelsCompleted, win.CurrentExtraLevel, win.IsCompleted);
    if (!paid.CostData().empty()) wallet.Add(paid, LevelRewardSource);
    if (win.MarkPendingSceneEndReward) idle.UpdatePendingSceneEnd(true);
}

void IdleSaveWrites::ApplyCompletionReward(SaveService::ISaveService* service,
                                           Currencies::CurrencySaveData& wallet, IdleSaveData& idle,
                                           const Currencies::Cost& reward) {
    SaveService::CombinedSaveChange together(service);
    if (!reward.IsFree()) wallet.Add(reward, PetShopCompletedSource);
    // Cleared for a free reward too, otherwise the shop's reward would stay pending.
    idle.UpdatePendingSceneEnd(false);
}

}  // namespace Voredude::Idle::Save
