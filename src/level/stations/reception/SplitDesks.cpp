/*
 * Runs check-in and check-out as two desks, each with its own task, and wires them from scene
 * objects. At the check-in desk, joining the queue gives a client its patience and leaving takes
 * it away; BeginCheckIn picks a drop-off point, and completion reserves a slot there and hands it
 * to the client. The check-in task exists only after the desk's Setup, while the check-out desk
 * creates its task in SetupInternal and receives its queue separately.
 */
#include "level/stations/reception/SplitDesks.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/IHasStatusEffects.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Log.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/pets/PetBreed.h"
#include "level/stations/reception/DropOffClasses.h"

namespace Voredude::Gameplay::Stations {

namespace {

template <typename TEvent>
void DispatchSignal() {
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
        events->DispatchEvent<TEvent>();
}

}  // namespace

void ClientReception::Setup(Waypoint* checkInPosition, PetShopQueue* queue,
                            const std::vector<Workstations::IPetDropOff*>& dropOffs,
                            IObjectContainer* petContainerStorage) {
    // The queue is not owned here and may be the same one on a second Setup, so connections kept
    // from before would handle each join twice.
    _connections.clear();
    _checkInPosition = checkInPosition;
    _queue = queue;
    _dropOffPoints.assign(dropOffs.begin(), dropOffs.end());
    _checkIn = std::make_unique<Workstations::CheckInTask>(this, nullptr, petContainerStorage);
    // Beginning only tells the client. No slot is reserved until completion, so an interrupted
    // check-in leaves no reservation to cancel.
    _connections.emplace_back(_checkIn->OnBegun.Connect([this](Workstations::GameplayTask*) {
        if (_currentCheckIn != nullptr) _currentCheckIn->HandleCheckInStarted();
    }));
    _connections.emplace_back(
        _checkIn->OnCompleted.Connect([this](Workstations::GameplayTask*) { HandleCheckInCompleted(); }));
    if (_queue != nullptr) {
        // Patience follows the queue's own signals rather than this desk's Join and Leave, so it
        // does not depend on members coming through the desk.
        _connections.emplace_back(
            _queue->OnJoined.Connect([this](ICanQueue* member) { HandleJoined(member); }));
        _connections.emplace_back(_queue->OnLeft.Connect([this](ICanQueue* member) { HandleLeft(member); }));
    }
}

void ClientReception::GetAllTasks(std::vector<Workstations::GameplayTask*>& tasks) {
    // Before Setup and after Dispose there is no task, and the list is left as it was.
    if (_checkIn) tasks.push_back(_checkIn.get());
}

void ClientReception::Join(ICanQueue* member) {
    if (_queue != nullptr) _queue->Join(member);
}

void ClientReception::Leave(ICanQueue* member) {
    // Only the client being served (the head) ends the check-in; one further back that gives
    // up leaves it alone.
    const bool served = _queue == nullptr || _queue->Members().empty() || _queue->Members().front() == member;
    if (_queue != nullptr) _queue->Leave(member);
    if (served) _currentCheckIn = nullptr;
}

void ClientReception::BeginCheckIn(Workstations::ICanCheckIn* checkingIn) {
    _currentCheckIn = checkingIn;
    // Cleared first, so a client whose pet, breed or matching point is missing does not inherit
    // the previous client's drop-off point.
    _currentDropOff = nullptr;
    // The breed's class alone decides here; the pet's type plays no part.
    const Pets::Pet* pet = checkingIn != nullptr ? checkingIn->PetSpec().Pet : nullptr;
    if (const Pets::PetBreed* breed = pet != nullptr ? pet->Breed() : nullptr) {
        for (Workstations::IPetDropOff* dropOff : _dropOffPoints) {
            if (dropOff != nullptr && DropOffClass::Matches(breed->DesiredDropOff(), *dropOff)) {
                // The first match in list order wins; a full slot does not send the search on to
                // the next point.
                _currentDropOff = dropOff;
                break;
            }
        }
    }
    if (_checkIn) _checkIn->UpdateDropOff(_currentDropOff);
    if (_currentDropOff == nullptr) engine::Log::Error("Could not find the Client's desired dropoff point.");
    DispatchSignal<Events::CheckInRequestedEvent>();
}

void ClientReception::HandleCheckInCompleted() {
    Workstations::ICanCheckIn* client = _currentCheckIn;
    if (client == nullptr) return;
    Pets::Pet* pet = client->PetSpec().Pet;
    // The container is asked for only now. A missing point, pet or container all give null and
    // lead to the waiting branch.
    IReservable* slot =
        _currentDropOff != nullptr && pet != nullptr ? _currentDropOff->GetContainerForDropOff(pet) : nullptr;
    if (slot == nullptr) {
        // Nowhere to take the pet: the client keeps waiting rather than walking off with no
        // destination.
        engine::Log::Error("Check-in completed without a drop-off container; the client waits");
        // The current client stays set, so completing the task again tries once more for the same
        // client.
        return;
    }
    // Reserved before the client hears of the slot, so it is already promised to this pet when the
    // client acts on it.
    slot->Reserve(pet);
    client->HandleCheckInFinished(slot);
    _currentCheckIn = nullptr;
    DispatchSignal<Events::CheckInFinishedEvent>();
}

// Gives a joining member the patience from the desk's data. A member that carries no status
// effects, or a desk without data, is passed over without an entry in the map.
void ClientReception::HandleJoined(ICanQueue* member) {
    auto* subject = dynamic_cast<IHasStatusEffects*>(member);
    const auto* data = Data();
    if (subject == nullptr || data == nullptr) return;
    auto setter = std::make_shared<StatusEffects::PatienceDurationSetter>(data->ClientPatience());
    if (!setter->CanApply(subject)) return;
    // Recorded only once the effect is known to apply, so HandleLeft ignores members that got
    // none. The map holds a bare pointer that just identifies the effect for removal; it does not
    // keep it alive.
    _patienceSetters[member] = setter.get();
    subject->StatusEffects().Add(setter);
}

// Called both by the queue's signal and directly by Stop. Since the entry is erased, a second call
// for the same member does nothing.
void ClientReception::HandleLeft(ICanQueue* member) {
    auto it = _patienceSetters.find(member);
    if (it == _patienceSetters.end()) return;
    if (auto* subject = dynamic_cast<IHasStatusEffects*>(member)) subject->StatusEffects().Remove(it->second);
    _patienceSetters.erase(it);
}

// Without a waypoint the result is a default-constructed position, not an error.
Navigation::PositionInSurface ClientReception::CheckInPosition() const {
    return _checkInPosition != nullptr ? _checkInPosition->GetPositionInSurface()
                                       : Navigation::PositionInSurface{};
}

void ClientReception::Stop() {
    Workstation::Stop();
    if (_queue != nullptr) {
        // Emptying the line tells nobody: the patience this desk set is taken off here.
        for (ICanQueue* member : _queue->Members()) HandleLeft(member);
        // Has to follow the loop, which walks the member list that this empties.
        _queue->Clear();
    }
    _patienceSetters.clear();
}

void ClientReception::Dispose() {
    Workstation::Dispose();
    // Cut before the task is destroyed, because some of these connections belong to its signals.
    _connections.clear();
    _checkIn.reset();
    _currentCheckIn = nullptr;
}

void ClientCheckOut::SetupInternal(int level) {
    (void)level;
    _checkOut = std::make_unique<Workstations::CheckOutTask>(this);
    _completed = _checkOut->OnCompleted.Connect([this](Workstations::GameplayTask*) {
        if (_client == nullptr) return;
        Workstations::ICanCheckOut* client = _client;
        // Emptied before the client is told, so a client set during the call below is not wiped
        // out afterwards.
        _client = nullptr;
        client->HandleCheckOutFinished(SmilePayMultiplier());
    });
}

void ClientCheckOut::GetAllTasks(std::vector<Workstations::GameplayTask*>& tasks) {
    if (_checkOut) tasks.push_back(_checkOut.get());
}

void ClientCheckOut::Join(ICanQueue* member) {
    if (_queue != nullptr) _queue->Join(member);
}

void ClientCheckOut::Leave(ICanQueue* member) {
    if (_queue != nullptr) _queue->Leave(member);
}

void ClientCheckOut::Stop() {
    Workstation::Stop();
    if (_queue != nullptr) _queue->Clear();
    // With no client set, a later completion of the task returns at once and nobody is finished.
    _client = nullptr;
}

void ClientCheckOut::Dispose() {
    Workstation::Dispose();
    _completed.Disconnect();
    _checkOut.reset();
    _client = nullptr;
}

// Replaces only these three parts. The queue, drop-off points and container storage come from
// fields it leaves alone, so they must be set before this call, which passes them on at once.
void Reception::Setup(PetReception* petReception, ClientReception* clientReception,
                      Waypoint* checkInPosition) {
    _petReception = petReception;
    _clientReception = clientReception;
    _checkInPosition = checkInPosition;
    Setup();
}

void Reception::Setup() {
    if (_clientReception == nullptr) {
        engine::Log::Error("Reception '" + GetGameObject().Name() + "' has no check-in desk");
        return;
    }
    _clientReception->Setup(_checkInPosition, _queue, _dropOffPoints, _petContainerStorage);
}

void CheckOut::Setup() {
    if (_clientCheckOut == nullptr) {
        engine::Log::Error("Check-out '" + GetGameObject().Name() + "' has no check-out desk");
        return;
    }
    // Only the queue is handed over here; until then the desk's Join and Leave do nothing.
    _clientCheckOut->SetQueue(_queue);
}

}  // namespace Voredude::Gameplay::Stations
