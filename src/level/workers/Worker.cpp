/*
 * Runs one worker's orders, state changes and boosts. Setup builds the queue, states and effects
 * that the other methods dereference, so it comes after SetData and before any order. An order
 * goes from GiveOrder into the queue, ExecuteFirstOrder hands the front one to the ExecutingOrder
 * state, and ExecuteOrder takes it out and tries the interaction, ending in Confused if that
 * fails. State changes pass through SwitchTo, which keeps one switch from starting inside another.
 */
#include "level/workers/Worker.h"

#include <limits>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/navigation/INavigationService.h"
#include "core/navigation/Surface.h"
#include "economy/boosters/BoosterEvents.h"
#include "engine/core/Log.h"
#include "level/pets/effects/WorkEffects.h"
#include "level/workers/IInteractable.h"
#include "level/workers/WorkerData.h"
#include "level/workers/WorkerInteractions.h"
#include "level/workstations/GameplayTask.h"

namespace Voredude::Gameplay::Workers {

Worker::Worker() : _performance(1.f, Utilities::MinMax(1.f, std::numeric_limits<float>::max())) {}

Worker::~Worker() {
    // In a destructor this call reaches Worker::Dispose and no subclass override, so a subclass
    // has to release its own listeners itself. The flag skips a worker already disposed.
    if (_listening) Dispose();
}

const std::string& Worker::Name() const {
    return GetGameObject().Name();
}

namespace {
// The walker that grounds the worker: the first other part of its scene object that is grounded.
Navigation::IGrounded* GroundOf(const Worker& worker) {
    std::vector<Navigation::IGrounded*> grounded;
    worker.GetGameObject().GetComponents<Navigation::IGrounded>(grounded);
    for (auto* part : grounded) {
        // The worker is grounded too, so without this test GetSurface could find the worker itself
        // and recurse without end.
        if (part != static_cast<const Navigation::IGrounded*>(&worker)) return part;
    }
    return nullptr;
}
}  // namespace

Navigation::Surface* Worker::GetSurface() {
    auto* ground = GroundOf(*this);
    return ground ? ground->GetSurface() : nullptr;
}

Navigation::PositionInSurface Worker::GetPositionInSurface() {
    if (auto* ground = GroundOf(*this)) return ground->GetPositionInSurface();
    // With no walker the position is still real but the surface is null, which callers have to
    // expect.
    return {nullptr, GetGameObject().Position()};
}

void Worker::Setup() {
    if (!_data) throw std::logic_error("Worker '" + Name() + "' has no worker data");
    _orders = std::make_unique<WorkerOrders>(*_data);
    _movement = GetComponent<ICanMove>();
    _ownedStates = WorkerStateFactory::CreateStates(*this);
    _states.clear();
    for (auto& state : _ownedStates) _states.push_back(state.get());
    _stateMachine = std::make_unique<Utilities::StateMachine<WorkerState>>(_states);
    // Idle is entered before OnSetup is emitted, so listeners find a current state. The status
    // effects and interactions are only created after the signal, so a listener must not use them
    // yet.
    SetState<Idle>();
    OnSetup.Emit();
    _statusEffects = std::make_unique<StatusEffectsComponent>(this);
    _interactions = GetComponent<WorkerInteractionComponent>();
    // The data's handler names are used only when the scene object has no interaction component of
    // its own. An unknown name is logged and setup carries on.
    if (_interactions == nullptr && !_data->InteractionHandlers().empty()) {
        _interactions = GetGameObject().AddComponent<WorkerInteractionComponent>();
        std::string unknown;
        if (!_interactions->AddHandlers(_data->InteractionHandlers(), unknown))
            engine::Log::Error("[Workers] '" + Name() + "': '" + unknown +
                               "' is not an interaction handler.");
    }
    if (_interactions) _interactions->Setup(*this);
    // Where the worker stands at setup becomes the spot MoveOffset later heads back to.
    _defaultPosition = GetGameObject().Position();
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
        events->AddEventListener<Boosters::Events::WorkstationMaintenanceBoosterEvent, Worker>(
            this, &Worker::HandleMaintenanceBooster);
    if (_movement) _pauseConnection = _movement->OnPauseMovement().Connect([this] { HandlePauseMovement(); });
    _listening = true;
}

void Worker::Dispose() {
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
        events->RemoveEventListener<Boosters::Events::WorkstationMaintenanceBoosterEvent, Worker>(
            this, &Worker::HandleMaintenanceBooster);
    _pauseConnection.Disconnect();
    _listening = false;
}

// A request made during a switch is parked until the running one returns. If entering
// ExecutingOrder asks for Idle, the first SetState finishes and the loop then enters Idle. There
// is one slot, so of two requests made during the same switch only the later one runs.
void Worker::SwitchTo(WorkerState* state) {
    if (_switching) {
        _pendingState = state;
        return;
    }
    _switching = true;
    _stateMachine->SetState(state);
    while (_pendingState != nullptr) {
        // The slot is emptied before the switch, so a request made by this next state is kept and
        // gives the loop another round.
        WorkerState* next = std::exchange(_pendingState, nullptr);
        _stateMachine->SetState(next);
    }
    _switching = false;
}

void Worker::Tick(float deltaTime) {
    if (_statusEffects) _statusEffects->Tick(deltaTime);
    if (_stateMachine) _stateMachine->Tick(deltaTime);
}

void Worker::MoveTo(const Navigation::PositionInSurface& position) {
    if (_movement) _movement->SetDestination(position);
}

void Worker::UnpauseWorker() {
    if (_movement) _movement->PauseMovement(false);
}

void Worker::AddStatusEffect(std::shared_ptr<StatusEffect> effect) {
    _statusEffects->Add(std::move(effect));
}
void Worker::RemoveStatusEffect(StatusEffect* effect) {
    _statusEffects->Remove(effect);
}

bool Worker::CanPerform(const Workstations::GameplayTask* task) const {
    return _data->CanPerformTask(task);
}
bool Worker::CanInteract(IInteractable* target) const {
    return _data->CanInteract(target);
}

bool Worker::IsPerformingTask() const {
    // Before Setup the current state is null, the cast yields null and the answer is false; IsIdle
    // works the same way.
    return dynamic_cast<PerformingTask*>(CurrentState()) != nullptr;
}
bool Worker::IsIdle() const {
    return dynamic_cast<Idle*>(CurrentState()) != nullptr;
}

void Worker::Stop() {
    // The queue is emptied before the switch, so Idle is entered with no old order waiting.
    _orders->Clear();
    if (_movement && _movement->HasPath()) _movement->Stop();
    SetState<Idle>();
}

// The end state is requested first, then only the boosters' bonuses are removed, each by its own
// pointer, so effects added by other callers are left alone.
void Worker::HandleLevelEnded(bool won) {
    if (won)
        SetState<Celebrating>();
    else
        SetState<Upset>();
    // Every bonus the level's boosters added leaves with it, not only the last one.
    for (auto& bonus : _performanceBonuses) _statusEffects->Remove(bonus.get());
    _performanceBonuses.clear();
}

void Worker::DoCelebration() {
    SetState<Celebrating>();
}

void Worker::MoveOffset() {
    auto* navigation = ServiceLocator::GameServices::GetService<Navigation::INavigationService>();
    if (!navigation) return;
    Navigation::Surface* surface = nullptr;
    engine::Vector3 point{};
    // If no default surface is found near the setup position, no move is ordered.
    if (navigation->TryGetNearestValidSurface(_defaultPosition, {typeid(Navigation::DefaultSurface)}, surface,
                                              point, 0.25f))
        MoveTo({surface, point});
}

WorkerInteractionResult Worker::TryInteract(IInteractable* target) {
    // A null or unavailable target, or a worker without handlers, fails here with the generic
    // result, so the handlers only see targets that accept interactions.
    if (target == nullptr || !target->IsInteractable() || _interactions == nullptr)
        return WorkerInteractionResult::GenericFail();
    return _interactions->GetInteractionResult(target);
}

void Worker::GiveOrder(IInteractable* target) {
    _orders->Add(target);
}

void Worker::ExecuteFirstOrder() {
    if (_orders->GetFirstOrder() == nullptr) return;
    auto* state = GetState<ExecutingOrder>();
    if (!state) {
        _stateMachine->SetState<ExecutingOrder>();  // logs the missing state
        return;
    }
    // The state gets its order before it is entered, so its enter code can already use it. The
    // order stays in the queue until ExecuteOrder removes it.
    state->SetOrder(_orders->Orders().front());
    SetState<ExecutingOrder>();
}

bool Worker::ExecuteOrder(WorkerOrder* order) {
    // The target is read before the removal because the order belongs to the queue and must not be
    // touched once it has been taken out.
    IInteractable* target = order->Target();
    _orders->RemoveOrder(order);
    WorkerInteractionResult result = TryInteract(target);
    if (result.Succeeded) {
        // The interaction may itself have moved the worker on, for instance through PickUp or
        // TryExecuteTask. Only a worker still executing the order goes to Idle, otherwise the new
        // state would be cut short.
        if (dynamic_cast<ExecutingOrder*>(CurrentState()) != nullptr) SetState<Idle>();
        return true;
    }
    if (auto* confused = GetState<Confused>()) confused->SetBlockType(target, result.BlockType);
    SetState<Confused>();
    // One failure drops the whole remaining queue: with three orders, a failed first one also
    // discards the other two, while a success leaves them waiting.
    if (_orders->HasOrders()) _orders->Clear();
    return false;
}

// With two orders queued, the last goes and the worker carries on with the first. When the only
// one goes, the worker stops, unless it is performing a task, which is left to finish. With an
// empty queue, only an order being executed is stopped.
void Worker::CancelLastOrder() {
    if (_orders->HasOrders()) {
        _orders->RemoveLastOrder();
        if (_orders->HasOrders() || IsPerformingTask()) return;
        Stop();
        return;
    }
    if (dynamic_cast<ExecutingOrder*>(CurrentState()) != nullptr) Stop();
}

void Worker::PickUp(ICarriableObject* object) {
    auto* state = GetState<PickingUp>();
    if (state) state->SetObject(object);
    SetState<PickingUp>();
}

bool Worker::TryExecuteTask(Workstations::GameplayTask* task) {
    // Both refusals come before any change, so a false result leaves the worker in its current
    // state.
    if (!_data->CanPerformTask(task)) return false;
    auto* state = GetState<PerformingTask>();
    if (!state) return false;
    state->SetTask(task);
    SetState<PerformingTask>();
    return true;
}

void Worker::HandlePauseMovement() {
    if (!_movement) return;
    if (_movement->IsPaused()) {
        _ordersPaused = true;
        // Only the state is left; the queue is kept, so the interrupted order is still there when
        // the pause ends. Unpausing clears the flag and changes no state.
        if (dynamic_cast<ExecutingOrder*>(CurrentState()) != nullptr) SetState<Idle>();
    } else {
        _ordersPaused = false;
    }
}

void Worker::HandleMaintenanceBooster(Boosters::Events::WorkstationMaintenanceBoosterEvent* event) {
    if (event == nullptr) return;
    auto bonus = std::make_shared<StatusEffects::PerformanceBonus>(event->PerformanceBonusPercent());
    // The bonus is also kept here so that HandleLevelEnded can remove it. Each event adds its own,
    // so two boosters give two separate effects.
    _performanceBonuses.push_back(bonus);
    AddStatusEffect(bonus);
}

}  // namespace Voredude::Gameplay::Workers
