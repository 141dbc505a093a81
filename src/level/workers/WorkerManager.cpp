#include "level/workers/WorkerManager.h"

#include <typeinfo>

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "level/workers/Courier.h"
#include "level/workers/WorkerController.h"

namespace Voredude::Gameplay::Workers {

WorkerManager::~WorkerManager() {
    if (ServiceLocator::GameServices::GetService<IWorkerProvider>() == this)
        ServiceLocator::GameServices::DeregisterService<IWorkerProvider>();
}

void WorkerManager::Configure(std::vector<Worker*> workers, std::vector<WorkerController*> controllers) {
    _workers = std::move(workers);
    _workerControllers = std::move(controllers);
}

void WorkerManager::Setup() {
    for (auto* worker : _workers) {
        worker->Setup();
        _defaultPositions[worker] = worker->GetPositionInSurface();
    }
    _courier = nullptr;
    for (auto* worker : _workers) {
        if (typeid(*worker) == typeid(Workers::Courier)) {
            _courier = static_cast<Workers::Courier*>(worker);
            break;
        }
    }
    ServiceLocator::GameServices::RegisterService<IWorkerProvider>(this);
}

void WorkerManager::Dispose() {
    for (auto* worker : _workers) worker->Dispose();
    if (ServiceLocator::GameServices::GetService<IWorkerProvider>() == this)
        ServiceLocator::GameServices::DeregisterService<IWorkerProvider>();
}

void WorkerManager::Tick(float deltaTime) {
    for (auto* worker : _workers) worker->Tick(deltaTime);
    for (auto* controller : _workerControllers) controller->Tick(deltaTime);
}

void WorkerManager::Stop() {
    for (auto it = _workers.rbegin(); it != _workers.rend(); ++it) (*it)->Stop();
}

void WorkerManager::SetPauseOrders(bool paused) {
    for (auto* controller : _workerControllers) controller->SetPauseOrders(paused);
}

void WorkerManager::HandleWin() {
    for (auto* worker : _workers) worker->HandleLevelEnded(true);
}

void WorkerManager::HandleDefeat() {
    for (auto* worker : _workers) worker->HandleLevelEnded(false);
}

void WorkerManager::MakeWorkersCelebrate() {
    for (auto* worker : _workers) worker->SetState<Celebrating>();
}

void WorkerManager::MoveWorkersToDefaultPositions() {
    for (auto* worker : _workers) {
        auto it = _defaultPositions.find(worker);
        if (it == _defaultPositions.end()) {
            engine::Log::Error("No default position for '" + worker->Name() +
                               "'. Did you instantiate it at runtime?");
            continue;
        }
        worker->UnpauseWorker();
        worker->MoveTo(it->second);
    }
}

void WorkerManager::GetWorkers(std::vector<Worker*>& workers) {
    workers.insert(workers.end(), _workers.begin(), _workers.end());
}

Worker* WorkerManager::GetWorker(std::type_index type) {
    for (auto* worker : _workers) {
        if (std::type_index(typeid(*worker)) == type) return worker;
    }
    return nullptr;
}

}  // namespace Voredude::Gameplay::Workers
