/*
 * Decides what a worker does from moment to moment, one state at a time. Idle starts the first
 * waiting order, ExecutingOrder walks to the target and hands the order to the worker on arrival,
 * and the pick-up, task and reaction states lead back to Idle when they are done. Signals
 * connected and movement paused in Enter are released in Exit, so a state may be cut short at any
 * time. The factory builds the states from the names in the worker's data.
 */
#include "level/workers/WorkerStates.h"

#include <cmath>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/TypeName.h"
#include "core/navigation/ICanMove.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "level/carrying/Carrier.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/workers/Courier.h"
#include "level/workers/IInteractable.h"
#include "level/workers/Worker.h"
#include "level/workers/WorkerData.h"
#include "level/workers/WorkerTypes.h"
#include "level/workstations/DeskTasks.h"
#include "level/workstations/GameplayTask.h"

namespace Voredude::Gameplay::Workers {

std::string WorkerState::ToString() const {
    return TypeNameOf(*this);
}

// Idle

void Idle::Enter() {}

void Idle::Tick(float) {
    // Asked on every tick, so an order held back by a pause starts on the first idle tick after
    // the pause is lifted.
    if (_worker.Orders().HasOrders() && !_worker.OrdersPaused()) _worker.ExecuteFirstOrder();
}

// ExecutingOrder

ExecutingOrder::ExecutingOrder(Worker& worker) : WorkerState(worker), _movement(worker.Movement()) {}

// An order without a target counts as no order.
bool ExecutingOrder::HasOrder() const {
    return _order && _order->Target() != nullptr;
}

void ExecutingOrder::Enter() {
    if (!HasOrder()) {
        _worker.SetState<Idle>();
        return;
    }
    // Connected before the walk is requested, so a path that finishes at once is still noticed.
    if (_movement) _pathFinished = _movement->OnPathFinished().Connect([this] { HandlePathFinished(); });
    SetDestination(_order->Target()->GetPositionInSurface());
    _timeSincePathRefresh = 0.f;
}

void ExecutingOrder::Exit() {
    _pathFinished.Disconnect();
}

void ExecutingOrder::SetDestination(const Navigation::PositionInSurface& destination) {
    _destination = destination;
    _worker.MoveTo(destination);
}

void ExecutingOrder::Tick(float deltaTime) {
    if (!_movement || !_movement->HasPath() || !HasOrder()) return;
    _timeSincePathRefresh += deltaTime;
    if (_timeSincePathRefresh < PathRefreshInterval) return;
    // Set to zero instead of lowered by the interval, so one long frame causes a single refresh.
    _timeSincePathRefresh = 0.f;
    const auto current = _order->Target()->GetPositionInSurface();
    // Measured from the last requested destination, not from the last check, so a target that
    // drifts slowly is followed once its small steps add up.
    const engine::Vector3 d = current.Position - _destination.Position;
    // Nearer than 1e-5 counts as the same point.
    if (d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f) SetDestination(current);
}

void ExecutingOrder::HandlePathFinished() {
    if (!HasOrder()) return;
    // The order may leave the queue (and this state) during the interaction: keep it alive.
    std::shared_ptr<WorkerOrder> order = _order;
    // The follow-up runs only when the worker reports the order as carried out.
    if (_worker.ExecuteOrder(order.get())) HandleOrderExecuted();
}

// CourierExecutingOrder

CourierExecutingOrder::CourierExecutingOrder(Worker& worker)
    : ExecutingOrder(worker), _courier(dynamic_cast<Courier*>(&worker)) {}

void CourierExecutingOrder::Enter() {
    ExecutingOrder::Enter();
    // Cleared for each order, so that a release during an earlier one does not count.
    _hasReleasedItem = false;
    if (_courier && _courier->GetCarrier()) {
        _carrierChanged = _courier->GetCarrier()->OnCarriedObjectChanged().Connect(
            [this](ICarriableObject*, ICarriableObject* current) {
                // No current object means the hands have just been emptied. The flag stays set
                // until the next order, for HandleOrderExecuted to read.
                if (current == nullptr) _hasReleasedItem = true;
            });
    }
}

void CourierExecutingOrder::Exit() {
    ExecutingOrder::Exit();
    _carrierChanged.Disconnect();
}

void CourierExecutingOrder::HandleOrderExecuted() {
    // The courier steps aside only after emptying its hands during this order and with nothing
    // left in the queue; after a mere pick-up it stays put.
    if (_courier && _hasReleasedItem && !_courier->Orders().HasOrders()) _courier->MoveOffset();
}

// PickingUp

PickingUp::PickingUp(Worker& worker) : WorkerState(worker), _carrier(worker.GetComponent<IObjectCarrier>()) {
    if (worker.Data().AnimationData().PickUp) {
        _pickUpData = *worker.Data().AnimationData().PickUp;
    } else {
        engine::Log::Error("[Workers] '" + worker.Name() +
                           "' picks up without a pick-up record; using the default one.");
    }
}

void PickingUp::Enter() {
    auto* carrier = dynamic_cast<Carrier*>(_carrier);
    ICarriableObject* object = _objectToPickUp.Get();
    if (object == nullptr || _carrier == nullptr) {
        // The object may have gone since it was promised; the promise is dropped before giving up.
        if (carrier) carrier->CancelPickUp();
        _worker.SetState<Idle>();
        return;
    }
    const float offset = std::fabs(_worker.GetGameObject().Position().y - object->transform().Position().y);
    // Only the height difference counts, up or down. With a threshold of 0.5, an object 0.2 away
    // in height gets the timed bend-down, while one 1.0 away is stored at once.
    _isPickingUpFromGround = offset <= _pickUpData.MinRequiredOffsetToTrigger;
    if (_isPickingUpFromGround) {
        _remainingTime = _pickUpData.Duration;
        return;
    }
    // Stored before the state changes, because Exit cancels a pick-up that is still pending.
    StoreObject();
    _worker.SetState<Idle>();
}

void PickingUp::StoreObject() {
    ICarriableObject* object = _objectToPickUp.Get();
    // Forgotten before storing, so later ticks see no object and do not store it a second time.
    _objectToPickUp.Reset();
    if (auto* carrier = dynamic_cast<Carrier*>(_carrier)) {
        // The pick-up decides: a loose pet taken by someone else or gone meanwhile stays so.
        carrier->CompletePickUp();
        return;
    }
    // Other carriers have no pending pick-up to complete, so the object is stored directly,
    // provided the hands are still free.
    if (object != nullptr && _carrier != nullptr && !_carrier->IsCarryingObject()) _carrier->Store(object);
}

void PickingUp::Tick(float deltaTime) {
    _remainingTime -= deltaTime;
    // Elapsed time is Duration minus what remains: with Duration 1.0 and PickUpTime 0.4, 0.5
    // remaining means 0.5 elapsed, and the object is stored. This comes before the end check, so
    // one long tick can store the object and then finish.
    if (_objectToPickUp.Get() != nullptr && _pickUpData.Duration - _remainingTime >= _pickUpData.PickUpTime)
        StoreObject();
    if (_remainingTime <= 0) _worker.SetState<Idle>();
}

void PickingUp::Exit() {
    // Stopped before the hands closed: the object goes back where it came from (a loose one
    // is no longer promised).
    if (auto* carrier = dynamic_cast<Carrier*>(_carrier)) carrier->CancelPickUp();
    _objectToPickUp.Reset();
}

// PerformingTask

std::string PerformingTask::ToString() const {
    return WorkerState::ToString() + " (" + (_task ? TypeNameOf(*_task) : std::string("null")) + ")";
}

void PerformingTask::Enter() {
    if (_task == nullptr) {
        _worker.SetState<Idle>();
        return;
    }
    // Connected before Begin, so a task that completes while beginning is still heard.
    _completed =
        _task->OnCompleted.Connect([this](Workstations::GameplayTask* task) { HandleTaskCompleted(task); });
    _task->Begin();
}

void PerformingTask::Tick(float deltaTime) {
    // Performance scales the time worked: at 2, a tick of 0.1 advances the task by 0.2.
    if (_task) _task->Perform(_worker.Performance().Value() * deltaTime);
}

void PerformingTask::Exit() {
    if (_task == nullptr) return;
    _completed.Disconnect();
    // Forgotten so that entering again without a new task goes to Idle instead of repeating this
    // one.
    _task = nullptr;
}

void PerformingTask::HandleTaskCompleted(Workstations::GameplayTask*) {
    // Steps aside only when nothing is queued; otherwise Idle goes straight on to the next order.
    if (!_worker.Orders().HasOrders()) _worker.MoveOffset();
    _worker.SetState<Idle>();
}

void ReceptionistPerformingTask::HandleTaskCompleted(Workstations::GameplayTask* task) {
    // A finished check-out leads to Waving and skips the step aside; other tasks end in the usual
    // way.
    if (dynamic_cast<Workstations::CheckOutTask*>(task) != nullptr) {
        _worker.SetState<Waving>();
        return;
    }
    PerformingTask::HandleTaskCompleted(task);
}

// Timed reactions

void TimedWorkerState::Tick(float deltaTime) {
    _remainingTime -= deltaTime;
    // A duration of zero ends the reaction on its first tick.
    if (_remainingTime <= 0) _worker.SetState<Idle>();
}

Celebrating::Celebrating(Worker& worker) : TimedWorkerState(worker), _movement(worker.Movement()) {}
void Celebrating::Enter() {
    _remainingTime = _worker.Data().AnimationData().WinDuration;
    // The worker stands still for the celebration; Exit lifts the pause even when another state
    // cuts it short.
    if (_movement) _movement->PauseMovement(true);
}
void Celebrating::Exit() {
    if (_movement) _movement->PauseMovement(false);
}

Upset::Upset(Worker& worker) : TimedWorkerState(worker), _movement(worker.Movement()) {}
void Upset::Enter() {
    _remainingTime = _worker.Data().AnimationData().LoseDuration;
    // Paired with Exit in the same way as in Celebrating.
    if (_movement) _movement->PauseMovement(true);
}
void Upset::Exit() {
    if (_movement) _movement->PauseMovement(false);
}

void Confused::Enter() {
    _remainingTime = _worker.Data().AnimationData().ConfusionDuration;
    // Announces the blocked action on each entry. Without an event manager the state still runs
    // its time.
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
        events->DispatchEvent<Events::ActionBlockedEvent>();
}

void Waving::Enter() {
    // A worker without a waving duration gets 0 and returns to Idle on the next tick.
    _remainingTime = _worker.Data().AnimationData().WavingDuration.value_or(0.f);
}

// Factory

std::vector<std::unique_ptr<WorkerState>> WorkerStateFactory::CreateStates(Worker& worker) {
    // The states are created by class name, so their types have to be registered before the first
    // lookup.
    RegisterWorkerTypes();
    std::vector<std::unique_ptr<WorkerState>> states;
    for (const auto& name : worker.Data().States()) {
        auto state = engine::TypeRegistry::Global().Create<WorkerState, Worker&>(name, worker);
        if (!state) engine::Log::Error("[Workers] '" + name + "' is not a worker state.");
        states.push_back(std::move(state));
    }
    return states;
}

}  // namespace Voredude::Gameplay::Workers
