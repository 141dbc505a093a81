#pragma once
// A door elevator's trigger: keeps the list of movers inside its area.
#include <vector>

#include "core/IHasStatusEffects.h"
#include "core/navigation/ICanMove.h"
#include "engine/core/Signal.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Gameplay {

class Elevator : public engine::Behaviour, public engine::ITriggerListener2D {
public:
    struct NearbyObject {
        engine::GameObject* SceneObject = nullptr;
        ICanMove* Movement = nullptr;
        IHasStatusEffects* HasStatusEffects = nullptr;
        // The status-effect holder is not compared.
        bool operator==(const NearbyObject& other) const {
            return SceneObject == other.SceneObject && Movement == other.Movement;
        }
    };

    engine::Signal<const std::vector<NearbyObject>&> OnNearbyObjectsChanged;
    const std::vector<NearbyObject>& NearbyObjects() const { return _nearbyObjects; }

    // Scene objects without a movement are ignored.
    void OnTriggerEnter2D(engine::GameObject& other);
    void OnTriggerExit2D(engine::GameObject& other);
    void OnTriggerEnter2D(engine::Collider2D& other) override { OnTriggerEnter2D(other.GetGameObject()); }
    void OnTriggerExit2D(engine::Collider2D& other) override { OnTriggerExit2D(other.GetGameObject()); }

private:
    std::vector<NearbyObject> _nearbyObjects;
};

}  // namespace Voredude::Gameplay
