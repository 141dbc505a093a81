#pragma once
// What the level controller calls on the level scene's managers. Each manager of the scene
// implements its interface; GameplaySystem is handed the ones that exist and skips the rest,
// so a level runs with whatever has been built (a missing manager is left out, never faked).
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "level/rules/events/GameplayForward.h"
#include "level/rules/events/PlayerGameplayStats.h"

namespace Voredude::Input {
class IInputService;
}
namespace Voredude::Gameplay::Workstations {
class IWorkstation;
class ICheckInStation;
class ICheckOutStation;
class IShopStation;
}  // namespace Voredude::Gameplay::Workstations
namespace Voredude::Gameplay::Save {
class WorkstationSaveData;
}
namespace Voredude::Gameplay {
class IObjectContainer;
}
namespace Voredude::Gameplay::Workers {
class Worker;
}
namespace Voredude::Gameplay::Pets {
class IPetFactory;
class IPetProvider;
class IServiceFactory;
class IPetAppearanceFactory;
}  // namespace Voredude::Gameplay::Pets
namespace Voredude::Gameplay::Clients {
class IClientProvider;
}
namespace Voredude::Gameplay::Playing {
class Player;
class ICourierReleaseView;
class ICourierCancelView;
}  // namespace Voredude::Gameplay::Playing
namespace Voredude::Gameplay::Goals {
class IPostDefeatOfferDisplayer;
}

namespace Voredude::Gameplay {

// The level's music, seen by the pause manager.
class IMusicHandler {
public:
    virtual ~IMusicHandler() = default;
    virtual void SetMusicPaused(bool paused) = 0;
};

// Level audio: snapshot and music at the begin, fanfare or lose music at the end.
class IAudioManager : public IMusicHandler {
public:
    virtual void Begin(const Levels::LevelState& level) = 0;
    virtual void HandleWin() = 0;
    virtual void HandleDefeat() = 0;
    // Gives back what Begin started (music, mixer snapshots) when a begin is rolled back.
    virtual void Stop() {}
};

class IWorkstationManager {
public:
    virtual ~IWorkstationManager() = default;
    virtual void Setup(Save::WorkstationSaveData& saveData, const std::string& petShopKey) = 0;
    virtual void Begin() = 0;
    virtual void Stop() = 0;
    virtual void Dispose() = 0;
    // Every station, active or not, in order.
    virtual void GetWorkstations(std::vector<Workstations::IWorkstation*>& workstations) = 0;
    virtual Workstations::ICheckInStation* CheckIn() const = 0;
    virtual Workstations::ICheckOutStation* CheckOut() const = 0;
    // The object container of the play pen.
    virtual IObjectContainer* PickUpContainer() const = 0;
    // Where clients leave the boxes their pets came in: the one the check-in checks for room.
    virtual IObjectContainer* PetContainerStorage() const { return PickUpContainer(); }
    virtual Workstations::IShopStation* Shop() const = 0;
};

class IWorkerManager {
public:
    virtual ~IWorkerManager() = default;
    virtual void Setup() = 0;
    virtual void Tick(float deltaTime) = 0;
    // Every worker's Stop, from the last to the first.
    virtual void Stop() = 0;
    virtual void SetPauseOrders(bool paused) = 0;
    virtual void HandleWin() = 0;
    virtual void HandleDefeat() = 0;
    virtual void MoveWorkersToDefaultPositions() = 0;
    virtual void GetWorkers(std::vector<Workers::Worker*>& workers) = 0;
    virtual void Dispose() = 0;
};

class IPetManager {
public:
    virtual ~IPetManager() = default;
    virtual void Setup(Pets::IServiceFactory* serviceFactory,
                       Pets::IPetAppearanceFactory* appearanceFactory) = 0;
    virtual void Tick(float deltaTime) = 0;
    // Whether pets created from now on lose patience.
    virtual void SetPatienceEnabled(bool enabled) = 0;
    virtual void TeleportAllPetsToCheckOut() = 0;
    virtual void Dispose() = 0;
    // The manager seen as the client manager's pet factory and the objective manager's pets.
    virtual Pets::IPetFactory* PetFactory() = 0;
    virtual Pets::IPetProvider* PetProvider() = 0;
};

class IServiceManager {
public:
    virtual ~IServiceManager() = default;
    virtual void Begin(const std::vector<Workstations::IWorkstation*>& workstations,
                       const Levels::LevelState& level) = 0;
    virtual void Stop() = 0;
    // The manager seen as the pet manager's service factory.
    virtual Pets::IServiceFactory* ServiceFactory() = 0;
};

class IClientManager {
public:
    virtual ~IClientManager() = default;
    virtual void Setup(Pets::IPetFactory* petFactory, Workstations::ICheckOutStation* checkOut,
                       Workstations::ICheckInStation* checkIn, IObjectContainer* pickUpContainer,
                       Workstations::IShopStation* shop) = 0;
    virtual void Begin(const Levels::LevelState& level, bool isPatienceEnabled) = 0;
    virtual void Tick(float deltaTime) = 0;
    virtual void Stop() = 0;
    virtual void Dispose() = 0;
    virtual bool HasClients() const = 0;
    virtual void DestroyAllClients() = 0;
    // Starts sending every client out; not awaited.
    virtual void SendAllClientsAwayAsync() = 0;
    virtual int ServedClients() const = 0;
    virtual Clients::IClientProvider* ClientProvider() = 0;
};

class IPlayerManager {
public:
    virtual ~IPlayerManager() = default;
    virtual void SetInputService(Input::IInputService* inputService) = 0;
    virtual void Begin(const std::vector<Workers::Worker*>& workers,
                       Playing::ICourierReleaseView* releaseView,
                       Playing::ICourierCancelView* cancelView) = 0;
    virtual void Stop() = 0;
    // The level's player, none outside a level.
    virtual Playing::Player* GetPlayer() const = 0;
    // The player's statistics for the given number of served clients.
    virtual PlayerGameplayStats GetStats(int servedClients) const = 0;
};

class IObjectiveManager {
public:
    virtual ~IObjectiveManager() = default;
    virtual void Setup(Goals::IPostDefeatOfferDisplayer* offerDisplayer, Clients::IClientProvider* clients,
                       Pets::IPetProvider* pets) = 0;
    virtual void Begin(const Levels::LevelState& level, Playing::Player* player) = 0;
    virtual void Stop() = 0;
    virtual void Dispose() = 0;
    virtual engine::Signal<>& OnWon() = 0;
    virtual engine::Signal<Goals::IDefeatCondition*>& OnDefeated() = 0;
    virtual engine::Signal<Goals::Goal*>& OnGoalNotReached() = 0;
};

class IGameplayUIManager {
public:
    virtual ~IGameplayUIManager() = default;
    virtual engine::Task<> LoadAndSetupUI(const Levels::LevelState& level) = 0;
    virtual engine::Task<> PlayIntroAsync(const Levels::LevelState& level) = 0;
    virtual Playing::ICourierReleaseView* ReleaseButton() = 0;
    virtual Playing::ICourierCancelView* CourierCancelButton() = 0;
    virtual Goals::IPostDefeatOfferDisplayer* PostDefeatOfferDisplayer() = 0;
    virtual void Begin(const Levels::LevelState& level, int levelIndex) = 0;
    virtual void Tick(float deltaTime) = 0;
    virtual void Stop() = 0;
    virtual void ShowOverlay() = 0;
    virtual void HideOverlay() = 0;
    // Shown and not fading.
    virtual bool IsOverlayShowing() const = 0;
    // Fading in or out.
    virtual bool IsTransitioning() const = 0;
};

class IGameplayCameraManager {
public:
    virtual ~IGameplayCameraManager() = default;
    virtual void Begin() = 0;
    virtual bool InTransition() const = 0;
};

class IBoosterManager {
public:
    virtual ~IBoosterManager() = default;
    virtual void Setup() = 0;
    virtual void Begin(const std::vector<Boosters::PreGameBooster*>& selectedPreGameBoosters) = 0;
    virtual void Dispose() = 0;
};

class IGameplayTutorialManager {
public:
    virtual ~IGameplayTutorialManager() = default;
    // The data may be none.
    virtual engine::Task<> BeginAsync(Tutorials::GameplayTutorialData* tutorialData) = 0;
    virtual void Stop() = 0;
    virtual void HandleWin() = 0;
    virtual void HandleDefeat() = 0;
};

// The scene's managers as the level controller sees them; any may be none.
struct LevelManagers {
    IAudioManager* AudioManager = nullptr;
    IWorkstationManager* WorkstationManager = nullptr;
    IPetManager* PetManager = nullptr;
    IServiceManager* ServiceManager = nullptr;
    IWorkerManager* WorkerManager = nullptr;
    IClientManager* ClientManager = nullptr;
    IPlayerManager* PlayerManager = nullptr;
    IObjectiveManager* ObjectiveManager = nullptr;
    IGameplayUIManager* UIManager = nullptr;
    IGameplayCameraManager* CameraManager = nullptr;
    IBoosterManager* BoosterManager = nullptr;
    IGameplayTutorialManager* TutorialManager = nullptr;
};

}  // namespace Voredude::Gameplay
