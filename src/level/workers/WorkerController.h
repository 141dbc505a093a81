#pragma once
// Gives its worker, whenever that worker is idle, an order to the first station of its list
// where it could perform a task; the worker manager drives its timer.
#include <typeindex>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace Voredude::Gameplay::Workstations {
class GameplayTask;
class IWorkstationService;
}  // namespace Voredude::Gameplay::Workstations

namespace Voredude::Gameplay::Workers {

class Worker;

class WorkerController : public engine::Behaviour {
public:
    // The station classes in priority order (matched by exact class).
    void Configure(Worker* worker, Workstations::IWorkstationService* workstations,
                   std::vector<std::type_index> workstationTypes, float taskRefreshInterval = 0.5f);

    void Refresh();
    void SetPauseOrders(bool paused) { _ordersPaused = paused; }
    bool OrdersPaused() const { return _ordersPaused; }
    void Tick(float deltaTime);
    float TaskRefreshInterval() const { return _taskRefreshInterval; }
    float TimeSinceLastRefresh() const { return _timeSinceLastRefresh; }

private:
    void GiveAutomaticOrder();

    std::vector<std::type_index> _workstationTypes;
    float _taskRefreshInterval = 0.5f;
    Worker* _worker = nullptr;
    Workstations::IWorkstationService* _workstationManager = nullptr;
    float _timeSinceLastRefresh = 0.f;
    bool _ordersPaused = false;
    std::vector<Workstations::GameplayTask*> _tasks;
};

}  // namespace Voredude::Gameplay::Workers
