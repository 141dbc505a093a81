/*
 * Records a won level and pays its coins inside one combined save change.
 */
#include "ui/launcher/LevelRewardWrite.h"

#include "economy/currencies/CurrencySaveData.h"
#include "persistence/save/CombinedSaveChange.h"
#include "persistence/save/PetShopSaveData.h"

namespace Voredude::UI::Launcher {

void LevelRewardWrite::Apply(SaveService::ISaveService* service, SaveService::PetShopSaveData& shops,
                             Currencies::CurrencySaveData& wallet, const Currencies::CurrencyType* coins,
                             const LevelReward& reward) {
    // Its scope has to span both changes, so it is created first and lives until the function
    // returns.
    SaveService::CombinedSaveChange together(service);
    shops.GetData(reward.PetShopKey);
    shops.SetLevelsCompleted(reward.PetShopKey, reward.LevelsCompleted, reward.CurrentExtraLevel,
                             reward.IsCompleted);
    // Without a coin currency or with zero coins the wallet stays untouched, while the progress is
    // still recorded.
    if (coins && reward.Coins != 0) wallet.Add(coins, reward.Coins, TransactionSource);
}

}  // namespace Voredude::UI::Launcher
