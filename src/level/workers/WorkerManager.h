#pragma once
// The scene's workers and their controllers: sets them up, ticks them and the controllers'
// refreshes, remembers where each worker stood, and reacts to the end of a level.
#include <map>
#include <vector>

#include "core/navigation/PositionInSurface.h"
#include "engine/scene/Behaviour.h"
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

    Workers::Courier* Courier() const { return _courier; }

private:
    std::vector<Worker*> _workers;
    std::vector<WorkerController*> _workerControllers;
    std::map<Worker*, Navigation::PositionInSurface> _defaultPositions;
    Workers::Courier* _courier = nullptr;
};

}  // namespace Voredude::Gameplay::Workers
