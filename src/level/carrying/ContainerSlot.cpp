/*
 * Keeps one object and one reservation for a spot and tells listeners about changes of the object.
 * Callers ask CanStore before Store, which replaces whatever is held. Get and Remove both empty
 * the slot, but only Get lets the object refuse the transfer, and only Remove clears the
 * reservation.
 */
#include "level/carrying/ContainerSlot.h"

#include "core/navigation/Waypoint.h"
#include "engine/core/Log.h"

namespace Voredude::Gameplay {

void ContainerSlot::Setup(const Navigation::PositionInSurface& position) {
    _attachPosition = &GetGameObject();
    _positionInSurface = _waypointOverride ? _waypointOverride->GetPositionInSurface() : position;
}

bool ContainerSlot::CanStore(ICarriableObject* object, std::string& blockType) {
    if (!HasObject() && (!HasReservation() || _reservedObject.Get() == object)) {
        blockType.clear();
        return true;
    }
    blockType = "Generic";
    return false;
}

// Listeners run with the new object already held and the reservation still set. Clearing it
// afterwards also drops one made by a listener.
void ContainerSlot::Store(ICarriableObject* object) {
    ICarriableObject* previous = _object.Get();
    _object.Set(object);
    if (object) object->SetContainer(this);
    _onObjectChanged.Emit(previous, object);
    _reservedObject.Reset();
}

ICarriableObject* ContainerSlot::Get(IHasObject* destination, std::string& blockType) {
    blockType.clear();
    if (!_object.Get()) {
        blockType = "Generic";
        return nullptr;
    }
    if (!_object.Get()->CanBeTransferred(destination, blockType)) return nullptr;
    ICarriableObject* held = _object.Get();
    // Listeners still find the object in the slot.
    _onObjectChanged.Emit(held, nullptr);
    _object.Reset();
    return held;
}

ICarriableObject* ContainerSlot::Remove(ICarriableObject* object) {
    if (!object || object != _object.Get()) {
        engine::Log::Error("The desired object could not be found.");
        return nullptr;
    }
    _onObjectChanged.Emit(object, nullptr);
    _object.Reset();
    _reservedObject.Reset();
    return object;
}

bool ContainerSlot::Contains(ICarriableObject* object) {
    return object != nullptr && object == _object.Get();
}

void ContainerSlot::TransferObject(ContainerSlot& other) {
    // For an empty slot Remove gets null, logs an error and returns null, so the other slot stays
    // untouched.
    ICarriableObject* object = Remove(_object.Get());
    if (object) other.Store(object);
}

}  // namespace Voredude::Gameplay
