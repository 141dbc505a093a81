#pragma once
// The life of one level on the event bus: its request and begin, the rules' signals, the three
// outcomes and the end of the transition back to the map. Events marked "type" are dispatched
// with DispatchEvent<T>() and carry no object.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/KVEvent.h"
#include "level/rules/events/GameplayForward.h"
#include "level/rules/events/PlayerGameplayStats.h"

namespace Voredude::Gameplay::Events {

// An achievement's go button asks for the next level.
class StartLevelRequestedEvent : public PetShopEvent {};

// What became of one level begin, as the level controller decides it: taken up at once (or
// refused, with the reason), then begun once every step of the begin has run, or failed when a
// step threw (the steps that ran are stopped again). Whoever sends the begin keeps the handle and
// waits until it is settled; a begin still untaken right after its dispatch reached no level
// controller. The reason is for the log; the player is shown that the level could not begin.
class LevelBeginOutcome {
public:
    bool IsTaken() const { return _state != State::Untaken; }
    bool IsBegun() const { return _state == State::Begun; }
    bool IsFailed() const { return _state == State::Failed; }
    bool IsSettled() const { return IsBegun() || IsFailed(); }
    const std::string& Reason() const { return _reason; }

    // The level controller's side. Each settles once: later calls change nothing.
    void Take() {
        if (_state == State::Untaken) _state = State::Beginning;
    }
    void SetBegun() {
        if (!IsSettled()) _state = State::Begun;
    }
    void Fail(std::string reason) {
        if (IsSettled()) return;
        _state = State::Failed;
        _reason = std::move(reason);
    }

private:
    enum class State { Untaken, Beginning, Begun, Failed };
    State _state = State::Untaken;
    std::string _reason;
};

// A level starts. The level definition is shared: the level controller and every listener see
// the one object the progression built for this begin. The outcome is shared with the sender
// (see LevelBeginOutcome).
class LevelBeginEvent : public PetShopEvent {
public:
    LevelBeginEvent(std::string petShopKey, std::shared_ptr<Levels::LevelState> levelState, int levelIndex,
                    Tutorials::GameplayTutorialData* tutorialData,
                    std::vector<Boosters::PreGameBooster*> selectedPreGameBoosters)
        : _petShopKey(std::move(petShopKey)),
          _levelState(std::move(levelState)),
          _levelIndex(levelIndex),
          _tutorialData(tutorialData),
          _selectedPreGameBoosters(std::move(selectedPreGameBoosters)),
          _outcome(std::make_shared<LevelBeginOutcome>()) {}

    const std::string& PetShopKey() const { return _petShopKey; }
    const std::shared_ptr<Levels::LevelState>& LevelState() const { return _levelState; }
    int LevelIndex() const { return _levelIndex; }
    void SetLevelIndex(int levelIndex) { _levelIndex = levelIndex; }
    // May be none.
    Tutorials::GameplayTutorialData* TutorialData() const { return _tutorialData; }
    const std::vector<Boosters::PreGameBooster*>& SelectedPreGameBoosters() const {
        return _selectedPreGameBoosters;
    }
    const std::shared_ptr<LevelBeginOutcome>& Outcome() const { return _outcome; }

private:
    std::string _petShopKey;
    std::shared_ptr<Levels::LevelState> _levelState;
    int _levelIndex;
    Tutorials::GameplayTutorialData* _tutorialData;
    std::vector<Boosters::PreGameBooster*> _selectedPreGameBoosters;
    std::shared_ptr<LevelBeginOutcome> _outcome;
};

// The player gave the level up (type).
class LevelGiveUpEvent : public PetShopEvent {};
// The level's goal has been reached; new clients stop coming.
class GoalFulfilledEvent : public PetShopEvent {};
// The time of a time-limited level has run out.
class TimeEndedEvent : public PetShopEvent {};
// Every client has left and no more will come (type).
class ClientsOverEvent : public PetShopEvent {};
// A second chance is about to be offered (type).
class SecondChanceOfferedEvent : public PetShopEvent {};
// The second chance was accepted (type).
class SecondChanceAcceptedEvent : public PetShopEvent {};

// Base of the three outcomes: the level definition and a copy of the player's earnings.
class LevelEndEvent : public PetShopEvent {
public:
    const std::shared_ptr<Levels::LevelState>& LevelState() const { return _levelState; }
    const PlayerGameplayStats& Stats() const { return _stats; }

protected:
    LevelEndEvent(std::shared_ptr<Levels::LevelState> levelState, PlayerGameplayStats stats)
        : _levelState(std::move(levelState)), _stats(stats) {}

private:
    std::shared_ptr<Levels::LevelState> _levelState;
    PlayerGameplayStats _stats;
};

class LevelWonEvent : public LevelEndEvent {
public:
    LevelWonEvent(std::shared_ptr<Levels::LevelState> levelState, PlayerGameplayStats stats)
        : LevelEndEvent(std::move(levelState), stats) {}

    int EarnedCoins() const { return BaseCoins() + HeartBonusCoins() + SmileBonusCoins() + BoosterCoins(); }
    int BaseCoins() const { return Stats().BaseCoins; }
    int HeartBonusCoins() const { return Stats().HeartBonusCoins; }
    int SmileBonusCoins() const { return Stats().SmileBonusCoins; }
    int BoosterCoins() const { return Stats().BoosterCoins; }
    int EarnedSmiles() const { return Stats().EarnedSmiles; }
    int EarnedStars() const { return Stats().EarnedHearts; }
    int ServedClients() const { return Stats().ServedClients; }
};

class LevelDefeatEvent : public LevelEndEvent {
public:
    LevelDefeatEvent(Goals::IDefeatCondition* defeatCondition, std::shared_ptr<Levels::LevelState> levelState,
                     PlayerGameplayStats stats)
        : LevelEndEvent(std::move(levelState), stats), _defeatCondition(defeatCondition) {}

    Goals::IDefeatCondition* DefeatCondition() const { return _defeatCondition; }
    // A give-up is reported as a goal not reached, never as a defeat.
    bool LoseByGiveUp() const { return false; }

private:
    Goals::IDefeatCondition* _defeatCondition;
};

class GoalNotReachedEvent : public LevelEndEvent {
public:
    GoalNotReachedEvent(Goals::Goal* goal, std::shared_ptr<Levels::LevelState> levelState,
                        PlayerGameplayStats stats, bool loseByGiveUp)
        : LevelEndEvent(std::move(levelState), stats), _goal(goal), _loseByGiveUp(loseByGiveUp) {}

    Goals::Goal* Goal() const { return _goal; }
    bool LoseByGiveUp() const { return _loseByGiveUp; }

private:
    Goals::Goal* _goal;
    bool _loseByGiveUp;
};

// The transition back from a level is over.
class LevelEndTransitionFinishedEvent : public PetShopEvent {
public:
    explicit LevelEndTransitionFinishedEvent(std::string petShopKey) : _petShopKey(std::move(petShopKey)) {}
    const std::string& PetShopKey() const { return _petShopKey; }

private:
    std::string _petShopKey;
};

}  // namespace Voredude::Gameplay::Events
