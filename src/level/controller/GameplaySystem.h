#pragma once
// The composition root of the level scene. It wires the scene's managers once when it starts,
// begins a level on LevelBeginEvent, ticks the managers every frame and runs the end of a level
// (won, defeat, goal not reached, given up) through its fixed sequence, which ends with the end
// event and LevelEndTransitionFinishedEvent. Managers that the scene does not have are left
// out of every step.
//
// Beyond the plain sequence: a level that is already beginning, running or ending is never
// begun a second time; an outcome or a give-up counts only while the level runs (not during its
// begin, and never a second time during its end); a failure inside the begin is logged and the
// managers that were begun are stopped again, so nothing is left half begun, and the begin's
// sender learns through the event's outcome that it was refused, failed or begun; and a level
// definition that was played before is rebuilt from its record, so no goal, condition or
// spawning of an earlier attempt is used again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "level/controller/LevelManagers.h"
#include "level/controller/PauseManager.h"
#include "level/rules/events/LevelEvents.h"

namespace Voredude::Gameplay::Pets {
class IPetAppearanceFactory;
}

namespace Voredude::Gameplay {

class GameplaySystem : public engine::Behaviour {
public:
    enum class LevelPhase { Idle, Beginning, Running, Ending };

    GameplaySystem() = default;
    ~GameplaySystem() override;

    // Designer settings and scene references, set by the scene's builder before Start.
    void SetPetShopKey(std::string petShopKey) { _petShopKey = std::move(petShopKey); }
    void SetManagers(const LevelManagers& managers) { _managers = managers; }
    void SetAppearanceFactory(Pets::IPetAppearanceFactory* factory) { _appearanceFactory = factory; }
    // The workstation levels; by default the module of the save service's save.
    void SetWorkstationSaveData(Save::WorkstationSaveData* saveData) { _workstationSaveData = saveData; }
    void SetForcedCleanupOverlayUptime(float seconds) { _forcedCleanupOverlayUptime = seconds; }
    void SetTimeBeforeCleanup(float seconds) { _timeBeforeCleanup = seconds; }

    const std::string& PetShopKey() const { return _petShopKey; }
    bool IsLevelInProgress() const { return _isLevelInProgress; }
    LevelPhase Phase() const { return _phase; }
    const std::shared_ptr<Levels::LevelState>& CurrentLevel() const { return _currentLevel; }

    // Event-bus listeners.
    void BeginLevel(Events::LevelBeginEvent* levelEvent);
    void HandleLevelGiveUp(Events::LevelGiveUpEvent* giveUpEvent);
    // Outcomes of the objective manager.
    void HandleWon();
    void HandleDefeat(Goals::IDefeatCondition* defeatCondition);
    void HandleGoalNotReached(Goals::Goal* goal);

    // Shows the overlay, destroys the clients of an earlier level, waits and hides it again.
    engine::Task<> ForceCleanup();

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    struct BeginRequest {
        std::shared_ptr<Levels::LevelState> level;
        int levelIndex = 0;
        Tutorials::GameplayTutorialData* tutorialData = nullptr;
        std::vector<Boosters::PreGameBooster*> boosters;
        std::shared_ptr<Events::LevelBeginOutcome> outcome;
    };
    // Which steps of a begin ran, so that a failure stops exactly those.
    struct Begun {
        bool ui = false, workstations = false, services = false, player = false, tutorial = false,
             clients = false, objectives = false, audio = false;
    };

    engine::Task<> BeginLevelAsync(BeginRequest request);
    engine::Task<> EndLevelAndCleanupAsync(std::shared_ptr<PetShopEvent> endEvent, bool won);
    void StartEnd(std::shared_ptr<PetShopEvent> endEvent, bool won);
    void StopLevel();
    void CleanupLevel();
    void RollBackBegin();
    void SetupManagers();
    void DisposeManagers();
    void AttachOutcomes();
    void DetachOutcomes();
    PlayerGameplayStats Stats() const;

    std::string _petShopKey;
    LevelManagers _managers;
    Pets::IPetAppearanceFactory* _appearanceFactory = nullptr;
    Save::WorkstationSaveData* _workstationSaveData = nullptr;
    float _forcedCleanupOverlayUptime = 0.5f;
    float _timeBeforeCleanup = 2;
    std::unique_ptr<PauseManager> _pauseManager;
    std::shared_ptr<Levels::LevelState> _currentLevel;
    bool _loseByGiveUp = false;
    bool _isLevelInProgress = false;
    LevelPhase _phase = LevelPhase::Idle;
    Begun _begun;
    bool _listening = false;
    bool _managersSetUp = false;
    engine::ScopedConnection _onWon, _onDefeated, _onGoalNotReached;
};

}  // namespace Voredude::Gameplay
