#pragma once
// One of the level's staff: an entity with a state machine, an order queue, interaction
// handlers, status effects and a performance stat. Placed in the scene, set up once by the
// worker manager and ticked by it every frame.
#include <memory>
#include <string>
#include <vector>

#include "core/Entity.h"
#include "core/IHasStates.h"
#include "core/IHasStatusEffects.h"
#include "core/Stat.h"
#include "core/StatusEffectsComponent.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/IGrounded.h"
#include "level/pets/StandIns.h"
#include "level/workers/WorkerInteractionResult.h"
#include "level/workers/WorkerOrders.h"
#include "level/workers/WorkerStates.h"

namespace Voredude::Gameplay {
class ICarriableObject;
class IInteractable;
}  // namespace Voredude::Gameplay
namespace Voredude::Gameplay::StatusEffects {
class PerformanceBonus;
}
namespace Voredude::Gameplay::Workstations {
class GameplayTask;
}

namespace Voredude::Boosters::Events {
class WorkstationMaintenanceBoosterEvent;
}

namespace Voredude::Gameplay::Workers {

class WorkerData;
class WorkerInteractionComponent;

using ITaskPerformer = Pets::StandIns::ITaskPerformer;
using StatusEffect = ::Voredude::StatusEffects::StatusEffect;
using StatusEffectsComponent = ::Voredude::StatusEffects::StatusEffectsComponent;

class IHasOrders {
public:
    virtual ~IHasOrders() = default;
    virtual WorkerOrders& Orders() = 0;
};

class Worker : public Entity,
               public virtual Navigation::IGrounded,
               public IHasStates<WorkerState>,
               public IHasOrders,
               public IHasStatusEffects,
               public ITaskPerformer {
public:
    engine::Signal<> OnSetup;

    Worker();
    ~Worker() override;

    // The designer's data; set before Setup and kept alive by the caller.
    void SetData(std::shared_ptr<const WorkerData> data) { _data = std::move(data); }
    const WorkerData& Data() const { return *_data; }

    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;
    Utilities::StateMachine<WorkerState>& StateMachine() override { return *_stateMachine; }
    WorkerOrders& Orders() override { return *_orders; }
    engine::Signal<const WorkerOrders::OrderList&>& OnOrdersChanged() { return _orders->OnOrdersChanged; }
    StatusEffectsComponent& StatusEffects() override { return *_statusEffects; }
    Stat& Performance() override { return _performance; }

    virtual void Setup();
    virtual void Dispose();
    virtual void Stop();
    virtual void HandleLevelEnded(bool won);
    virtual void MoveOffset();
    virtual WorkerInteractionResult TryInteract(IInteractable* target);

    void Tick(float deltaTime);
    void MoveTo(const Navigation::PositionInSurface& position);
    void UnpauseWorker();
    ICanMove* Movement() const { return _movement; }

    void AddStatusEffect(std::shared_ptr<StatusEffect> effect);
    void RemoveStatusEffect(StatusEffect* effect);
    template <typename T>
    void RemoveStatusEffect() {
        _statusEffects->Remove<T>();
    }
    template <typename T>
    bool HasStatusEffect() const {
        return _statusEffects->HasEffect<T>();
    }

    bool CanPerform(const Workstations::GameplayTask* task) const;
    bool CanInteract(IInteractable* target) const;

    // Orders.
    void GiveOrder(IInteractable* target);
    void ExecuteFirstOrder();
    bool ExecuteOrder(WorkerOrder* order);
    void CancelLastOrder();

    // Entry points that switch state.
    void PickUp(ICarriableObject* object);
    bool TryExecuteTask(Workstations::GameplayTask* task);
    void DoCelebration();

    bool IsPerformingTask() const;
    bool IsIdle() const;
    bool OrdersPaused() const { return _ordersPaused; }
    WorkerState* CurrentState() const { return _stateMachine ? _stateMachine->State() : nullptr; }

    // Switches to the first listed state that is a T. A switch asked for while another one is
    // under way (from a state's enter or exit) runs right after it, so every exit runs once.
    template <typename T>
    void SetState() {
        if (!_stateMachine) return;
        T* state = _stateMachine->GetState<T>();
        if (state == nullptr) {
            _stateMachine->SetState<T>();  // logs that the state is missing
            return;
        }
        SwitchTo(state);
    }
    template <typename T>
    T* GetState() const {
        return _stateMachine ? _stateMachine->GetState<T>() : nullptr;
    }

    const std::string& Name() const;
    // Set up and still listening (until Dispose).
    bool IsListening() const { return _listening; }

protected:
    WorkerInteractionComponent* Interactions() const { return _interactions; }
    engine::Vector3 _defaultPosition{};
    // The bonuses the level's boosters added; all leave at the level's end.
    std::vector<std::shared_ptr<StatusEffect>> _performanceBonuses;

private:
    void SwitchTo(WorkerState* state);
    void HandlePauseMovement();
    void HandleMaintenanceBooster(Boosters::Events::WorkstationMaintenanceBoosterEvent* event);

    std::shared_ptr<const WorkerData> _data;
    WorkerInteractionComponent* _interactions = nullptr;
    std::vector<std::unique_ptr<WorkerState>> _ownedStates;
    std::vector<WorkerState*> _states;
    std::unique_ptr<Utilities::StateMachine<WorkerState>> _stateMachine;
    std::unique_ptr<StatusEffectsComponent> _statusEffects;
    Stat _performance;
    bool _ordersPaused = false;
    std::unique_ptr<WorkerOrders> _orders;
    ICanMove* _movement = nullptr;
    engine::ScopedConnection _pauseConnection;
    bool _switching = false;
    WorkerState* _pendingState = nullptr;
    bool _listening = false;
};

}  // namespace Voredude::Gameplay::Workers
