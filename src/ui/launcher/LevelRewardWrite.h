#pragma once
// A won level's reward reaches the save as one write: the pet shop's progress and the wallet's
// coins change inside one CombinedSaveChange, so the save service writes them with the core row
// in a single transaction of "SaveData.db". A kill, a full disk or a lock another program holds
// leaves either both (the level completed and its coins paid) or neither, and a failed write is
// retried as that one transaction.
#include <cstdint>
#include <string>

namespace Voredude::SaveService {
class ISaveService;
class PetShopSaveData;
}  // namespace Voredude::SaveService
namespace Voredude::Currencies {
class CurrencySaveData;
class CurrencyType;
}  // namespace Voredude::Currencies

namespace Voredude::UI::Launcher {

struct LevelReward {
    std::string PetShopKey;
    int32_t LevelsCompleted = 0;
    int32_t CurrentExtraLevel = 0;
    bool IsCompleted = false;
    // Added with the source "LevelReward"; nothing is paid without a coin currency.
    int64_t Coins = 0;
};

class LevelRewardWrite {
public:
    static constexpr const char* TransactionSource = "LevelReward";

    // `service` owns the modules; without one the modules still change (in memory only).
    static void Apply(SaveService::ISaveService* service, SaveService::PetShopSaveData& shops,
                      Currencies::CurrencySaveData& wallet, const Currencies::CurrencyType* coins,
                      const LevelReward& reward);
};

}  // namespace Voredude::UI::Launcher
