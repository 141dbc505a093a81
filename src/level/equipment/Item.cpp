/*
 * Attaches an item to its holder, or leaves it in the scene without a parent when let go; food is
 * destroyed instead.
 */
#include "level/equipment/Item.h"

#include "engine/scene/GameObject.h"

namespace Voredude::Gameplay {

void Item::SetContainer(IHasObject* container) {
    _container = container;
    engine::GameObject& self = GetGameObject();
    if (!container) {
        self.SetParent(nullptr, true);
        return;
    }
    self.SetParent(container->AttachPosition(), false);
    self.SetLocalPosition({0, 0, 0});
    self.SetRotation(0);
}

void FoodItem::SetContainer(IHasObject* container) {
    Item::SetContainer(container);
    if (!container) {
        engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    // Must follow the base call, which resets the local position to zero.
    GetGameObject().SetLocalPosition(_attachOffset);
}

}  // namespace Voredude::Gameplay
