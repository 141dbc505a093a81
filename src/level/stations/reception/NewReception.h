#pragma once
// The combined reception desk: one queue of clients, checked in (their pets go to the drop-off
// point chosen for their breed and type) and checked out (they pay and take their pets back).
// NewReception is the scene object that wires the desk; the workstation manager sets it up and
// hands the desk out as the level's check-in and check-out station.
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/stations/queues/IHasQueue.h"
#include "level/stations/queues/PetShopQueue.h"
#include "level/workstations/DeskTasks.h"
#include "level/workstations/IHasTasks.h"
#include "level/workstations/IReceptionDesk.h"
#include "level/workstations/StationInterfaces.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationData.h"

namespace Voredude::Gameplay::Stations {

class NewClientReception : public Workstations::Workstation,
                           public Workstations::ICheckInStation,
                           public Workstations::ICheckOutStation,
                           public IHasQueue,
                           public Workstations::IHasTasks {
public:
    using Workstation::Setup;
    // Keeps the queue, creates the two tasks and takes the drop-off points in designer order.
    // The storage takes the pet containers clients arrive with.
    void Setup(PetShopQueue* queue, const std::vector<Workstations::IPetDropOff*>& dropOffs,
               IObjectContainer* petContainerStorage);

    // Exactly one task: check-out while the head of the queue is checking out, else check-in.
    void GetAllTasks(std::vector<Workstations::GameplayTask*>& tasks) override;

    PetShopQueue* Queue() const override { return _queue; }
    void Join(ICanQueue* member) override;
    // The client being served (the head) leaving clears both current clients and frees a slot
    // reserved for a check-in that did not complete; then the queue moves up.
    void Leave(ICanQueue* member) override;

    bool HasClient() const override { return _currentCheckOut != nullptr || _currentCheckIn != nullptr; }
    Workstations::IPetDropOff* CurrentDropOff() const override { return _currentDropOff; }
    Workstations::ICanCheckIn* CurrentCheckIn() const override { return _currentCheckIn; }
    Workstations::ICanCheckOut* CurrentCheckOut() const { return _currentCheckOut; }
    // Chooses the drop-off point for the client's pet and signals the request.
    void BeginCheckIn(Workstations::ICanCheckIn* checkingIn) override;
    void BeginCheckOut(Workstations::ICanCheckOut* client) override;
    void ClearCheckingClients();

    const Workstations::ReceptionData* Data() const {
        return dynamic_cast<const Workstations::ReceptionData*>(Workstation::Data());
    }
    const std::vector<Workstations::IPetDropOff*>& DropOffPoints() const { return _dropOffPoints; }
    Workstations::CheckInTask* CheckInTask() const { return _checkIn.get(); }
    Workstations::CheckOutTask* CheckOutTask() const { return _checkOut.get(); }
    // The drop-off container reserved for the pet whose check-in is under way, or nullptr.
    IReservable* CheckInSlot() const { return _checkInSlot; }

    // A check-in at the head of the line that cannot be done (no slot for its pet, no room for
    // its container) and that nobody is doing lets the first client checking out behind it go
    // first: the pet holding the slot may be waiting for just that check-out, and a check-out
    // needs nothing but the desk. The check-in is asked again once its client heads the line.
    void Update(float deltaTime) override;
    // Empties the queue and cancels a reservation made for a check-in that has not completed.
    void Stop() override;
    void Dispose() override;

private:
    Workstations::IPetDropOff* ChooseDropOff(const Pets::PetSpawnSpec& spec) const;
    void HandleCheckInBegun();
    void HandleCheckInCompleted();
    void HandleCheckOutBegun();
    void HandleCheckOutCompleted();
    void CancelPendingReservation();
    // The first member behind the head that is checking out, or nullptr.
    ICanQueue* FirstCheckOutBehindHead() const;

    std::vector<Workstations::IPetDropOff*> _dropOffPoints;
    Workstations::IPetDropOff* _currentDropOff = nullptr;
    std::unique_ptr<Workstations::CheckInTask> _checkIn;
    std::unique_ptr<Workstations::CheckOutTask> _checkOut;
    PetShopQueue* _queue = nullptr;
    IReservable* _checkInSlot = nullptr;
    Workstations::ICanCheckOut* _currentCheckOut = nullptr;
    Workstations::ICanCheckIn* _currentCheckIn = nullptr;
    std::vector<engine::ScopedConnection> _taskConnections;
};

// The scene object of the combined desk, with the designer's wiring.
class NewReception : public engine::Behaviour, public Workstations::IReceptionDesk {
public:
    // Designer fields.
    void SetClientReception(NewClientReception* clientReception) { _clientReception = clientReception; }
    void SetDropOffPoints(std::vector<Workstations::IPetDropOff*> dropOffPoints) {
        _dropOffPoints = std::move(dropOffPoints);
    }
    void SetQueue(PetShopQueue* queue) { _queue = queue; }
    void SetPetContainerStorage(IObjectContainer* storage) { _petContainerStorage = storage; }

    NewClientReception* ClientReception() const { return _clientReception; }

    // Sets the desk up with the queue, the drop-off points and the storage.
    void Setup() override;
    Workstations::ICheckInStation* CheckIn() override { return _clientReception; }
    Workstations::ICheckOutStation* CheckOut() override { return _clientReception; }

private:
    NewClientReception* _clientReception = nullptr;
    std::vector<Workstations::IPetDropOff*> _dropOffPoints;
    PetShopQueue* _queue = nullptr;
    IObjectContainer* _petContainerStorage = nullptr;
};

}  // namespace Voredude::Gameplay::Stations
