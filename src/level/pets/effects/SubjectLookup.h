#pragma once
// How effects find what they act on: the subject itself, else a component of its scene object.
#include "core/Entity.h"
#include "core/IHasStatusEffects.h"

namespace Voredude::Gameplay::StatusEffects {

template <typename T>
T* FindOnSubject(IHasStatusEffects* subject) {
    if (subject == nullptr) return nullptr;
    if (auto* self = dynamic_cast<T*>(subject)) return self;
    if (auto* components = dynamic_cast<IHasComponents*>(subject)) return components->GetComponent<T>();
    return nullptr;
}

}  // namespace Voredude::Gameplay::StatusEffects
