/*
 * Holds one object and, separately, a pointer to the object it is promised to. The held object
 * changes only through Store, Remove and Get, and each of them raises the change event. CanStore
 * weighs occupancy first and the reservation second, while the reception variant adds stricter
 * tests on top.
 */
#include "level/stations/containers/ReservableContainer.h"

#include <vector>

#include "level/carrying/ICarriableObject.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/Markers.h"

namespace Voredude::Gameplay::Stations {

engine::GameObject* ReservableContainer::AttachPosition() {
    return _attachPosition != nullptr ? _attachPosition : &GetGameObject();
}

// Any successful store uses up the reservation, whoever it was for. It is cleared after SetObject,
// so listeners to the change still see it.
void ReservableContainer::Store(ICarriableObject* object) {
    SetObject(object);
    _reservedFor = nullptr;
}

ICarriableObject* ReservableContainer::Remove(ICarriableObject* object) {
    // An object that is not the one held is refused with null, and no event is raised.
    if (_object == nullptr || object != _object) return nullptr;
    SetObject(nullptr);
    return object;
}

ICarriableObject* ReservableContainer::Get(IHasObject* destination, std::string& blockType) {
    blockType.clear();
    if (_object == nullptr) {
        blockType = "Generic";
        return nullptr;
    }
    // On refusal the object stays held and blockType carries its own reason.
    if (!_object->CanBeTransferred(destination, blockType)) return nullptr;
    // Taken out is a change like any other: the station's listeners (a reception's slower
    // patience drain, the views) let go of the pet while it is still here.
    ICarriableObject* held = _object;
    // Listeners called here still find the object through Object() and HasObject(), unlike in
    // Remove, where SetObject clears the field before the event.
    _onObjectChanged.Emit(held, nullptr);
    _object = nullptr;
    return held;
}

bool ReservableContainer::CanStore(ICarriableObject* object, std::string& blockType) {
    blockType.clear();
    if (_object != nullptr) {
        blockType = "StationBusy";
        return false;
    }
    // With no reservation any object passes, null included; with one, only the very object it
    // names.
    if (_reservedFor == nullptr || object == _reservedFor) return true;
    blockType = "Reservation";
    return false;
}

// The field is updated before SetContainer and the event, so code called from either already sees
// the new object.
void ReservableContainer::SetObject(ICarriableObject* object) {
    ICarriableObject* previous = _object;
    _object = object;
    if (object != nullptr) object->SetContainer(this);
    _onObjectChanged.Emit(previous, object);
}

Navigation::IGrounded* ReservableContainer::Grounded() {
    if (_grounded == nullptr) {
        std::vector<Navigation::IGrounded*> grounded;
        GetGameObject().GetComponents<Navigation::IGrounded>(grounded);
        for (auto* candidate : grounded) {
            // Skips the container itself, which is also an IGrounded and would otherwise forward
            // to itself forever.
            if (candidate != this) {
                _grounded = candidate;
                break;
            }
        }
    }
    return _grounded;
}

Navigation::Surface* ReservableContainer::GetSurface() {
    auto* grounded = Grounded();
    return grounded != nullptr ? grounded->GetSurface() : nullptr;
}

Navigation::PositionInSurface ReservableContainer::GetPositionInSurface() {
    auto* grounded = Grounded();
    return grounded != nullptr ? grounded->GetPositionInSurface() : Navigation::PositionInSurface{};
}

bool ReceptionPetContainer::CanStore(ICarriableObject* object, std::string& blockType) {
    Pets::Pet* pet = object != nullptr ? object->AsPet() : nullptr;
    // The base class lets the promised object in, but HasReservation turns away even that pet, so
    // the reservation must be cancelled before it can be stored.
    const bool allowed = pet != nullptr && ReservableContainer::CanStore(object, blockType) &&
                         !HasReservation() && !pet->HasStatusEffect<StatusEffects::CheckedIn>();
    // Replaces the base class's reason: an occupied desk reports "Generic" here, not
    // "StationBusy".
    blockType = allowed ? "" : "Generic";
    return allowed;
}

}  // namespace Voredude::Gameplay::Stations
