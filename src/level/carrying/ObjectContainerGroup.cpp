/*
 * Spreads one container's work over a list of slots, with list order as priority. CanStore and
 * Store both choose through TryGetAvailableSlot, so an override of it changes both alike. OnAdded
 * and OnRemoved are raised after the slot has changed, and only for pets.
 */
#include "level/carrying/ObjectContainerGroup.h"

#include "core/navigation/Waypoint.h"
#include "engine/core/Log.h"
#include "level/carrying/InvalidObjectStoredException.h"

namespace Voredude::Gameplay {

Navigation::Surface* ObjectContainerGroup::GetSurface() {
    return _waypoint ? _waypoint->GetSurface() : nullptr;
}

// Without a waypoint this is a default position, which Setup then passes on to the slots.
Navigation::PositionInSurface ObjectContainerGroup::GetPositionInSurface() {
    return _waypoint ? _waypoint->GetPositionInSurface() : Navigation::PositionInSurface{};
}

ICarriableObject* ObjectContainerGroup::Get(IHasObject*, std::string& blockType) {
    blockType = "Generic";
    return nullptr;
}

bool ObjectContainerGroup::CanStore(ICarriableObject* object, std::string& blockType) {
    ContainerSlot* slot = nullptr;
    if (TryGetAvailableSlot(object, slot)) {
        blockType.clear();
        return true;
    }
    blockType = "Generic";
    return false;
}

// Writes slot in both outcomes: the first willing slot, or null with false. Each slot's own
// refusal reason is dropped here; CanStore reports "Generic" instead.
bool ObjectContainerGroup::TryGetAvailableSlot(ICarriableObject* object, ContainerSlot*& slot) {
    std::string blockType;
    for (ContainerSlot* candidate : _slots) {
        if (candidate && candidate->CanStore(object, blockType)) {
            slot = candidate;
            return true;
        }
    }
    slot = nullptr;
    return false;
}

void ObjectContainerGroup::Store(ICarriableObject* object) {
    if (!object) throw InvalidObjectStoredException(this, nullptr);
    ContainerSlot* slot = nullptr;
    if (!TryGetAvailableSlot(object, slot)) return;
    slot->Store(object);
    if (Pets::Pet* pet = object->AsPet()) OnAdded.Emit(pet);
}

ICarriableObject* ObjectContainerGroup::Remove(ICarriableObject* object) {
    // The list may hold null entries, so each loop over it tests the slot first.
    for (ContainerSlot* slot : _slots) {
        if (!slot || !slot->Contains(object)) continue;
        ICarriableObject* removed = slot->Remove(object);
        if (Pets::Pet* pet = object->AsPet()) OnRemoved.Emit(pet);
        return removed;
    }
    engine::Log::Error("The object could not be found in container.");
    return nullptr;
}

void ObjectContainerGroup::Setup() {
    // Read once, so all slots share the group's position.
    Navigation::PositionInSurface position = GetPositionInSurface();
    for (ContainerSlot* slot : _slots) {
        if (slot) slot->Setup(position);
    }
}

}  // namespace Voredude::Gameplay
