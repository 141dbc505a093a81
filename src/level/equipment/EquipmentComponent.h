/*
 * Keeps the list of worn items for one wearer and offers each new item every body slot, leaving
 * the item to decide where it shows. Setup must name the wearer before the first Equip.
 */
#pragma once
// What a wearer wears, and where on its body each item of equipment shows.
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/equipment/EquipmentSlotType.h"
#include "level/equipment/IEquipment.h"
#include "level/equipment/IHasEquipments.h"

namespace Voredude::Gameplay {

class EquipmentComponent : public engine::Behaviour {
public:
    class EquipmentSlot {
    public:
        EquipmentSlot(const EquipmentSlotType* slotType, engine::GameObject* transform)
            : _slotType(slotType), _transform(transform) {}
        const EquipmentSlotType* SlotType() const { return _slotType; }
        engine::GameObject* Transform() const { return _transform; }

    private:
        const EquipmentSlotType* _slotType;
        engine::GameObject* _transform;
    };

    // Emitted last in Equip, when the item is already listed and shown.
    engine::Signal<IEquipment*> OnEquipmentAdded;

    void SetEquipmentSlots(std::vector<EquipmentSlot> slots) { _equipmentSlots = std::move(slots); }
    void Setup(IHasEquipments* subject) { _subject = subject; }
    IHasEquipments* Subject() const { return _subject; }
    const std::vector<IEquipment*>& Equipments() const { return _equipments; }

    // Throws std::logic_error when no wearer is set; nothing changes then.
    void Equip(IEquipment* equipment);
    // Does nothing for an item that is not worn.
    void UnEquip(IEquipment* equipment);
    void UnEquipAll();
    bool HasEquipment(const IEquipment* equipment) const;
    // True for a worn item of type T or of a class derived from it.
    template <typename T>
    bool HasEquipment() const {
        for (IEquipment* equipment : _equipments) {
            if (dynamic_cast<T*>(equipment)) return true;
        }
        return false;
    }

private:
    std::vector<EquipmentSlot> _equipmentSlots;
    IHasEquipments* _subject = nullptr;
    // Not owned, and not checked for duplicates: an item equipped twice is listed twice, and
    // UnEquip removes one entry.
    std::vector<IEquipment*> _equipments;
};

}  // namespace Voredude::Gameplay
