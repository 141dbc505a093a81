#include "level/equipment/Equipment.h"

#include "engine/scene/GameObject.h"

namespace Voredude::Gameplay {

void Equipment::ShowView(const EquipmentSlotType* slotType, engine::GameObject* parent) {
    for (const Data& record : _equipmentSlots) {
        if (record.SlotType != slotType || !record.View) continue;
        if (engine::GameObject* view = record.View(parent)) _views.push_back(view);
    }
}

void Equipment::HideView() {
    for (engine::GameObject* view : _views) engine::GameObject::Destroy(view);
    _views.clear();
}

}  // namespace Voredude::Gameplay
