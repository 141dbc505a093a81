#pragma once
// The earlier pair of separate desks: a check-in desk (ClientReception, wired by Reception, with
// the pet slot PetReception) and a check-out desk (ClientCheckOut, wired by CheckOut). Nothing in
// the level sets them up; a scene that uses them calls Reception::Setup and CheckOut::Setup.
#include <map>
#include <memory>
#include <vector>

#include "core/navigation/PositionInSurface.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/stations/queues/IHasQueue.h"
#include "level/stations/queues/PetShopQueue.h"
#include "level/workstations/DeskTasks.h"
#include "level/workstations/IHasTasks.h"
#include "level/workstations/StationInterfaces.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationData.h"

namespace Voredude {
class Waypoint;
}

namespace Voredude::StatusEffects {
class StatusEffect;
}

namespace Voredude::Gameplay::Stations {

class PetReception;
class PlayPen;

// Check-in only. The pet's drop-off container is fetched and reserved when the check-in
// completes; queueing clients' patience lasts the desk's client patience.
class ClientReception : public Workstations::Workstation,
                        public Workstations::ICheckInStation,
                        public IHasQueue,
                        public Workstations::IHasTasks {
public:
    using Workstation::Setup;
    void Setup(Waypoint* checkInPosition, PetShopQueue* queue,
               const std::vector<Workstations::IPetDropOff*>& dropOffs,
               IObjectContainer* petContainerStorage);

    void GetAllTasks(std::vector<Workstations::GameplayTask*>& tasks) override;
    PetShopQueue* Queue() const override { return _queue; }
    void Join(ICanQueue* member) override;
    void Leave(ICanQueue* member) override;

    bool HasClient() const override { return _currentCheckIn != nullptr; }
    Workstations::IPetDropOff* CurrentDropOff() const override { return _currentDropOff; }
    Workstations::ICanCheckIn* CurrentCheckIn() const override { return _currentCheckIn; }
    void BeginCheckIn(Workstations::ICanCheckIn* checkingIn) override;

    const Workstations::ReceptionData* Data() const {
        return dynamic_cast<const Workstations::ReceptionData*>(Workstation::Data());
    }
    // Where the client stands to check in.
    Navigation::PositionInSurface CheckInPosition() const;
    Workstations::CheckInTask* CheckInTask() const { return _checkIn.get(); }

    void Stop() override;
    void Dispose() override;

private:
    void HandleCheckInCompleted();
    void HandleJoined(ICanQueue* member);
    void HandleLeft(ICanQueue* member);

    std::unique_ptr<Workstations::CheckInTask> _checkIn;
    Waypoint* _checkInPosition = nullptr;
    PetShopQueue* _queue = nullptr;
    std::vector<Workstations::IPetDropOff*> _dropOffPoints;
    Workstations::IPetDropOff* _currentDropOff = nullptr;
    Workstations::ICanCheckIn* _currentCheckIn = nullptr;
    // The patience setter this desk gave each queueing member; only that one is taken off.
    std::map<ICanQueue*, Voredude::StatusEffects::StatusEffect*> _patienceSetters;
    std::vector<engine::ScopedConnection> _connections;
};

// Check-out only.
class ClientCheckOut : public Workstations::Workstation,
                       public Workstations::ICheckOutStation,
                       public IHasQueue,
                       public Workstations::IHasTasks {
public:
    void SetQueue(PetShopQueue* queue) { _queue = queue; }

    void GetAllTasks(std::vector<Workstations::GameplayTask*>& tasks) override;
    PetShopQueue* Queue() const override { return _queue; }
    void Join(ICanQueue* member) override;
    void Leave(ICanQueue* member) override;

    bool HasClient() const override { return _client != nullptr; }
    void BeginCheckOut(Workstations::ICanCheckOut* client) override { _client = client; }
    Workstations::ICanCheckOut* Client() const { return _client; }

    const Workstations::ReceptionData* Data() const {
        return dynamic_cast<const Workstations::ReceptionData*>(Workstation::Data());
    }
    float SmilePayMultiplier() const { return Data() != nullptr ? Data()->SmilePayMultiplier() : 1.f; }
    Workstations::CheckOutTask* CheckOutTask() const { return _checkOut.get(); }

    void Stop() override;
    void Dispose() override;

protected:
    void SetupInternal(int level) override;

private:
    std::unique_ptr<Workstations::CheckOutTask> _checkOut;
    PetShopQueue* _queue = nullptr;
    Workstations::ICanCheckOut* _client = nullptr;
    engine::ScopedConnection _completed;
};

// The scene object of the split check-in desk.
class Reception : public engine::Behaviour {
public:
    // Designer fields.
    void SetQueue(PetShopQueue* queue) { _queue = queue; }
    void SetDropOffPoints(std::vector<Workstations::IPetDropOff*> dropOffPoints) {
        _dropOffPoints = std::move(dropOffPoints);
    }
    void SetPetContainerStorage(IObjectContainer* storage) { _petContainerStorage = storage; }

    // Replaces the two desks and the check-in position, then sets the desk up.
    void Setup(PetReception* petReception, ClientReception* clientReception, Waypoint* checkInPosition);
    void Setup();
    bool IsSetup() const { return _petReception != nullptr && _clientReception != nullptr; }
    Workstations::ICheckInStation* CheckInStation() const { return _clientReception; }

private:
    PetReception* _petReception = nullptr;
    ClientReception* _clientReception = nullptr;
    Waypoint* _checkInPosition = nullptr;
    PetShopQueue* _queue = nullptr;
    std::vector<Workstations::IPetDropOff*> _dropOffPoints;
    IObjectContainer* _petContainerStorage = nullptr;
};

// The scene object of the split check-out desk.
class CheckOut : public engine::Behaviour {
public:
    // Designer fields.
    void SetClientCheckOut(ClientCheckOut* clientCheckOut) { _clientCheckOut = clientCheckOut; }
    void SetPlayPen(PlayPen* playPen) { _playPen = playPen; }
    void SetQueue(PetShopQueue* queue) { _queue = queue; }

    // Gives the queue to the desk.
    void Setup();
    Workstations::ICheckOutStation* CheckOutStation() const { return _clientCheckOut; }

private:
    ClientCheckOut* _clientCheckOut = nullptr;
    PlayPen* _playPen = nullptr;
    PetShopQueue* _queue = nullptr;
};

}  // namespace Voredude::Gameplay::Stations
