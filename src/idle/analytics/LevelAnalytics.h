#pragma once
// Follows each level from its begin to its end and sends the level events: the begin, the
// pre-game boosters chosen, the end with the level's statistics, what decided a lost level and
// the in-game boosters spent. Made and registered with the analytics hub by the level manager.
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "level/rules/events/GameplayForward.h"
#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude {
class IEventManager;
}
namespace Voredude::Boosters {
class Booster;
class InGameBooster;
}  // namespace Voredude::Boosters
namespace Voredude::Gameplay {
struct PlayerGameplayStats;
}
namespace Voredude::Gameplay::Events {
class GoalNotReachedEvent;
class LevelBeginEvent;
class LevelDefeatEvent;
class LevelWonEvent;
class SecondChanceAcceptedEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Idle::Analytics {

class LevelAnalytics final : public Voredude::Analytics::AnalyticsEvents {
public:
    static constexpr const char* LevelBeginEvent = "level_started";
    static constexpr const char* LevelEndEvent = "level_finished";
    static constexpr const char* DefeatConditionEvent = "defeat_condition";
    static constexpr const char* PreBoosterEvent = "PreGame_booster_used";
    static constexpr const char* InGameBoosterEvent = "inGame_booster_used";
    static constexpr const char* TryAgainEvent = "Try_again";

    LevelAnalytics();
    ~LevelAnalytics() override;
    void Dispose();
    void OnTryAgain();

    int LevelIndex() const { return _levelIndex; }
    // The "level_finished" parameter of each in-game booster: its id's first six characters and
    // "_ingame_boosters"; a booster whose short name another already has keeps its whole id, so
    // that no two boosters share a parameter.
    static std::vector<std::string> BoosterParameterNames(const std::vector<std::string>& boosterIds);

private:
    void OnLevelStart(Gameplay::Events::LevelBeginEvent* e);
    void OnSecondChanceAccepted(Gameplay::Events::SecondChanceAcceptedEvent* e);
    void OnLevelVictory(Gameplay::Events::LevelWonEvent* e);
    void OnLevelDefeat(Gameplay::Events::LevelDefeatEvent* e);
    void OnGoalNotReached(Gameplay::Events::GoalNotReachedEvent* e);

    std::vector<ZizivodiVuruv::AnalyticsParameter> LevelParameters() const;
    void SendLevelFinished(bool victory, const Gameplay::PlayerGameplayStats& stats);
    void SendDefeatCondition(const std::string& condition);
    void SendInGameBoosters();
    void CleanUp();
    void OnBoosterUsed(Voredude::Boosters::Booster* booster, int change);

    IEventManager* _bus = nullptr;
    std::vector<Voredude::Boosters::PreGameBooster*> _usedPreBoosters;
    // One entry per in-game booster, in the saved list's order, made at the level's begin.
    std::vector<std::pair<Voredude::Boosters::InGameBooster*, int>> _usedInGameBoosters;
    // The boosters listened to (made once, at the first begin).
    std::vector<std::pair<Voredude::Boosters::Booster*, engine::ScopedConnection>> _boosterConnections;
    std::chrono::system_clock::time_point _levelStartTime;
    std::string _world;
    int _levelIndex = -1;
    bool _usedSecondChance = false;
};

}  // namespace Voredude::Idle::Analytics
