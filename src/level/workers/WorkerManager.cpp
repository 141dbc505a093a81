/*
 * Drives the scene's workers and controllers through a level: sets the workers up, ticks both, and
 * passes on pauses, stops, win and defeat. Work on the workers goes through LiveWorkers, which
 * builds a new list from the handles and leaves out those already destroyed. Configure comes
 * before Setup, which records starting positions, finds the courier and registers the manager as
 * the worker provider; Dispose or the destructor withdraws that registration.
 */
#include "level/workers/WorkerManager.h"

#include <typeinfo>

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "level/workers/Courier.h"
#include "level/workers/WorkerController.h"

namespace Voredude::Gameplay::Workers {

WorkerManager::~WorkerManager() {
    // Another provider may have registered in the meantime; only this manager's own registration
    // is withdrawn.
    if (ServiceLocator::GameServices::GetService<IWorkerProvider>() == this)
        ServiceLocator::GameServices::DeregisterService<IWorkerProvider>();
}

void WorkerManager::Configure(std::vector<Worker*> workers, std::vector<WorkerController*> controllers) {
    _workers.assign(workers.begin(), workers.end());
    _workerControllers.assign(controllers.begin(), controllers.end());
}

std::vector<Worker*> WorkerManager::LiveWorkers() const {
    std::vector<Worker*> live;
    for (const auto& worker : _workers)
        if (Worker* w = worker.Get()) live.push_back(w);
    return live;
}

void WorkerManager::Setup() {
    for (auto* worker : LiveWorkers()) {
        worker->Setup();
        _defaultPositions[worker] = worker->GetPositionInSurface();
    }
    // Cleared first, so that a repeated Setup that finds no courier does not keep the earlier one.
    _courier = {};
    for (auto* worker : LiveWorkers()) {
        // Matches the exact class, so a subclass of Courier is passed over. The match is also what
        // makes the static_cast valid.
        if (typeid(*worker) == typeid(Workers::Courier)) {
            _courier = static_cast<Workers::Courier*>(worker);
            break;
        }
    }
    ServiceLocator::GameServices::RegisterService<IWorkerProvider>(this);
}

void WorkerManager::Dispose() {
    for (auto* worker : LiveWorkers()) worker->Dispose();
    if (ServiceLocator::GameServices::GetService<IWorkerProvider>() == this)
        ServiceLocator::GameServices::DeregisterService<IWorkerProvider>();
}

void WorkerManager::Tick(float deltaTime) {
    for (auto* worker : LiveWorkers()) worker->Tick(deltaTime);
    for (const auto& controller : _workerControllers)
        if (auto* live = controller.Get()) live->Tick(deltaTime);
}

void WorkerManager::Stop() {
    auto workers = LiveWorkers();
    // Stops the workers in the reverse of their configured order.
    for (auto it = workers.rbegin(); it != workers.rend(); ++it) (*it)->Stop();
}

void WorkerManager::SetPauseOrders(bool paused) {
    for (const auto& controller : _workerControllers)
        if (auto* live = controller.Get()) live->SetPauseOrders(paused);
}

void WorkerManager::HandleWin() {
    for (auto* worker : LiveWorkers()) worker->HandleLevelEnded(true);
}

void WorkerManager::HandleDefeat() {
    for (auto* worker : LiveWorkers()) worker->HandleLevelEnded(false);
}

void WorkerManager::MakeWorkersCelebrate() {
    for (auto* worker : LiveWorkers()) worker->SetState<Celebrating>();
}

void WorkerManager::MoveWorkersToDefaultPositions() {
    for (auto* worker : LiveWorkers()) {
        auto it = _defaultPositions.find(worker);
        if (it == _defaultPositions.end()) {
            // Only workers that were live during Setup have an entry; the others are reported and
            // stay where they are.
            engine::Log::Error("No default position for '" + worker->Name() +
                               "'. Did you instantiate it at runtime?");
            continue;
        }
        worker->UnpauseWorker();
        worker->MoveTo(it->second);
    }
}

void WorkerManager::GetWorkers(std::vector<Worker*>& workers) {
    auto live = LiveWorkers();
    // Appends, so whatever the caller's list already holds is kept.
    workers.insert(workers.end(), live.begin(), live.end());
}

Worker* WorkerManager::GetWorker(std::type_index type) {
    for (auto* worker : LiveWorkers()) {
        // Compares exact classes: asking for a base class does not find a subclass. The first
        // match in configured order is returned, or null.
        if (std::type_index(typeid(*worker)) == type) return worker;
    }
    return nullptr;
}

}  // namespace Voredude::Gameplay::Workers
