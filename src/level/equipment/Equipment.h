#pragma once
// Something a worker wears (designer data). The asset is shared; its views and its wearer are the
// state of its one current wearer: put on by another wearer, it first comes off the one who
// wore it (one pair of gloves is on one courier at a time).
#include <functional>
#include <memory>
#include <vector>

#include "engine/bundles/Asset.h"
#include "engine/scene/Object.h"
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
    // The view objects shown now (views destroyed with their wearer are gone from it).
    std::vector<engine::GameObject*> Views() const;
    // The current wearer; none once it has been destroyed.
    IHasEquipments* Subject() const;

    void ShowView(const EquipmentSlotType* slotType, engine::GameObject* parent) override;
    void Setup(IHasEquipments* subject) override;
    void HandleEquipped() override {}
    void HandleUnequipped() override { HideView(); }
    void HideView();

private:
    std::vector<Data> _equipmentSlots;
    // Weak: a wearer destroyed while wearing takes the views with it.
    std::vector<engine::Ref<engine::GameObject>> _views;
    IHasEquipments* _subject = nullptr;
    std::shared_ptr<engine::Object::Life> _subjectLife;
};

}  // namespace Voredude::Gameplay
