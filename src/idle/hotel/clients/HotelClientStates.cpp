/*
 * Holds what a client does on entering, ticking and exiting its states. CheckingIn joins the
 * desk's queue and waits for a tap, Leaving walks to the exit and reports OnLeft, and CheckingOut
 * meets the pet, picks it up and passes on to Leaving. Targets such as the queue and the two
 * positions must be set before a state is entered, because Enter reads them.
 */
#include "idle/hotel/clients/HotelClientStates.h"

#include "core/navigation/ICanMove.h"
#include "engine/core/Log.h"
#include "idle/hotel/clients/HotelClient.h"
#include "idle/hotel/pets/HotelPet.h"
#include "level/carrying/Carrier.h"
#include "level/stations/queues/PetShopQueue.h"

namespace Voredude::Idle::Hotel::Clients {

void CheckingIn::Enter() {
    _hasBegunCheckIn = false;
    _inFrontOfQueue = false;
    _joined = false;
    if (!_checkInQueue) {
        engine::Log::Error("'" + _client->GetGameObject().Name() + "' tried to check into a null station");
        _client->StateMachine().SetState<Idle>();
        return;
    }
    // The signals are connected before Join, so a place or head-of-queue notice sent during the
    // joining itself is not missed.
    if (auto* movement = _client->Movement())
        _pathFinished = movement->OnPathFinished().Connect([this] { HandlePathFinished(); });
    _positionChanged = _client->OnPositionInQueueChanged.Connect(
        [this](const Gameplay::Stations::ICanQueue::PositionInQueue& position) {
            if (auto* movement = _client->Movement()) movement->SetDestination(position.Position);
        });
    _firstOfQueue = _client->OnFirstOfQueue.Connect([this] { _inFrontOfQueue = true; });
    _joined = true;
    _checkInQueue->Join(_client);
}

void CheckingIn::HandlePathFinished() {
    if (ShouldCheckIn()) RequestCheckIn();
}

void CheckingIn::RequestCheckIn() {
    // From here a tap can complete the check-in, provided the client is also first in the queue.
    _hasBegunCheckIn = true;
    OnCheckInStarted.Emit();
}

void CheckingIn::HandleInteracted() {
    // Only once the client has reached the head of the queue and stands there.
    if (_hasBegunCheckIn && _inFrontOfQueue) _client->CheckIn();
}

void CheckingIn::Exit() {
    _pathFinished = engine::ScopedConnection();
    _positionChanged = engine::ScopedConnection();
    _firstOfQueue = engine::ScopedConnection();
    // Frees the place however the state ends, by hand-over or by being sent away; `_joined` skips
    // a client that never entered the queue.
    if (_joined && _checkInQueue) _checkInQueue->Leave(_client);
    _joined = false;
}

void Leaving::Enter() {
    _left = false;
    if (auto* movement = _client->Movement(); movement && _leavePosition)
        movement->SetDestination(_leavePosition->GetPositionInSurface());
}

void Leaving::Tick(float) {
    auto* movement = _client->Movement();
    // No path left means the client has arrived. One without movement, or with no exit to walk to,
    // counts as gone on its first tick without a path.
    if (_left || (movement && movement->HasPath())) return;
    // Set before the signal, because the listener may remove the client; nothing may follow the
    // Emit.
    _left = true;
    _client->OnLeft.Emit(_client);
}

void CheckingOut::Enter() {
    _timeSinceLastDestinationUpdate = 0;
    if (!_checkOutPosition) return;
    const auto point = _checkOutPosition->GetPositionInSurface();
    // Pet and owner head for the same point, so they approach each other.
    if (auto* pet = _client->Pet()) pet->Call(point);
    if (auto* movement = _client->Movement()) movement->SetDestination(point);
}

void CheckingOut::Tick(float deltaTime) {
    auto* pet = _client->Pet();
    if (!pet) return;
    _timeSinceLastDestinationUpdate += deltaTime;
    if (_timeSinceLastDestinationUpdate >= UpdateIntervalInSeconds) {
        _timeSinceLastDestinationUpdate = 0;
        // The pet moves too, so the owner's target is renewed at intervals, while the distance
        // below is checked each tick.
        if (auto* movement = _client->Movement()) movement->SetDestination(pet->GetPositionInSurface());
    }
    const auto own = _client->GetGameObject().Position();
    if (engine::Vector3::Distance(own, pet->GetGameObject().Position()) > PickUpDistance) return;
    // Stored before leaving, so that the pet is carried out and removed together with its owner.
    if (auto* carrier = _client->Carrier()) carrier->Store(pet);
    _client->StateMachine().SetState<Leaving>();
}

// The client looks its states up by type, so each one it switches to must be created here.
std::vector<std::unique_ptr<HotelClientState>> HotelClientStateFactory::CreateStates(HotelClient& client) {
    std::vector<std::unique_ptr<HotelClientState>> states;
    states.push_back(std::make_unique<Idle>(client));
    states.push_back(std::make_unique<CheckingIn>(client));
    states.push_back(std::make_unique<Leaving>(client));
    states.push_back(std::make_unique<CheckingOut>(client));
    return states;
}

}  // namespace Voredude::Idle::Hotel::Clients
