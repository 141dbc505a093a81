#pragma once
// Between the end of a level and the return to the map: opens the victory or the lose screen
// while the level's own end still plays, reveals it on LevelEndTransitionFinishedEvent, and
// sends LevelEndUIFinishedEvent when that screen is gone, which hands the player back to the
// map. The event is sent exactly once per level end: also when the end screen cannot be opened
// or set up (the map must get its interface back), and at once for a level given up.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Gameplay::Goals {
class Goal;
class IDefeatCondition;
}  // namespace Voredude::Gameplay::Goals
namespace Voredude::Idle::Levels {
class ILevelStarter;
}

namespace Voredude::UI {

class IUIScreen;
class LoseScreen;
class VictoryScreen;
struct ScreenData;

// What a won level paid, kept for the victory screen (the level's event is gone by then).
struct LevelWinFigures {
    int BaseCoins = 0;
    int HeartBonusCoins = 0;
    int SmileBonusCoins = 0;
    int BoosterCoins = 0;
    int ServedClients = 0;
    int EarnedHearts = 0;
    int EarnedSmiles = 0;
    int LevelNumber = 1;  // the won level, counted from 1
    int BaseTotal() const { return BaseCoins + HeartBonusCoins + SmileBonusCoins; }
    int EarnedCoins() const { return BaseTotal() + BoosterCoins; }
};

// What a lost level showed: its rules, what ended it and its number.
struct LevelLossFigures {
    std::vector<std::string> DefeatConditionNames;  // the level's conditions in order
    std::string FailedCondition;                    // none: the goal was missed
    std::string GoalType;
    std::optional<std::string> GoalWord;  // the goal's word for its struggle offer, if it has one
    int GoalCurrent = 0;
    int GoalTarget = 0;
    bool GoalIsValueBased = false;
    int CurrentLevel = 1;  // counted from 1
};

class LevelEndUI : public engine::Behaviour {
public:
    engine::Signal<> OnTryingAgain;

    void Setup(const std::vector<std::shared_ptr<Gameplay::Goals::IDefeatCondition>>& defeatConditions,
               Gameplay::Goals::Goal* goal, Gameplay::Goals::IDefeatCondition* failedCondition,
               const std::vector<std::string>& defeatConditionNames, int currentLevel);
    engine::Task<> ShowWinScreenAsync(LevelWinFigures figures, Idle::Levels::ILevelStarter& levelManager);
    engine::Task<> ShowLoseScreenAsync();
    engine::Task<> HandleEndScreenTransitionFinished();
    void Finish();

    const LevelLossFigures& Loss() const { return _loss; }
    int Finished() const { return _finished; }

    // Designer fields.
    const ScreenData* _loseScreenData = nullptr;
    const ScreenData* _victoryScreenData = nullptr;
    // A reveal gives up after this many frames without a screen (its open failed).
    int _revealFrames = 600;

private:
    void Watch(IUIScreen* screen);

    LevelLossFigures _loss;
    IUIScreen* _endScreen = nullptr;
    // An open is under way: the reveal waits for it.
    bool _opening = false;
    int _finished = 0;
};

}  // namespace Voredude::UI
