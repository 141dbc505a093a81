/*
 * Maintains the list of movers from trigger enter and exit calls and emits the whole list to
 * listeners. ForgetDestroyed covers movers that vanish without a usable exit, and has to be called
 * from outside.
 */
#include "level/elevators/Elevator.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Voredude::Gameplay {

void Elevator::OnTriggerEnter2D(engine::GameObject& other) {
    auto* movement = other.GetComponent<ICanMove>();
    if (!movement) return;
    NearbyObject entry{&other, movement, other.GetComponent<IHasStatusEffects>(),
                       engine::Ref<engine::GameObject>(&other)};
    // A mover entering again, for instance with a second collider, is not listed twice, yet the
    // signal is still emitted.
    if (std::find(_nearbyObjects.begin(), _nearbyObjects.end(), entry) == _nearbyObjects.end())
        _nearbyObjects.push_back(entry);
    OnNearbyObjectsChanged.Emit(_nearbyObjects);
}

void Elevator::OnTriggerExit2D(engine::GameObject& other) {
    auto* movement = other.GetComponent<ICanMove>();
    if (!movement) {
        // A mover being destroyed no longer shows its movement; its entry goes all the same.
        auto it = std::find_if(_nearbyObjects.begin(), _nearbyObjects.end(),
                               [&other](const NearbyObject& entry) { return entry.SceneObject == &other; });
        if (it == _nearbyObjects.end()) return;
        _nearbyObjects.erase(it);
        OnNearbyObjectsChanged.Emit(_nearbyObjects);
        return;
    }
    // Equality looks only at the scene object and movement, so the empty status-effect holder and
    // life reference still match the stored entry.
    NearbyObject entry{&other, movement, nullptr, {}};
    auto it = std::find(_nearbyObjects.begin(), _nearbyObjects.end(), entry);
    if (it != _nearbyObjects.end()) _nearbyObjects.erase(it);
    OnNearbyObjectsChanged.Emit(_nearbyObjects);
}

void Elevator::ForgetDestroyed() {
    auto dead = std::remove_if(_nearbyObjects.begin(), _nearbyObjects.end(),
                               [](const NearbyObject& entry) { return !entry.IsAlive(); });
    // Nothing died, so listeners are not notified.
    if (dead == _nearbyObjects.end()) return;
    _nearbyObjects.erase(dead, _nearbyObjects.end());
    OnNearbyObjectsChanged.Emit(_nearbyObjects);
}

}  // namespace Voredude::Gameplay
