/*
 * Serves the head of one queue at a desk that does both check-in and check-out. Setup builds the
 * two tasks and connects their signals; BeginCheckIn picks a drop-off point, the begun task
 * reserves a slot there, and completion hands that slot to the client. Until completion the desk
 * owns the reservation, so it is cancelled when the served client leaves, the check-in begins
 * again, a check-out is let ahead or the desk stops.
 */
#include "level/stations/reception/NewReception.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "level/pets/Pet.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/pets/PetBreed.h"
#include "level/stations/reception/DropOffClasses.h"

namespace Voredude::Gameplay::Stations {

namespace {

// With no event manager available the event is dropped and the caller carries on.
template <typename TEvent>
void DispatchSignal() {
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
        events->DispatchEvent<TEvent>();
}

}  // namespace

void NewClientReception::Setup(PetShopQueue* queue, const std::vector<Workstations::IPetDropOff*>& dropOffs,
                               IObjectContainer* petContainerStorage) {
    // Dropped before the tasks they listen to are replaced, so a second Setup leaves no handler
    // tied to the old ones.
    _taskConnections.clear();
    _queue = queue;
    _checkIn = std::make_unique<Workstations::CheckInTask>(this, nullptr, petContainerStorage);
    _taskConnections.emplace_back(
        _checkIn->OnCompleted.Connect([this](Workstations::GameplayTask*) { HandleCheckInCompleted(); }));
    _taskConnections.emplace_back(
        _checkIn->OnBegun.Connect([this](Workstations::GameplayTask*) { HandleCheckInBegun(); }));
    _checkOut = std::make_unique<Workstations::CheckOutTask>(this);
    _taskConnections.emplace_back(
        _checkOut->OnBegun.Connect([this](Workstations::GameplayTask*) { HandleCheckOutBegun(); }));
    _taskConnections.emplace_back(
        _checkOut->OnCompleted.Connect([this](Workstations::GameplayTask*) { HandleCheckOutCompleted(); }));
    _dropOffPoints.assign(dropOffs.begin(), dropOffs.end());
}

void NewClientReception::GetAllTasks(std::vector<Workstations::GameplayTask*>& tasks) {
    if (!_checkIn || !_checkOut) return;
    // An empty line, a missing queue or a head that is no desk client gives null here, and null
    // leads to the check-in task.
    auto* head =
        dynamic_cast<Workstations::IDeskClient*>(_queue != nullptr ? _queue->FirstMember() : nullptr);
    if (head != nullptr && head->IsCheckingOut())
        tasks.push_back(_checkOut.get());
    else
        tasks.push_back(_checkIn.get());
}

void NewClientReception::Join(ICanQueue* member) {
    if (_queue != nullptr) _queue->Join(member);
}

void NewClientReception::Leave(ICanQueue* member) {
    // The desk serves the head of its line. A client further back that gives up leaves the
    // check-in or check-out under way alone; the client being served that leaves before its
    // check-in completed never brings its pet, so the slot promised to it is free again.
    const bool served = _queue == nullptr || _queue->Members().empty() || _queue->Members().front() == member;
    // Judged while the leaver is still in the line, because removing it first would put someone
    // else at the front. With A, B, C in line, B leaving gives false and A's check-in goes on.
    if (served) {
        CancelPendingReservation();
        ClearCheckingClients();
    }
    if (_queue != nullptr) _queue->Leave(member);
}

// Takes the first point in designer order that fits both the breed's class and the pet's type.
// Whether that point has a free slot plays no part, so a full first match is still chosen over an
// empty later one.
Workstations::IPetDropOff* NewClientReception::ChooseDropOff(const Pets::PetSpawnSpec& spec) const {
    const Pets::Pet* pet = spec.Pet;
    const Pets::PetBreed* breed = pet != nullptr ? pet->Breed() : nullptr;
    if (breed == nullptr) return nullptr;
    const Pets::PetType* type = pet->Type();
    for (Workstations::IPetDropOff* dropOff : _dropOffPoints) {
        if (dropOff == nullptr) continue;
        if (DropOffClass::Matches(breed->DesiredDropOff(), *dropOff) && dropOff->IsPetTypeAllowed(type))
            return dropOff;
    }
    return nullptr;
}

void NewClientReception::BeginCheckIn(Workstations::ICanCheckIn* checkingIn) {
    _currentCheckIn = checkingIn;
    _currentDropOff = checkingIn != nullptr ? ChooseDropOff(checkingIn->PetSpec()) : nullptr;
    // Passed on even when null, so the task does not keep the point chosen for an earlier client.
    if (_checkIn) _checkIn->UpdateDropOff(_currentDropOff);
    if (_currentDropOff == nullptr) engine::Log::Error("Could not find the Client's desired dropoff point.");
    DispatchSignal<Events::CheckInRequestedEvent>();
}

void NewClientReception::BeginCheckOut(Workstations::ICanCheckOut* client) {
    _currentCheckOut = client;
}

void NewClientReception::HandleCheckInBegun() {
    if (_currentCheckIn == nullptr) return;
    _currentCheckIn->HandleCheckInStarted();
    // A check-in begun again after an interruption promises the pet one slot, not two.
    CancelPendingReservation();
    Pets::Pet* pet = _currentCheckIn->PetSpec().Pet;
    // The client already knows the check-in started. Without a point or a pet no slot is held, and
    // completion then finds none and keeps the client waiting.
    if (_currentDropOff == nullptr || pet == nullptr) return;
    _checkInSlot = _currentDropOff->GetContainerForDropOff(pet);
    if (_checkInSlot != nullptr)
        _checkInSlot->Reserve(pet);
    else
        engine::Log::Error("The drop-off point has no container for pet '" + pet->GetGameObject().Name() +
                           "'");
}

void NewClientReception::HandleCheckInCompleted() {
    Workstations::ICanCheckIn* client = _currentCheckIn;
    IReservable* slot = _checkInSlot;
    if (client == nullptr) return;
    if (slot == nullptr) {
        // Nowhere to take the pet: the client keeps waiting at the desk instead of walking off
        // with no destination, and the check-in is done again once a slot can be had.
        engine::Log::Error("Check-in completed without a drop-off container; the client waits");
        return;
    }
    // Forgotten before the client is told: from now on the reservation is the container's.
    _checkInSlot = nullptr;
    // If this call makes the client leave the line, Leave finds no pending slot and cancels
    // nothing, so the pet keeps its reservation.
    client->HandleCheckInFinished(slot);
    DispatchSignal<Events::CheckInFinishedEvent>();
}

void NewClientReception::HandleCheckOutBegun() {
    if (_currentCheckOut != nullptr) _currentCheckOut->HandleCheckoutStarted();
}

void NewClientReception::HandleCheckOutCompleted() {
    if (_currentCheckOut == nullptr) return;
    const auto* data = Data();
    // Without reception data the multiplier is 1.
    _currentCheckOut->HandleCheckOutFinished(data != nullptr ? data->SmilePayMultiplier() : 1.f);
}

// Lets a blocked check-in give way to a check-out. Take A at the head with no slot for its pet, B
// checking in and C checking out: the search finds C at index 2 and the line becomes C, A, B.
// GetAllTasks then offers the check-out.
void NewClientReception::Update(float /*deltaTime*/) {
    if (_queue == nullptr || !_checkIn || _currentCheckIn == nullptr || _checkIn->InProgress()) return;
    auto* head = dynamic_cast<Workstations::IDeskClient*>(_queue->FirstMember());
    if (head != nullptr && head->IsCheckingOut()) return;
    // A check-in that can be done keeps its turn, even with a check-out waiting behind it.
    if (_checkIn->CanPerform()) return;
    ICanQueue* checkOut = FirstCheckOutBehindHead();
    if (checkOut == nullptr) return;
    // Nothing of the check-in stays promised: its client asks the desk again later.
    CancelPendingReservation();
    // Has to come before MoveToFront, which tells the new head that it is first: a BeginCheckOut
    // made in answer to that would otherwise be wiped out here.
    ClearCheckingClients();
    _queue->MoveToFront(checkOut);
}

ICanQueue* NewClientReception::FirstCheckOutBehindHead() const {
    const std::vector<ICanQueue*>& members = _queue->Members();
    // Starts at 1 because the head is already being served; a line of one or none gives nullptr.
    // The queue must not be null, which Update checks beforehand.
    for (size_t i = 1; i < members.size(); ++i) {
        auto* client = dynamic_cast<Workstations::IDeskClient*>(members[i]);
        if (client != nullptr && client->IsCheckingOut()) return members[i];
    }
    return nullptr;
}

// Does nothing when no slot is held. Forgetting the slot afterwards keeps a second call from
// cancelling a reservation made there later for another pet.
void NewClientReception::CancelPendingReservation() {
    if (_checkInSlot != nullptr) _checkInSlot->CancelReservation();
    _checkInSlot = nullptr;
}

void NewClientReception::ClearCheckingClients() {
    _currentCheckOut = nullptr;
    _currentCheckIn = nullptr;
}

void NewClientReception::Stop() {
    Workstation::Stop();
    // Clear does not go through this desk's Leave, so the pending slot and the current clients are
    // dropped separately below.
    if (_queue != nullptr) _queue->Clear();
    CancelPendingReservation();
    ClearCheckingClients();
}

void NewClientReception::Dispose() {
    Workstation::Dispose();
    // Cut while the tasks still exist, since the connections belong to signals inside them.
    _taskConnections.clear();
    _checkIn.reset();
    _checkOut.reset();
    _queue = nullptr;
    _checkInSlot = nullptr;
    ClearCheckingClients();
}

void NewReception::Setup() {
    if (_clientReception == nullptr) {
        engine::Log::Error("Reception '" + GetGameObject().Name() + "' has no client reception desk");
        return;
    }
    // A missing queue is passed on as null; the desk tests for it wherever it uses the queue.
    _clientReception->Setup(_queue, _dropOffPoints, _petContainerStorage);
}

}  // namespace Voredude::Gameplay::Stations
