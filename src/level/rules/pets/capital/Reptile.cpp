/*
 * Adds a glove check to the base pickup rule, looking for equipment on the carrier itself and then
 * among its object's components.
 */
#include "level/rules/pets/capital/Reptile.h"

#include "engine/scene/GameObject.h"
#include "level/equipment/EquipmentComponent.h"
#include "level/equipment/IHasEquipments.h"
#include "level/equipment/ReptileGloves.h"

namespace Voredude::Gameplay::Pets::Capital {

bool Reptile::CanBePickedUp(IObjectCarrier* carrier, std::string& blockType) {
    // A refusal by the base rule returns at once and keeps the base rule's own block type.
    if (!Pet::CanBePickedUp(carrier, blockType)) return false;
    IHasEquipments* wearer = nullptr;
    if (carrier != nullptr) {
        wearer = dynamic_cast<IHasEquipments*>(carrier);
        if (wearer == nullptr) wearer = carrier->transform().GetComponent<IHasEquipments>();
    }
    // A null carrier or one without equipment leaves wearer null and is refused like a carrier
    // without gloves.
    if (wearer != nullptr && wearer->GetEquipmentComponent().HasEquipment<ReptileGloves>()) return true;
    blockType = "WithoutGloves";
    return false;
}

}  // namespace Voredude::Gameplay::Pets::Capital
