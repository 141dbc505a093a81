#pragma once
// Holds one object at a fixed spot and can be promised (reserved) to one object ahead of its
// arrival. Empty, reserved, or holding; storing clears the reservation, Get keeps it.
#include <string>

#include "core/navigation/IGrounded.h"
#include "core/navigation/PositionInSurface.h"
#include "engine/scene/Behaviour.h"
#include "level/carrying/HeldObject.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectContainer.h"
#include "level/carrying/IReservable.h"

namespace Voredude {
class Waypoint;
}

namespace Voredude::Gameplay {

class ContainerSlot : public engine::Behaviour,
                      public IReservable,
                      public IObjectContainer,
                      public virtual Navigation::IGrounded {
public:
    ObjectChangeHandler& OnObjectChanged() override { return _onObjectChanged; }

    // Where a worker stands to use the slot: the override waypoint's position when one is
    // set, else the given position. The slot's own scene object becomes the attach point.
    void Setup(const Navigation::PositionInSurface& position);

    ICarriableObject* Object() override { return _object.Get(); }
    // The slot's own scene object, also before Setup.
    engine::GameObject* AttachPosition() override {
        return _attachPosition ? _attachPosition : &GetGameObject();
    }
    Navigation::Surface* GetSurface() override { return GetPositionInSurface().Surface; }
    Navigation::PositionInSurface GetPositionInSurface() override { return _positionInSurface; }
    Voredude::Waypoint* WaypointOverride() const { return _waypointOverride; }
    void SetWaypointOverride(Voredude::Waypoint* waypoint) { _waypointOverride = waypoint; }
    ICarriableObject* ReservedObject() const { return _reservedObject.Get(); }

    bool HasReservation() override { return _reservedObject.Get() != nullptr; }
    bool HasObject() override { return _object.Get() != nullptr; }
    void Reserve(ICarriableObject* object) override { _reservedObject.Set(object); }
    void CancelReservation() override { _reservedObject.Reset(); }

    ICarriableObject* Get(IHasObject* destination, std::string& blockType) override;
    bool CanStore(ICarriableObject* object, std::string& blockType) override;
    // Does not check CanStore; callers do.
    void Store(ICarriableObject* object) override;
    ICarriableObject* Remove(ICarriableObject* object) override;
    virtual bool Contains(ICarriableObject* object);
    // Moves the held object into the other slot.
    void TransferObject(ContainerSlot& other);

private:
    ObjectChangeHandler _onObjectChanged;
    HeldObject _reservedObject;
    engine::GameObject* _attachPosition = nullptr;
    HeldObject _object;
    Navigation::PositionInSurface _positionInSurface;
    Voredude::Waypoint* _waypointOverride = nullptr;
};

}  // namespace Voredude::Gameplay
