#include "level/workstations/DeskTasks.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "level/rules/events/InteractionEvents.h"

namespace Voredude::Gameplay::Workstations {

bool CheckInTask::CanPerform() const {
    if (!_station || !_station->HasClient()) return false;
    if (!_dropOff || !_dropOff->HasAvailableSlot()) return false;
    if (ICanCheckIn* checkIn = _station->CurrentCheckIn()) {
        // A free slot that does not take this pet (a cushion's other slots may take other
        // types) is no free slot for it: the check-in waits instead of ending with nowhere to
        // take the pet.
        if (Pets::Pet* pet = checkIn->PetSpec().Pet; pet && !_dropOff->GetContainerForDropOff(pet))
            return false;
        if (ICarriableObject* container = checkIn->CarriedPetContainer()) {
            std::string blockType;
            return _petContainerStorage && _petContainerStorage->CanStore(container, blockType);
        }
    }
    return true;
}

bool EquippingTask::CanPerform() const {
    return _owner && !_owner->GetEquipmentComponent().HasEquipment(_equipment);
}

void EquippingTask::Complete() {
    if (_owner) _owner->GetEquipmentComponent().Equip(_equipment);
    _owner = nullptr;
    if (auto* bus = ServiceLocator::GameServices::GetService<IEventManager>()) {
        bus->DispatchEvent(Events::EquippingTaskCompletedEvent(_equipment));
    }
    GameplayTask::Complete();
}

}  // namespace Voredude::Gameplay::Workstations
