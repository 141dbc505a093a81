#pragma once
// The scene's workers and their controllers: sets them up, ticks them and the controllers'
// refreshes, remembers where each worker stood, and reacts to the end of a level.
#include <map>
#include <vector>

#include "core/navigation/PositionInSurface.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "level/controller/LevelManagers.h"
#include "level/workers/IWorkerProvider.h"

namespace Voredude::Gameplay::Workers {

class Courier;
class WorkerController;

class WorkerManager : public engine::Behaviour, public IWorkerProvider, public IWorkerManager {
public:
    // Never leaves itself registered after it is gone.
    ~WorkerManager() override;
    // The scene's workers and controllers, fixed for the scene.
    void Configure(std::vector<Worker*> workers, std::vector<WorkerController*> controllers);

    void Setup() override;
    void Tick(float deltaTime) override;
    void Stop() override;
    void Dispose() override;
    void SetPauseOrders(bool paused) override;
    void HandleWin() override;
    void HandleDefeat() override;
    void MoveWorkersToDefaultPositions() override;
    void GetWorkers(std::vector<Worker*>& workers) override;
    using IWorkerProvider::GetWorker;
    Worker* GetWorker(std::type_index type) override;
    void MakeWorkersCelebrate() override;

    Workers::Courier* Courier() const { return _courier.Get(); }

private:
    // The workers and controllers still alive: the scene may destroy any of them before this
    // manager (a scene torn down object by object), so each is reached through a handle that
    // knows.
    std::vector<Worker*> LiveWorkers() const;

    std::vector<engine::Ref<Worker>> _workers;
    std::vector<engine::Ref<WorkerController>> _workerControllers;
    std::map<const Worker*, Navigation::PositionInSurface> _defaultPositions;
    engine::Ref<Workers::Courier> _courier;
};

}  // namespace Voredude::Gameplay::Workers
