#pragma once
// The composition root of the map between levels ("Main"): owns the map's managers, sets them up
// in a fixed order when the scene starts, loads the active pet shop, ticks the map every frame
// while no level runs, hands over to a level on its begin and takes control back when the
// level's end screens close. On the very first run (the first shop, no level won) it starts the
// first level by itself, 1000 ms after the shop loaded, without the pre-level screen.
//
// Beyond the plain flow: a won level's coins, its progress and a completed shop's pending reward
// are written in one save transaction; a failure inside the set-up after a shop loaded is logged
// and the map still becomes playable.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Gameplay::Events {
class LevelWonEvent;
class LevelBeginEvent;
class GoalNotReachedEvent;
class LevelDefeatEvent;
class LevelEndUIFinishedEvent;
class LevelBeginOutcome;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::TimedBonus::Events {
class InfiniteLivesBonusEvent;
}

namespace Voredude::Tutorials {
class IdleTutorialManager;
}

namespace Voredude::Idle {

class ExitAttemptEvent;
class IIdleEvent;
class IIdleUIManager;
class IdleEventHandler;
class IdleNotifications;

namespace Events {
class PetShopLoadedEvent;
class PetShopUnloadEvent;
}  // namespace Events
namespace Levels {
class LevelManager;
}
namespace Lives {
class LivesManager;
}
namespace PetShop {
class PetShopBundleData;
class PetShopDataSet;
class PetShopManager;
}  // namespace PetShop
namespace Playing {
class IdlePlayerManager;
}
namespace Audio {
class IdleAudioManager;
}
namespace Save {
class IdleSaveData;
}
namespace Rescue {
class RescueCutscenesManager;
class RescuedPetManager;
}  // namespace Rescue

class IdleSystem : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "IdleSystem";
    static constexpr const char* LogPrefix = "[IdleSystem] ";
    static constexpr int FirstRunLevelDelayMilliseconds = 1000;

    IdleSystem();
    ~IdleSystem() override;

    // The running map, if any (the test player and tools look through it).
    static IdleSystem* Current();

    // Designer fields, set by the scene's builder before the first frame.
    IIdleUIManager* _uiManager = nullptr;
    std::unique_ptr<Playing::IdlePlayerManager> _playerManager;
    std::shared_ptr<PetShop::PetShopDataSet> _petShopDataSet;
    // The loaded shop's rescued pet (a scene object of "Main"); none in scenes without one.
    Rescue::RescuedPetManager* _rescuedPetManager = nullptr;

    const PetShop::PetShopDataSet& PetShopDataSet() const { return *_petShopDataSet; }
    bool ShouldTick() const;
    bool IsLevelInProgress() const { return _isLevelInProgress; }
    bool IsFirstTimeSetup() const { return _isFirstTimeSetup; }
    bool IsStarted() const { return _started; }
    // The managers in the order they were set up (logged once the map is set up).
    const std::vector<std::string>& SetupSteps() const { return _setupSteps; }

    PetShop::PetShopManager& PetShopManager() const { return *_petShopManager; }
    Levels::LevelManager& LevelManager() const { return *_levelManager; }
    Lives::LivesManager& LivesManager() const { return *_livesManager; }
    IdleEventHandler& EventHandler() const { return *_idleEventHandler; }
    // The map tutorials (none before the set-up).
    Tutorials::IdleTutorialManager* TutorialManager() const { return _tutorialManager.get(); }

    // The pet shop the save names (the first one when it names none or one the catalogue lacks).
    std::shared_ptr<const PetShop::PetShopBundleData> GetActivePetShop() const;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    engine::Task<> StartAsync();
    bool ShouldProcessIdleEvent() const;
    void Listen(bool on);
    void HandleLevelWon(Gameplay::Events::LevelWonEvent* e);
    void HandleLevelBegun(Gameplay::Events::LevelBeginEvent* e);
    void HandleGoalNotReached(Gameplay::Events::GoalNotReachedEvent* e);
    void HandleDefeat(Gameplay::Events::LevelDefeatEvent* e);
    void HandlePetShopLoaded(Events::PetShopLoadedEvent* e);
    void HandlePetShopUnload(Events::PetShopUnloadEvent* e);
    engine::Task<> HandlePetShopLoadedAsync();
    void HandleExitAttempt(ExitAttemptEvent* e);
    void HandleLevelEnded(Gameplay::Events::LevelEndUIFinishedEvent* e);
    // The begin of the level in progress was refused or failed: the map takes over again.
    void CheckLevelBegin();
    void HandleLevelBeginFailed(const std::string& reason);
    void HandleApplicationFocusChanged(bool hasFocus);
    void HandleIdleEventStarted(IIdleEvent* idleEvent);
    void HandleIdleEventFinished(IIdleEvent* idleEvent);
    void CheckForPendingSceneEndReward();
    void HandleInfiniteLives(Voredude::TimedBonus::Events::InfiniteLivesBonusEvent* e);
    // Queues the daily bonus screen when today's day is open.
    void QueueDailyBonus();
    void TryShowNamePlayerScreen();
    // The first run: the first shop with no level won.
    bool IsFirstRun() const;
    Save::IdleSaveData* IdleSave() const;

    std::unique_ptr<PetShop::PetShopManager> _petShopManager;
    std::unique_ptr<Levels::LevelManager> _levelManager;
    std::unique_ptr<Audio::IdleAudioManager> _audioManager;
    std::unique_ptr<Lives::LivesManager> _livesManager;
    std::unique_ptr<IdleEventHandler> _idleEventHandler;
    std::unique_ptr<Tutorials::IdleTutorialManager> _tutorialManager;
    std::unique_ptr<Rescue::RescueCutscenesManager> _rescueCutscenesManager;
    std::unique_ptr<IdleNotifications> _notifications;
    bool _isLevelInProgress = false;
    bool _isFirstTimeSetup = true;
    bool _listening = false;
    bool _started = false;
    std::vector<std::string> _setupSteps;
    std::shared_ptr<Gameplay::Events::LevelBeginOutcome> _beginOutcome;
    std::string _beginLabel;
    struct Connections;
    std::unique_ptr<Connections> _connections;
};

}  // namespace Voredude::Idle
