/*
 * Turns the signals of one client into its next step. Setup stores the targets of the level and
 * connects a handler to each finished step; a handler picks the target and calls the matching step
 * on the client, whose next signal comes back here. Two decisions have to wait and are settled in
 * Tick: a check-out asked for during shopping, and the owner's return after the pet escaped.
 */
#include "level/rules/clients/ClientController.h"

#include "core/ModularMechanic.h"
#include "core/navigation/IGrounded.h"
#include "level/pets/Pet.h"
#include "level/rules/clients/Client.h"

namespace Voredude::Gameplay::Clients {

ClientController::~ClientController() {
    Dispose();
}

void ClientController::Setup(Client* client, Workstations::ICheckInStation* checkIn,
                             Workstations::ICheckOutStation* checkOut, Navigation::IGrounded* despawnPosition,
                             Navigation::IGrounded* storeExit, Navigation::IGrounded* returnPosition,
                             Workstations::IShopStation* shop, IObjectContainer* petContainerStorage,
                             ModularMechanic* shopMechanic) {
    // Ends the connections, timer and waiting check-out of an earlier client before the new one is
    // stored.
    Dispose();
    _client = client;
    _checkIn = checkIn;
    _checkOut = checkOut;
    _despawnPosition = despawnPosition;
    _storeExit = storeExit;
    _returnPosition = returnPosition;
    _shop = shop;
    _petContainerStorage = petContainerStorage;
    _shopMechanic = shopMechanic;
    // The handlers below use the client without testing it: they run only through connections made
    // after this point.
    if (_client == nullptr) return;

    if (ICarriableObject* carried = _client->PetSpec().Carriable) _client->PickUp(carried);

    _connections.emplace_back(_client->OnPetDroppedOff.Connect([this] { HandlePetDroppedOff(); }));
    _connections.emplace_back(_client->OnPetPickedUp.Connect([this] { HandlePetPickedUp(); }));
    _connections.emplace_back(_client->OnPetContainerStored.Connect([this] { HandlePetContainerStored(); }));
    _connections.emplace_back(_client->OnOutOfPatience.Connect([this] { HandleOutOfPatience(); }));
    _connections.emplace_back(_client->OnShoppingFinished.Connect([this] { HandleShoppingFinished(); }));
    // Withdrawn for good at this point: a mechanic enabled later does not bring the wish back. One
    // disabled later is caught by CanGoShopping(), which asks again each time.
    if (_shopMechanic == nullptr || !_shopMechanic->IsEnabled()) _client->SetWantsToGoShopping(false);
    // Only the pet known now is listened to, so the client needs its pet before this call.
    if (Pets::Pet* pet = _client->Pet()) {
        _connections.emplace_back(pet->OnEscaped.Connect([this](Pets::Pet*) {
            // A second escape while the time is running does not start it over; only the pet being
            // contained clears it.
            if (!_returnTimer) _returnTimer = 0.f;
        }));
        _connections.emplace_back(pet->OnContained.Connect([this](Pets::Pet*) { _returnTimer.reset(); }));
    }
}

// The client pointer stays, so a later Tick still runs but finds nothing waiting.
void ClientController::Dispose() {
    _connections.clear();
    _returnTimer.reset();
    _checkOutPending = false;
}

void ClientController::Tick(float deltaTime) {
    if (_client == nullptr) return;
    if (_checkOutPending && !_client->IsShopping()) {
        _checkOutPending = false;
        _client->MoveToCheckOut(_checkOut);
    }
    if (_returnTimer) {
        // The time is tested before it is increased, so the return comes one tick after the
        // tolerance is reached. With a tolerance of 1 and ticks of 0.4 the timer goes 0.4, 0.8,
        // 1.2, and the fourth tick sends the owner back.
        if (*_returnTimer < _client->Data().OwnerReturnTimeTolerance) {
            *_returnTimer += deltaTime;
        } else {
            // Cleared first, so the return happens once and an escape during it can start a new
            // timer.
            _returnTimer.reset();
            Return();
        }
    }
}

void ClientController::CheckIn() {
    if (_client != nullptr) _client->MoveToCheckIn(_checkIn);
}

void ClientController::CheckOutAsync() {
    if (_client == nullptr) return;
    if (_client->IsShopping()) {
        _checkOutPending = true;
        return;
    }
    _client->MoveToCheckOut(_checkOut);
}

void ClientController::SendClientAway() {
    if (_client == nullptr) return;
    // Both conditions are needed: a client walking out after the drop-off is leaving too, but
    // without its pet, and must go on to the branch that fetches it.
    if (_client->IsLeaving() && _client->IsCarryingPet()) return;
    if (_client->IsCarryingPet()) {
        Leave(_despawnPosition);
    } else if (!_client->IsReturning()) {
        _client->PickUpPetInContainer();
    }
}

void ClientController::CancelReturnIfPending() {
    if (_returnTimer && (_client == nullptr || !_client->IsReturning())) _returnTimer.reset();
}

void ClientController::Return() {
    // Without a return position the call does nothing, and the timer that led here is already
    // gone, so it is not tried again.
    if (_client != nullptr && _returnPosition != nullptr)
        _client->Return(_returnPosition->GetPositionInSurface());
}

bool ClientController::IsReturning() const {
    return _client != nullptr && _client->IsReturning();
}

bool ClientController::CanGoShopping() const {
    return _shopMechanic != nullptr && _shopMechanic->IsEnabled() && _shop != nullptr;
}

bool ClientController::WantsToGoShopping() const {
    return CanGoShopping() && _client != nullptr && _client->WantsToGoShopping();
}

void ClientController::HandlePetDroppedOff() {
    if (_client->IsCarryingPetContainer()) {
        // The way out is decided only after the container is stored, when OnPetContainerStored
        // leads to the same choice as below.
        _client->GoStorePetContainer(_petContainerStorage);
        return;
    }
    LeaveToStoreExitOrShop();
}

void ClientController::HandlePetContainerStored() {
    LeaveToStoreExitOrShop();
}

void ClientController::HandleShoppingFinished() {
    Leave(_storeExit);
}

void ClientController::HandlePetPickedUp() {
    Leave(_despawnPosition);
}

void ClientController::HandleOutOfPatience() {
    // Without a despawn position the client's own place serves as the destination, so it still
    // goes through its leaving step.
    _client->LeaveImpatiently(_despawnPosition != nullptr ? _despawnPosition->GetPositionInSurface()
                                                          : _client->GetPositionInSurface());
}

void ClientController::LeaveToStoreExitOrShop() {
    if (WantsToGoShopping()) {
        _client->GoShopping(_shop);
    } else {
        Leave(_storeExit);
    }
}

void ClientController::Leave(Navigation::IGrounded* position) {
    // The target is read at the moment of leaving; if it moves later, the client's destination
    // does not follow.
    _client->Leave(position != nullptr ? position->GetPositionInSurface() : _client->GetPositionInSurface());
}

}  // namespace Voredude::Gameplay::Clients
