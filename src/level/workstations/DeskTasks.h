#pragma once
// The tasks of the reception desk and the shop counter. The desk or counter listens to their
// begin and completion; the tasks only say when they can be done.
#include "level/workstations/GameplayTask.h"
#include "level/workstations/StationInterfaces.h"

namespace Voredude::Gameplay::Workstations {

class CheckInTask final : public GameplayTask {
public:
    CheckInTask(ICheckInStation* station, IPetDropOff* dropOff, IObjectContainer* petContainerStorage)
        : _station(station), _dropOff(dropOff), _petContainerStorage(petContainerStorage) {}

    // A client is at the desk, the drop-off point has a free slot (one that takes the client's
    // pet), and a pet container the client carries fits the storage.
    bool CanPerform() const override;
    float Duration() const override { return 1.f; }
    void UpdateDropOff(IPetDropOff* dropOff) { _dropOff = dropOff; }
    IPetDropOff* DropOff() const { return _dropOff; }

private:
    ICheckInStation* _station;
    IPetDropOff* _dropOff;
    IObjectContainer* _petContainerStorage;
};

class CheckOutTask final : public GameplayTask {
public:
    explicit CheckOutTask(ICheckOutStation* station) : _station(station) {}
    bool CanPerform() const override { return _station && _station->HasClient(); }
    float Duration() const override { return 1.f; }

private:
    ICheckOutStation* _station;
};

class ShopTask final : public GameplayTask {
public:
    ShopTask(IShopStation* station, float duration) : _station(station), _duration(duration) {}
    bool CanPerform() const override { return _station && _station->HasClient() && !_station->IsEmpty(); }
    float Duration() const override { return _duration; }
    void SetDuration(float duration) { _duration = duration; }

private:
    IShopStation* _station;
    float _duration;
};

// Puts the locker's equipment on the worker that asked for it.
class EquippingTask final : public GameplayTask {
public:
    EquippingTask(float duration, IEquipment* equipment) : _duration(duration), _equipment(equipment) {}
    bool CanPerform() const override;
    float Duration() const override { return _duration; }
    void SetDuration(float duration) { _duration = duration; }
    void SetHasEquipments(IHasEquipments* owner) { _owner = owner; }
    // Equips the owner, forgets it, dispatches EquippingTaskCompletedEvent, then completes.
    void Complete() override;

private:
    float _duration;
    IEquipment* _equipment;
    IHasEquipments* _owner = nullptr;
};

}  // namespace Voredude::Gameplay::Workstations
