#include "level/equipment/EquipmentComponent.h"

#include <algorithm>
#include <stdexcept>

#include "core/TypeName.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"

namespace Voredude::Gameplay {

void EquipmentComponent::Equip(IEquipment* equipment) {
    if (!_subject) {
        std::string text = equipment ? TypeName(typeid(*equipment)) : std::string("NULL");
        if (auto* asset = dynamic_cast<engine::Asset*>(equipment); asset && !asset->Name().empty())
            text = asset->Name() + " (" + text + ")";
        throw std::logic_error(engine::Format("Cannot equip '{0}' on '{1}', because subject is null!", text,
                                              GetGameObject().Name()));
    }
    if (!equipment) return;
    // The wearer is named first: shared equipment comes off an earlier wearer (and takes its
    // views along) before it shows on this one.
    equipment->Setup(_subject);
    for (const EquipmentSlot& slot : _equipmentSlots) equipment->ShowView(slot.SlotType(), slot.Transform());
    equipment->HandleEquipped();
    _equipments.push_back(equipment);
    OnEquipmentAdded.Emit(equipment);
}

void EquipmentComponent::UnEquip(IEquipment* equipment) {
    auto it = std::find(_equipments.begin(), _equipments.end(), equipment);
    if (it == _equipments.end()) return;
    // Out of the list first: the equipment's own handler may look at what is still worn.
    _equipments.erase(it);
    equipment->HandleUnequipped();
}

void EquipmentComponent::UnEquipAll() {
    while (!_equipments.empty()) UnEquip(_equipments.front());
}

bool EquipmentComponent::HasEquipment(const IEquipment* equipment) const {
    return std::find(_equipments.begin(), _equipments.end(), equipment) != _equipments.end();
}

}  // namespace Voredude::Gameplay
