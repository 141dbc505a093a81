/*
 * Watches what the wearer carries for as long as the gloves are on. Equipping looks up the
 * subject's carrier and subscribes to its changes, each change is judged by
 * HandleCarriedObjectChanged, which may unequip the gloves, and unequipping drops the
 * subscription.
 */
#include "level/equipment/ReptileGloves.h"

#include "core/Entity.h"
#include "level/carrying/ICarriableObject.h"
#include "level/equipment/EquipmentComponent.h"

namespace Voredude::Gameplay {

void ReptileGloves::HandleEquipped() {
    Equipment::HandleEquipped();
    // Clearing the old link first leaves no stale subscription behind when the new subject has no
    // components or no carrier and the method returns early.
    _carrierConnection.Disconnect();
    _carrier = nullptr;
    auto* components = dynamic_cast<IHasComponents*>(Subject());
    if (!components) return;
    _carrier = components->GetComponent<IObjectCarrier>();
    if (!_carrier) return;
    _carrierConnection = _carrier->OnCarriedObjectChanged().Connect(
        [this](ICarriableObject* previous, ICarriableObject* current) {
            HandleCarriedObjectChanged(previous, current);
        });
}

void ReptileGloves::HandleUnequipped() {
    HideView();
    _carrierConnection.Disconnect();
    _carrier = nullptr;
}

void ReptileGloves::HandleCarriedObjectChanged(ICarriableObject*, ICarriableObject* current) {
    if (!current) return;
    const Pets::PetType* type = current->CarriedPetType();
    // Only pets have a type; items, cages and nothing keep the gloves on.
    if (!type || type == _reptileType) return;
    if (IHasEquipments* subject = Subject()) subject->GetEquipmentComponent().UnEquip(this);
}

}  // namespace Voredude::Gameplay
