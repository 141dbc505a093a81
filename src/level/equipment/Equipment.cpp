/*
 * Tracks the one wearer of a shared item and the views made for it, holding both so that either
 * may be destroyed first.
 */
#include "level/equipment/Equipment.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "level/equipment/EquipmentComponent.h"

namespace Voredude::Gameplay {

IHasEquipments* Equipment::Subject() const {
    // A wearer whose destruction is only requested already counts as gone.
    if (_subjectLife && (!_subjectLife->alive || _subjectLife->destroyRequested)) return nullptr;
    return _subject;
}

void Equipment::Setup(IHasEquipments* subject) {
    IHasEquipments* earlier = Subject();
    // Taking it off the earlier wearer runs HandleUnequipped, which removes the old views before
    // new ones are made.
    if (earlier != nullptr && earlier != subject && earlier->GetEquipmentComponent().HasEquipment(this))
        earlier->GetEquipmentComponent().UnEquip(this);
    _subject = subject;
    auto* behaviour = dynamic_cast<engine::Behaviour*>(subject);
    // A subject that is not a Behaviour has no life token, so Subject returns it unchecked.
    _subjectLife = behaviour != nullptr ? behaviour->LifeToken() : nullptr;
}

void Equipment::ShowView(const EquipmentSlotType* slotType, engine::GameObject* parent) {
    for (const Data& record : _equipmentSlots) {
        // Slot types match by address, and several records for one slot each add a view.
        if (record.SlotType != slotType || !record.View) continue;
        if (engine::GameObject* view = record.View(parent)) _views.emplace_back(view);
    }
}

std::vector<engine::GameObject*> Equipment::Views() const {
    std::vector<engine::GameObject*> views;
    for (const auto& view : _views) {
        if (view.IsAlive()) views.push_back(view.Get());
    }
    return views;
}

void Equipment::HideView() {
    for (const auto& view : _views) {
        if (view.IsAlive()) engine::GameObject::Destroy(view.Get());
    }
    _views.clear();
}

}  // namespace Voredude::Gameplay
