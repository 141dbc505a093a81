#pragma once
// Decides a client's next step after each step it finishes: store the pet's container, shop or
// leave after the drop-off, go home with the pet, leave when out of patience, and come back
// angry for a pet that escaped and was not caught in time. One per client, on a child of the
// client's object; ticked with its client by the client manager.
#include <optional>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude {
class ModularMechanic;
}
namespace Voredude::Navigation {
class IGrounded;
}
namespace Voredude::Gameplay {
class IObjectContainer;
}
namespace Voredude::Gameplay::Workstations {
class ICheckInStation;
class ICheckOutStation;
class IShopStation;
}  // namespace Voredude::Gameplay::Workstations

namespace Voredude::Gameplay::Clients {

class Client;

class ClientController : public engine::Behaviour {
public:
    ~ClientController() override;

    // A carried object named by the pet spec is picked up before the controller listens, so
    // that first pick-up sends nobody away.
    void Setup(Client* client, Workstations::ICheckInStation* checkIn,
               Workstations::ICheckOutStation* checkOut, Navigation::IGrounded* despawnPosition,
               Navigation::IGrounded* storeExit, Navigation::IGrounded* returnPosition,
               Workstations::IShopStation* shop, IObjectContainer* petContainerStorage,
               ModularMechanic* shopMechanic);
    // The owner-return timer and a check-out waiting for the shopping to end.
    void Tick(float deltaTime);
    // Stops listening to the client and its pet.
    void Dispose();

    void CheckIn();
    // Sends the client to the check-out once it is not shopping (checked at once, then once
    // per tick).
    void CheckOutAsync();
    void SendClientAway();
    // A pending owner return whose client is not yet returning is dropped.
    void CancelReturnIfPending();
    void Return();
    bool IsReturning() const;
    bool CanGoShopping() const;
    bool WantsToGoShopping() const;

    Client* GetClient() const { return _client; }
    bool HasPendingReturn() const { return _returnTimer.has_value(); }

private:
    void HandlePetDroppedOff();
    void HandlePetContainerStored();
    void HandlePetPickedUp();
    void HandleOutOfPatience();
    void HandleShoppingFinished();
    void LeaveToStoreExitOrShop();
    void Leave(Navigation::IGrounded* position);

    Client* _client = nullptr;
    Workstations::ICheckInStation* _checkIn = nullptr;
    Workstations::ICheckOutStation* _checkOut = nullptr;
    Workstations::IShopStation* _shop = nullptr;
    Navigation::IGrounded* _despawnPosition = nullptr;
    Navigation::IGrounded* _storeExit = nullptr;
    Navigation::IGrounded* _returnPosition = nullptr;
    IObjectContainer* _petContainerStorage = nullptr;
    ModularMechanic* _shopMechanic = nullptr;
    std::optional<float> _returnTimer;
    bool _checkOutPending = false;
    std::vector<engine::ScopedConnection> _connections;
};

}  // namespace Voredude::Gameplay::Clients
