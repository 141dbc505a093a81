#pragma once
// The map's changes that span save modules, each made inside one combined change of the save, so
// the save's one writer stores them in one transaction with the rows the modules hold when it
// runs (a change of the same modules later in the frame goes with them, never under them):
// - a won level: the shop's progress, the level's coins ("LevelReward") and, when the level
//   completed a shop that has a successor, the pending scene-end reward;
// - a completed shop's reward ("PetShopCompleted") with the pending flag cleared, so the reward
//   is given exactly once even when the game is killed around it.
#include <string>

#include "economy/currencies/Cost.h"

namespace Voredude::SaveService {
class ISaveService;
class PetShopSaveData;
}  // namespace Voredude::SaveService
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

    // `service` may be null (no save yet): the modules then change in memory only.
    static void ApplyLevelWin(SaveService::ISaveService* service, SaveService::PetShopSaveData& shops,
                              Currencies::CurrencySaveData& wallet, IdleSaveData& idle, const LevelWin& win);
    static void ApplyCompletionReward(SaveService::ISaveService* service,
                                      Currencies::CurrencySaveData& wallet, IdleSaveData& idle,
                                      const Currencies::Cost& reward);
};

}  // namespace Voredude::Idle::Save
