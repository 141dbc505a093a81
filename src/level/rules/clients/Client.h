#pragma once
// The customer of a level: it carries its pet in (in its arms or in a carriable container),
// queues, hands the pet over, leaves, comes back for it, pays and goes home. It owns its state
// machine, patience, carrier, status effects and queue position, performs the steps and
// raises one event per finished step; its ClientController decides what comes next.
#include <memory>
#include <string>
#include <vector>

#include "core/Entity.h"
#include "core/IHasStates.h"
#include "core/IHasStatusEffects.h"
#include "core/StatusEffectsComponent.h"
#include "core/navigation/ICanMove.h"
#include "engine/core/Signal.h"
#include "level/pets/PetSpawnSpec.h"
#include "level/pets/StandIns.h"
#include "level/rules/clients/ClientData.h"
#include "level/rules/clients/states/ClientState.h"
#include "level/stations/queues/PetShopQueue.h"
#include "level/workers/IInteractable.h"
#include "level/workers/IInteractableComposite.h"
#include "level/workstations/StationInterfaces.h"

namespace Voredude::Gameplay {
class Carrier;
class ClientSoundEffects;
class ICarriableObject;
class IHasObject;
class IObjectContainer;
class IReservable;
}  // namespace Voredude::Gameplay
namespace Voredude::Gameplay::Workstations {
class ICheckInStation;
class ICheckOutStation;
class IShopStation;
}  // namespace Voredude::Gameplay::Workstations
namespace Voredude::Gameplay::Clients {

class ClientPatience;

class Client : public Entity,
               public IHasStates<ClientState>,
               public Stations::ICanQueue,
               public IHasStatusEffects,
               public IInteractableComposite,
               public IInteractable,
               public Workstations::IDeskClient,
               public Pets::StandIns::IPetOwner {
public:
    using PositionInQueue = Stations::ICanQueue::PositionInQueue;

    engine::Signal<> OnPetDroppedOff;
    engine::Signal<> OnPetContainerStored;
    engine::Signal<> OnPetPickedUp;
    engine::Signal<const PositionInQueue&> OnPositionInQueueChanged;
    engine::Signal<> OnFirstOfQueue;
    engine::Signal<Client*> OnLeft;
    engine::Signal<Client*> OnLeaving;
    engine::Signal<Client*> OnSurfaceChanged;
    engine::Signal<> OnOutOfPatience;
    engine::Signal<> OnShoppingFinished;
    engine::Signal<> OnEnteredShop;

    Client();
    ~Client() override;

    // The template's data, shared by every client of that template; set before Setup.
    void SetData(std::shared_ptr<ClientData> data) { _data = std::move(data); }
    const ClientData& Data() const { return *_data; }
    // Attaches the level's remote record to the shared data.
    void SetRemoteData(const std::optional<ClientRemoteData>& remote);

    // Needs a Carrier, a ClientPatience and an ICanMove on the client's object.
    void Setup(int spawnIndex, bool wantsToGoShopping, float boosterProfitMultiplier);
    void SetPet(Pets::PetSpawnSpec spec) { _petSpec = spec; }
    // Status effects, then patience, then the state machine.
    void Tick(float deltaTime);
    // Stops listening to everything it listened to.
    void Dispose();

    // Steps.
    void MoveToCheckIn(Workstations::ICheckInStation* station);
    void CheckIn(Workstations::ICheckInStation* station);
    void MoveToCheckOut(Workstations::ICheckOutStation* station);
    void CheckOut(Workstations::ICheckOutStation* station);
    void GoShopping(Workstations::IShopStation* shop);
    void Shop(Workstations::IShopStation* shop);
    void GoStorePetContainer(IObjectContainer* storage);
    void StorePetContainerAt(IObjectContainer* storage);
    void DropOffPetAt(IReservable* container);
    void PickUpPetInContainer();
    void PickUpPetFrom(IHasObject* container);
    void Leave(const Navigation::PositionInSurface& position);
    void LeaveImpatiently(const Navigation::PositionInSurface& position);
    void Return(const Navigation::PositionInSurface& position);
    void GoIdle();
    void Celebrate(int roll);

    // Hand-overs.
    void DropOffPet(IReservable* container);
    void StorePetContainer(IObjectContainer* storage);
    void PickUp(ICarriableObject* object);
    void MoveTo(const Navigation::PositionInSurface& position);

    // Payment.
    void PayAndPickupPet(float smilePayMultiplier);
    // Whether a payment was made and the client smiled.
    bool Pay(float smilePayMultiplier);
    void HandleShoppingFinished(int bill);
    int BoosterBonus(int amount) const;

    void SetRandomCelebrationAnimation();
    void SetWantsToGoShopping(bool wants) { _wantsToGoShopping = wants; }
    void EnterPetShop();

    // ICanQueue
    void HandleQueuePositionUpdated(const PositionInQueue& position) override;
    void HandleFirstInQueue() override;
    const PositionInQueue& CurrentPositionInQueue() const { return _positionInQueue; }

    // IHasStates, IHasStatusEffects
    Utilities::StateMachine<ClientState>& StateMachine() override { return *_stateMachine; }
    Voredude::StatusEffects::StatusEffectsComponent& StatusEffects() override { return *_statusEffects; }
    void AddStatusEffect(std::shared_ptr<Voredude::StatusEffects::StatusEffect> effect);
    template <typename T>
    void RemoveStatusEffect() {
        _statusEffects->Remove<T>();
    }
    template <typename T>
    bool HasStatusEffect() const {
        return _statusEffects && _statusEffects->HasEffect<T>();
    }

    // IInteractable, IInteractableComposite, IGrounded
    engine::GameObject& Transform() override { return GetGameObject(); }
    bool IsInteractable() override;
    IInteractable* OtherInteractable() override;
    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;

    // Queries.
    Pets::Pet* Pet() const { return _petSpec.Pet; }
    const Pets::PetSpawnSpec& PetSpec() const { return _petSpec; }
    int SpawnIndex() const { return _spawnIndex; }
    bool WantsToGoShopping() const { return _wantsToGoShopping; }
    float BoosterProfitMultiplier() const { return _boosterProfitMultiplier; }
    bool HasPath() const { return _mover != nullptr && _mover->HasPath(); }
    bool IsCarryingPet() const;
    bool IsCarryingPetContainer() const;
    ICarriableObject* GetPetContainer() const;
    bool IsLeaving() const;
    bool IsGoingAway() const;
    bool IsReturning() const;
    bool IsShopping() const;
    bool IsCheckingOut() const override;
    bool IsLeavingImpatiently() const { return _isLeavingImpatiently; }
    bool EnteredPetShop() const { return _enteredPetShop; }
    bool ShouldShowServiceMeter() const;
    ClientState* CurrentState() const { return _stateMachine ? _stateMachine->State() : nullptr; }
    // During a switch, the state being switched to (nullptr when the client is disposed).
    ClientState* NextState() const { return _nextState; }
    template <typename T>
    T* GetState() const {
        return _stateMachine ? _stateMachine->GetState<T>() : nullptr;
    }
    template <typename T>
    bool IsIn() const {
        return dynamic_cast<T*>(CurrentState()) != nullptr;
    }
    const std::string& Name() const;

    ICanMove* Mover() const { return _mover; }
    ClientPatience* Patience() const { return _patience; }
    Carrier* GetCarrier() const { return _carrier; }
    ClientSoundEffects* SoundEffects() const { return _soundEffects; }

    // Switches to the first listed state that is a T. A switch asked for while another is
    // under way (from a state's enter or exit) runs right after it, so every exit runs once.
    template <typename T>
    T* SetState() {
        T* state = GetState<T>();
        if (state == nullptr) {
            if (_stateMachine) _stateMachine->SetState<T>();  // logs that it is missing
            return nullptr;
        }
        SwitchTo(state);
        return state;
    }

protected:
    // Leaves its state (and so any queue or station) while its sibling components still live:
    // a client destroyed without Dispose (a scene torn down) leaves no station naming it.
    void OnDestroy() override;

private:
    void SwitchTo(ClientState* state);
    void HandleCarriedObjectChanged(ICarriableObject* previous, ICarriableObject* current);
    void HandleOutOfPatience();
    void HandleStateChanged(ClientState* current);

    std::shared_ptr<ClientData> _data;
    Pets::PetSpawnSpec _petSpec;
    int _spawnIndex = 0;
    bool _wantsToGoShopping = false;
    float _boosterProfitMultiplier = 1;
    Carrier* _carrier = nullptr;
    ClientPatience* _patience = nullptr;
    ICanMove* _mover = nullptr;
    ClientSoundEffects* _soundEffects = nullptr;
    std::vector<std::unique_ptr<ClientState>> _ownedStates;
    std::vector<ClientState*> _states;
    std::unique_ptr<Utilities::StateMachine<ClientState>> _stateMachine;
    std::unique_ptr<Voredude::StatusEffects::StatusEffectsComponent> _statusEffects;
    PositionInQueue _positionInQueue;
    bool _isLeavingImpatiently = false;
    bool _enteredPetShop = false;
    bool _switching = false;
    bool _leavingPending = false;
    ClientState* _pendingState = nullptr;
    ClientState* _nextState = nullptr;
    std::vector<engine::ScopedConnection> _connections;
};

}  // namespace Voredude::Gameplay::Clients
