#pragma once
// Something a worker wears (reptile gloves).
namespace engine {
class GameObject;
}

namespace Voredude::Gameplay {

class EquipmentSlotType;
class IHasEquipments;

class IEquipment {
public:
    virtual ~IEquipment() = default;
    // Shows the equipment's views for that body slot under the parent.
    virtual void ShowView(const EquipmentSlotType* slotType, engine::GameObject* parent) = 0;
    virtual void Setup(IHasEquipments* subject) = 0;
    virtual void HandleEquipped() = 0;
    virtual void HandleUnequipped() = 0;
};

}  // namespace Voredude::Gameplay
