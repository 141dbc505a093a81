#pragma once
// A door elevator's trigger: keeps the list of movers inside its area.
#include <vector>

#include "core/IHasStatusEffects.h"
#include "core/navigation/ICanMove.h"
#include "engine/core/Signal.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Voredude::Gameplay {

class Elevator : public engine::Behaviour, public engine::ITriggerListener2D {
public:
    struct NearbyObject {
        engine::GameObject* SceneObject = nullptr;
        ICanMove* Movement = nullptr;
        IHasStatusEffects* HasStatusEffects = nullptr;
        // Whether the mover's scene object still lives (not compared).
        engine::Ref<engine::GameObject> Life;
        bool IsAlive() const { return Life.IsAlive(); }
        // The status-effect holder is not compared.
        bool operator==(const NearbyObject& other) const {
            return SceneObject == other.SceneObject && Movement == other.Movement;
        }
    };

    engine::Signal<const std::vector<NearbyObject>&> OnNearbyObjectsChanged;
    const std::vector<NearbyObject>& NearbyObjects() const { return _nearbyObjects; }
    // Drops movers destroyed while inside (their exit may never be heard: a dying object's
    // movement can no longer be looked up) and raises the change when any went.
    void ForgetDestroyed();

    // Scene objects without a movement are ignored.
    void OnTriggerEnter2D(engine::GameObject& other);
    void OnTriggerExit2D(engine::GameObject& other);
    void OnTriggerEnter2D(engine::Collider2D& other) override { OnTriggerEnter2D(other.GetGameObject()); }
    void OnTriggerExit2D(engine::Collider2D& other) override { OnTriggerExit2D(other.GetGameObject()); }

private:
    std::vector<NearbyObject> _nearbyObjects;
};

}  // namespace Voredude::Gameplay
