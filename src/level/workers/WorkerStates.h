#pragma once
// A worker's behaviour from moment to moment: one object of each state class its data lists,
// made once at set-up and reused; each entry re-initialises what the state needs.
#include <memory>
#include <string>
#include <vector>

#include "core/IState.h"
#include "core/navigation/PositionInSurface.h"
#include "engine/core/Signal.h"
#include "level/carrying/HeldObject.h"
#include "level/workers/WorkerAnimationData.h"

namespace Voredude {
class ICanMove;
}
namespace Voredude::Gameplay {
class IInteractable;
class ICarriableObject;
class IObjectCarrier;
}  // namespace Voredude::Gameplay
namespace Voredude::Gameplay::Workstations {
class GameplayTask;
}

namespace Voredude::Gameplay::Workers {

class Worker;
class Courier;
class WorkerOrder;

class WorkerState : public Utilities::IState {
public:
    explicit WorkerState(Worker& worker) : _worker(worker) {}
    virtual std::string ToString() const;
    void Enter() override {}
    void Exit() override {}
    void Tick(float) override {}
    Worker& GetWorker() const { return _worker; }

protected:
    Worker& _worker;
};

class Idle : public WorkerState {
public:
    using WorkerState::WorkerState;
    void Enter() override;
    void Tick(float deltaTime) override;
};

class ExecutingOrder : public WorkerState {
public:
    static constexpr float PathRefreshInterval = 0.1f;

    explicit ExecutingOrder(Worker& worker);
    void SetOrder(std::shared_ptr<WorkerOrder> order) { _order = std::move(order); }
    bool HasOrder() const;
    WorkerOrder* Order() const { return _order.get(); }
    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;

protected:
    virtual void HandleOrderExecuted() {}
    ICanMove* _movement;

private:
    void HandlePathFinished();
    void SetDestination(const Navigation::PositionInSurface& destination);

    std::shared_ptr<WorkerOrder> _order;
    Navigation::PositionInSurface _destination;
    float _timeSincePathRefresh = 0.f;
    engine::ScopedConnection _pathFinished;
};

class CourierExecutingOrder : public ExecutingOrder {
public:
    explicit CourierExecutingOrder(Worker& worker);
    void Enter() override;
    void Exit() override;

protected:
    void HandleOrderExecuted() override;

private:
    Courier* _courier;
    bool _hasReleasedItem = false;
    engine::ScopedConnection _carrierChanged;
};

class PickingUp : public WorkerState {
public:
    explicit PickingUp(Worker& worker);
    void SetObject(ICarriableObject* object) { _objectToPickUp.Set(object); }
    bool IsPickingUpFromGround() const { return _isPickingUpFromGround; }
    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;

private:
    // Closes the hands, once: the carrier's pending pick-up (from a container or loose)
    // completes; a carrier of another kind is handed the object if it still lives.
    void StoreObject();

    PickUpData _pickUpData;
    IObjectCarrier* _carrier;
    // Reads as none once the object is destroyed (a pet gone during the bend-down).
    HeldObject _objectToPickUp;
    float _remainingTime = 0.f;
    bool _isPickingUpFromGround = false;
};

class PerformingTask : public WorkerState {
public:
    using WorkerState::WorkerState;
    std::string ToString() const override;
    void SetTask(Workstations::GameplayTask* task) { _task = task; }
    Workstations::GameplayTask* Task() const { return _task; }
    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;

protected:
    virtual void HandleTaskCompleted(Workstations::GameplayTask* task);

private:
    Workstations::GameplayTask* _task = nullptr;
    engine::ScopedConnection _completed;
};

class ReceptionistPerformingTask : public PerformingTask {
public:
    using PerformingTask::PerformingTask;

protected:
    void HandleTaskCompleted(Workstations::GameplayTask* task) override;
};

// Counts down and goes back to Idle.
class TimedWorkerState : public WorkerState {
public:
    using WorkerState::WorkerState;
    void Tick(float deltaTime) override;
    float RemainingTime() const { return _remainingTime; }

protected:
    float _remainingTime = 0.f;
};

class Celebrating : public TimedWorkerState {
public:
    explicit Celebrating(Worker& worker);
    void Enter() override;
    void Exit() override;

private:
    ICanMove* _movement;
};

class Upset : public TimedWorkerState {
public:
    explicit Upset(Worker& worker);
    void Enter() override;
    void Exit() override;

private:
    ICanMove* _movement;
};

class Confused : public TimedWorkerState {
public:
    using TimedWorkerState::TimedWorkerState;
    void SetBlockType(IInteractable* target, std::string blockType) {
        OrderTarget = target;
        OrderBlockType = std::move(blockType);
    }
    void Enter() override;

    // Kept for the views, which show why the order failed.
    IInteractable* OrderTarget = nullptr;
    std::string OrderBlockType;
};

class Waving : public TimedWorkerState {
public:
    using TimedWorkerState::TimedWorkerState;
    void Enter() override;
};

class WorkerStateFactory {
public:
    // One state per class the worker's data lists, in order; an unknown or non-state class
    // gives a null entry.
    static std::vector<std::unique_ptr<WorkerState>> CreateStates(Worker& worker);
};

}  // namespace Voredude::Gameplay::Workers
