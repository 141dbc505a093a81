#pragma once
// The map's changes that span save modules, each written as one transaction (SaveTablesWrite)
// before the modules change in memory:
// - a won level: the shop's progress, the level's coins ("LevelReward") and, when the level
//   completed a shop that has a successor, the pending scene-end reward;
// - a completed shop's reward ("PetShopCompleted") with the pending flag cleared, so the reward
//   is given exactly once even when the game is killed around it.
#include <string>

#include "economy/currencies/Cost.h"

namespace ZizivodiVuruv::Database {
class IDatabase;
}
namespace Voredude::SaveService {
class PetShopSaveData;
}
namespace Voredude::Currencies {
class CurrencySaveData;
}

namespace Voredude::Idle::Save {

class IdleSaveData;

struct LevelWin {
    std::string PetShopKey;
    int LevelsCompleted = 0;
    int CurrentExtraLevel = 0;
    bool IsCompleted = false;
    int Coins = 0;
    bool MarkPendingSceneEndReward = false;
};

class IdleSaveWrites {
public:
    static constexpr const char* LevelRewardSource = "LevelReward";
    static constexpr const char* PetShopCompletedSource = "PetShopCompleted";

    static void ApplyLevelWin(ZizivodiVuruv::Database::IDatabase* database,
                              SaveService::PetShopSaveData& shops, Currencies::CurrencySaveData& wallet,
                              IdleSaveData& idle, const LevelWin& win);
    static void ApplyCompletionReward(ZizivodiVuruv::Database::IDatabase* database,
                                      Currencies::CurrencySaveData& wallet, IdleSaveData& idle,
                                      const Currencies::Cost& reward);
};

}  // namespace Voredude::Idle::Save
