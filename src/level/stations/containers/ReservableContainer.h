#pragma once
// Scene component that holds one carried object and can be promised to an expected one.
#include <string>

#include "core/navigation/IGrounded.h"
#include "engine/scene/Behaviour.h"
#include "level/carrying/IObjectContainer.h"
#include "level/carrying/IReservable.h"

namespace Voredude::Gameplay::Stations {

class ReservableContainer : public engine::Behaviour,
                            public IReservable,
                            public IObjectContainer,
                            public Navigation::IGrounded {
public:
    void SetAttachPosition(engine::GameObject* attachPosition) { _attachPosition = attachPosition; }

    // IReservable
    ObjectChangeHandler& OnObjectChanged() override { return _onObjectChanged; }
    bool HasReservation() override { return _reservedFor != nullptr; }
    bool HasObject() override { return _object != nullptr; }
    // Replaces any earlier reservation.
    void Reserve(ICarriableObject* object) override { _reservedFor = object; }
    void CancelReservation() override { _reservedFor = nullptr; }
    ICarriableObject* ReservedFor() const { return _reservedFor; }

    // IHasObject, IObjectContainer
    ICarriableObject* Object() override { return _object; }
    engine::GameObject* AttachPosition() override;
    void Store(ICarriableObject* object) override;
    ICarriableObject* Remove(ICarriableObject* object) override;
    // Hands the object over, raising OnObjectChanged(object, none) before it lets go; the
    // reservation stays.
    ICarriableObject* Get(IHasObject* destination, std::string& blockType) override;
    bool CanStore(ICarriableObject* object, std::string& blockType) override;

    // IGrounded: the waypoint's.
    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;

private:
    void SetObject(ICarriableObject* object);
    Navigation::IGrounded* Grounded();

    ObjectChangeHandler _onObjectChanged;
    engine::GameObject* _attachPosition = nullptr;
    Navigation::IGrounded* _grounded = nullptr;
    ICarriableObject* _reservedFor = nullptr;
    ICarriableObject* _object = nullptr;
};

// The slot of a reception desk: it takes only a pet that is not checked in yet, and nothing
// at all while it is promised to a pet.
class ReceptionPetContainer : public ReservableContainer {
public:
    bool CanStore(ICarriableObject* object, std::string& blockType) override;
};

}  // namespace Voredude::Gameplay::Stations
