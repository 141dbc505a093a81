#pragma once
// A wearer of equipment (the courier).
namespace Voredude::Gameplay {

class EquipmentComponent;

class IHasEquipments {
public:
    virtual ~IHasEquipments() = default;
    virtual EquipmentComponent& GetEquipmentComponent() = 0;
};

}  // namespace Voredude::Gameplay
