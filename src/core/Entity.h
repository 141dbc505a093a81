#pragma once
// Base of every moving or interactive game object (clients, pets, workers, workstations, the
// level player, hotel guests, the rescued pet, pedestrians, the idle player).
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace Voredude {

// Access to the parts attached to an entity's scene object.
class IHasComponents {
public:
    virtual ~IHasComponents() = default;
    virtual engine::GameObject& ComponentsOwner() const = 0;

    template <typename T>
    T* GetComponent() const {
        return ComponentsOwner().GetComponent<T>();
    }
    template <typename T>
    bool TryGetComponent(T*& component) const {
        return ComponentsOwner().TryGetComponent(component);
    }
};

class Entity : public engine::Behaviour, public IHasComponents {
public:
    engine::GameObject& ComponentsOwner() const override { return GetGameObject(); }
    using IHasComponents::GetComponent;
    using IHasComponents::TryGetComponent;
};

}  // namespace Voredude
