#include "level/carrying/ContainerSlot.h"

#include "core/navigation/Waypoint.h"
#include "engine/core/Log.h"

namespace Voredude::Gameplay {

void ContainerSlot::Setup(const Navigation::PositionInSurface& position) {
    _attachPosition = &GetGameObject();
    _positionInSurface = _waypointOverride ? _waypointOverride->GetPositionInSurface() : position;
}

bool ContainerSlot::CanStore(ICarriableObject* object, std::string& blockType) {
    if (!HasObject() && (!HasReservation() || _reservedObject == object)) {
        blockType.clear();
        return true;
    }
    blockType = "Generic";
    return false;
}

void ContainerSlot::Store(ICarriableObject* object) {
    ICarriableObject* previous = _object;
    _object = object;
    if (object) object->SetContainer(this);
    _onObjectChanged.Emit(previous, object);
    _reservedObject = nullptr;
}

ICarriableObject* ContainerSlot::Get(IHasObject* destination, std::string& blockType) {
    blockType.clear();
    if (!_object) {
        blockType = "Generic";
        return nullptr;
    }
    if (!_object->CanBeTransferred(destination, blockType)) return nullptr;
    ICarriableObject* held = _object;
    // Listeners still find the object in the slot.
    _onObjectChanged.Emit(held, nullptr);
    _object = nullptr;
    return held;
}

ICarriableObject* ContainerSlot::Remove(ICarriableObject* object) {
    if (!object || object != _object) {
        engine::Log::Error("The desired object could not be found.");
        return nullptr;
    }
    _onObjectChanged.Emit(object, nullptr);
    _object = nullptr;
    _reservedObject = nullptr;
    return object;
}

bool ContainerSlot::Contains(ICarriableObject* object) {
    return object != nullptr && object == _object;
}

void ContainerSlot::TransferObject(ContainerSlot& other) {
    ICarriableObject* object = Remove(_object);
    if (object) other.Store(object);
}

}  // namespace Voredude::Gameplay
