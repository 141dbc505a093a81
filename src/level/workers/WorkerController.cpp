/*
 * Finds work for an idle worker on a timer. Each refresh goes through the station types in
 * priority order and queues an order to the first station offering a task the worker can perform.
 * Until Configure has supplied both a worker and a station service, a refresh only resets the
 * timer.
 */
#include "level/workers/WorkerController.h"

#include "level/workers/IInteractable.h"
#include "level/workers/Worker.h"
#include "level/workstations/IWorkstation.h"
#include "level/workstations/IWorkstationService.h"

namespace Voredude::Gameplay::Workers {

void WorkerController::Configure(Worker* worker, Workstations::IWorkstationService* workstations,
                                 std::vector<std::type_index> workstationTypes, float taskRefreshInterval) {
    _worker = worker;
    _workstationManager = workstations;
    _workstationTypes = std::move(workstationTypes);
    _taskRefreshInterval = taskRefreshInterval;
}

void WorkerController::Tick(float deltaTime) {
    // Time past the interval is dropped, not carried over: at 0.5 s, ticks of 0.2 s refresh on the
    // third, at 0.6, and counting restarts from 0.
    _timeSinceLastRefresh += deltaTime;
    if (_timeSinceLastRefresh >= _taskRefreshInterval) Refresh();
}

void WorkerController::Refresh() {
    // The timer restarts even when the worker is busy, so one that turns idle just afterwards
    // waits almost a full interval unless Refresh is called directly.
    _timeSinceLastRefresh = 0.f;
    if (_worker != nullptr && _worker->IsIdle() && !_ordersPaused) GiveAutomaticOrder();
}

void WorkerController::GiveAutomaticOrder() {
    if (_workstationManager == nullptr) return;
    for (const auto& type : _workstationTypes) {
        Workstations::IWorkstation* station = _workstationManager->GetWorkstation(type);
        if (station == nullptr) continue;
        _tasks.clear();
        station->GetAvailableTasks(_tasks);
        bool canPerform = false;
        for (auto* task : _tasks) canPerform = canPerform || _worker->CanPerform(task);
        if (!canPerform) continue;
        // A station that cannot be ordered to gives no order (the queue would refuse it).
        if (auto* target = dynamic_cast<IInteractable*>(station)) _worker->Orders().Add(target);
        // The search ends at the first station with a suitable task, whether or not an order came
        // of it, so later types are tried only when earlier ones have nothing to do.
        return;
    }
}

}  // namespace Voredude::Gameplay::Workers
