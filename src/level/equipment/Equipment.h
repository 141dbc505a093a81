#pragma once
// A piece of equipment (designer data). The asset is shared; its views and its wearer are the
// state of its one current wearer.
#include <functional>
#include <vector>

#include "engine/bundles/Asset.h"
#include "level/equipment/EquipmentSlotType.h"
#include "level/equipment/IEquipment.h"
#include "level/equipment/IHasEquipments.h"

namespace Voredude::Gameplay {

class Equipment : public engine::Asset, public IEquipment {
public:
    // Makes one view object under the given parent (the view's template).
    using ViewTemplate = std::function<engine::GameObject*(engine::GameObject* parent)>;
    struct Data {
        const EquipmentSlotType* SlotType = nullptr;
        ViewTemplate View;
    };

    void SetEquipmentSlots(std::vector<Data> slots) { _equipmentSlots = std::move(slots); }
    const std::vector<engine::GameObject*>& Views() const { return _views; }
    IHasEquipments* Subject() const { return _subject; }

    void ShowView(const EquipmentSlotType* slotType, engine::GameObject* parent) override;
    void Setup(IHasEquipments* subject) override { _subject = subject; }
    void HandleEquipped() override {}
    void HandleUnequipped() override { HideView(); }
    void HideView();

private:
    std::vector<Data> _equipmentSlots;
    std::vector<engine::GameObject*> _views;
    IHasEquipments* _subject = nullptr;
};

}  // namespace Voredude::Gameplay
