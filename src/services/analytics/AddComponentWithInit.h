#pragma once
// Adds a component so that an initialisation step runs before the component's own creation
// hook: the object is switched off while the component is added and set up, then its former
// active state is restored (which runs the hook when the object is active).
#include <functional>

#include "engine/scene/GameObject.h"

namespace ZizivodiVuruv {

template <typename T>
T* AddComponentWithInit(engine::GameObject& object, const std::function<void(T*)>& onInit = {}) {
    const bool wasActive = object.ActiveSelf();
    object.SetActive(false);
    T* component = object.AddComponent<T>();
    if (onInit) onInit(component);
    object.SetActive(wasActive);
    return component;
}

}  // namespace ZizivodiVuruv
