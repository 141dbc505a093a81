#pragma once
// A won level's reward reaches the save as one write: the pet shop's progress and the wallet's
// coins are replaced in a single transaction of "SaveData.db", so a kill at any moment leaves
// either both (the level completed and its coins paid) or neither. Only then are the two save
// modules changed in memory; their own writes follow and store the same rows again.
#include <string>

namespace ZizivodiVuruv::Database {
class IDatabase;
}
namespace Voredude::SaveService {
class PetShopSaveData;
}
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
    int32_t Coins = 0;
};

class LevelRewardWrite {
public:
    static constexpr const char* TransactionSource = "LevelReward";

    // `database` is the save file's database; without one (or one that cannot take the combined
    // request) the modules still change and write themselves, and a warning says the two parts
    // are written separately.
    static void Apply(ZizivodiVuruv::Database::IDatabase* database, SaveService::PetShopSaveData& shops,
                      Currencies::CurrencySaveData& wallet, const Currencies::CurrencyType* coins,
                      const LevelReward& reward);
};

}  // namespace Voredude::UI::Launcher
