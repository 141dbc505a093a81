#pragma once
// Helpers over scene objects, behaviours and scenes.
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Voredude::Utilities {

struct TransformExtensions {
    static bool IsNear(const engine::GameObject& t, engine::Vector3 position, float tolerance) {
        return (t.Position() - position).SqrMagnitude() <= tolerance * tolerance;
    }
    static bool IsNear(const engine::GameObject& t, const engine::GameObject& other, float tolerance) {
        return IsNear(t, other.Position(), tolerance);
    }
    // The item nearest to t by squared distance; the earlier item wins a tie; null when empty.
    template <typename T, typename C>
    static T* GetNearestComponent(const engine::GameObject& t, const C& items) {
        T* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        engine::Vector3 origin = t.Position();
        for (T* item : items) {
            if (!item) continue;
            float d = (item->GetGameObject().Position() - origin).SqrMagnitude();
            if (d < bestDistance) {
                bestDistance = d;
                best = item;
            }
        }
        return best;
    }
};

struct ObjectExtensions {
    static bool IsNullOrDestroyed(const engine::Object* o) { return engine::IsNullOrDestroyed(o); }
    // When o is a scene object or a behaviour, its component T; otherwise none.
    template <typename T>
    static bool TryGetSceneComponent(const engine::Object* o, T*& component) {
        component = nullptr;
        if (auto* go = dynamic_cast<const engine::GameObject*>(o)) {
            component = go->GetComponent<T>();
        } else if (auto* b = dynamic_cast<const engine::Behaviour*>(o)) {
            component = b->GetGameObject().GetComponent<T>();
        }
        return component != nullptr;
    }
};

struct ComponentExtensions {
    static bool IsDestroyed(const engine::Behaviour* component) {
        return engine::IsNullOrDestroyed(component) || engine::IsNullOrDestroyed(&component->GetGameObject());
    }
};

struct SceneComponentExtensions {
    // Another behaviour of type T on the same scene object (never the caller), first in order.
    template <typename T>
    static T* GetOtherComponent(const engine::Behaviour& behaviour) {
        for (auto& c : behaviour.GetGameObject().Components()) {
            if (c.get() == &behaviour || c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // The first direct child (one level down, in child order) that has a T.
    template <typename T>
    static bool TryGetComponentInChildren(const engine::Behaviour& behaviour, T*& component) {
        auto& owner = behaviour.GetGameObject();
        for (size_t i = 0; i < owner.ChildCount(); ++i) {
            if ((component = owner.GetChild(i)->GetComponent<T>())) return true;
        }
        component = nullptr;
        return false;
    }
};

struct SceneExtensions {
    template <typename T>
    static bool TryFindRootObjectOfType(const engine::Scene& scene, T*& component) {
        for (auto* root : scene.GetRootGameObjects()) {
            if ((component = root->GetComponent<T>())) return true;
        }
        component = nullptr;
        return false;
    }
    // Loaded and waiting for activation.
    static bool IsReadyForSceneActivation(const engine::AsyncOperation& operation) {
        return operation.Progress() >= 0.9f;
    }
};

}  // namespace Voredude::Utilities
