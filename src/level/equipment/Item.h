#pragma once
// A food item a worker carries from a dispenser to a pet that wants it.
#include <string>

#include "core/Entity.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "level/carrying/ICarriableObject.h"
#include "level/equipment/IPaid.h"

namespace Voredude::Gameplay {

class ServiceType;

class Item : public engine::Behaviour, public ICarriableObject, public IHasComponents {
public:
    const Gameplay::ServiceType* GetServiceType() const { return _serviceType; }
    void SetServiceType(const Gameplay::ServiceType* serviceType) { _serviceType = serviceType; }

    IHasObject* Container() override { return _container; }
    // Items never count as stored: anyone may take them from wherever they are.
    bool IsInContainer() override { return false; }
    engine::GameObject& transform() override { return GetGameObject(); }
    void SetContainer(IHasObject* container) override;
    bool CanBeTransferred(IHasObject*, std::string& blockType) override {
        blockType.clear();
        return true;
    }
    Pets::Pet* AsPet() override { return nullptr; }
    const Pets::PetType* CarriedPetType() override { return nullptr; }

    engine::GameObject& ComponentsOwner() const override { return GetGameObject(); }
    using IHasComponents::GetComponent;
    using IHasComponents::TryGetComponent;

private:
    const Gameplay::ServiceType* _serviceType = nullptr;
    IHasObject* _container = nullptr;
};

// Food priced for the service it delivers; let go, it is destroyed. Stored, it sits at its
// offset from the holder's attach point.
class FoodItem : public Item, public IPaid {
public:
    const Gameplay::ServiceType* GetServiceType() const override { return Item::GetServiceType(); }
    int ServiceCost() const override { return _serviceCost; }
    void SetServiceCost(int cost) override { _serviceCost = cost; }
    engine::Vector3 AttachOffset() const { return _attachOffset; }
    void SetAttachOffset(engine::Vector3 offset) { _attachOffset = offset; }

    void SetContainer(IHasObject* container) override;

private:
    engine::Vector3 _attachOffset{-0.1f, 0.3f, 0};
    int _serviceCost = 0;
};

class Birdseed : public FoodItem {};
class Biscuit : public FoodItem {};

}  // namespace Voredude::Gameplay
