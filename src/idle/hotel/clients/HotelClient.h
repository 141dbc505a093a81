#pragma once
// A person who brings a pet to the hotel, or comes to fetch one: queues at the desk with the
// pet in its arms, hands it over at the player's tap and walks off; at check-out it walks to the
// check-out point, picks its pet up and leaves the scene with it.
#include <memory>
#include <vector>

#include "core/Entity.h"
#include "core/IHasStates.h"
#include "engine/core/Signal.h"
#include "idle/hotel/clients/HotelClientStates.h"
#include "idle/hotel/save/CheckInData.h"
#include "idle/playing/IIdleInteractable.h"
#include "level/stations/queues/PetShopQueue.h"

namespace Voredude {
class ICanMove;
}
namespace Voredude::Gameplay {
class Carrier;
}

namespace engine {
class Collider2D;
}

namespace Voredude::Idle::Hotel::Pets {
class HotelPet;
}

namespace Voredude::Idle::Hotel::Clients {

class HotelClient : public Entity,
                    public IIdleInteractable,
                    public Gameplay::Stations::ICanQueue,
                    public IHasStates<HotelClientState> {
public:
    engine::Signal<const PositionInQueue&> OnPositionInQueueChanged;
    engine::Signal<> OnFirstOfQueue;
    engine::Signal<HotelClient*> OnLeft;

    HotelClient();
    ~HotelClient() override;

    // Designer field of the template: the tap collider.
    engine::Collider2D* _collider = nullptr;

    void Setup(const ClientIdentity& identity, Navigation::IGrounded* leavePosition);
    void Tick(float deltaTime);
    void MoveToCheckIn(Pets::HotelPet* hotelPet, Gameplay::Stations::IPetShopQueue* checkInQueue);
    void CheckIn();
    void CheckOut(Pets::HotelPet* pet, Navigation::IGrounded* checkOutPoint);
    void Leave();
    void Dispose() {}

    const ClientIdentity& Identity() const { return _identity; }
    const PositionInQueue& GetPositionInQueue() const { return _positionInQueue; }
    Pets::HotelPet* Pet() const { return _pet; }
    bool IsCarryingPet() const;
    ICanMove* Movement() const { return _movement; }
    Gameplay::Carrier* Carrier() const { return _carrier; }
    HotelClientState* State() const { return _stateMachine ? _stateMachine->State() : nullptr; }
    template <typename T>
    T* GetState() const {
        return _stateMachine ? _stateMachine->GetState<T>() : nullptr;
    }

    // ICanQueue
    void HandleQueuePositionUpdated(const PositionInQueue& position) override;
    void HandleFirstInQueue() override;

    // IIdleInteractable
    void Interact() override;
    engine::GameObject& Transform() override { return GetGameObject(); }
    bool IsInteractable() override;
    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;

    Utilities::StateMachine<HotelClientState>& StateMachine() override { return *_stateMachine; }

private:
    ClientIdentity _identity;
    PositionInQueue _positionInQueue;
    ICanMove* _movement = nullptr;
    Gameplay::Carrier* _carrier = nullptr;
    Pets::HotelPet* _pet = nullptr;
    std::vector<std::unique_ptr<HotelClientState>> _ownedStates;
    std::vector<HotelClientState*> _states;
    std::unique_ptr<Utilities::StateMachine<HotelClientState>> _stateMachine;
    engine::ScopedConnection _stateChanged;
};

}  // namespace Voredude::Idle::Hotel::Clients
