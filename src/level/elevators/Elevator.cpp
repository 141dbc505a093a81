#include "level/elevators/Elevator.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Voredude::Gameplay {

void Elevator::OnTriggerEnter2D(engine::GameObject& other) {
    auto* movement = other.GetComponent<ICanMove>();
    if (!movement) return;
    NearbyObject entry{&other, movement, other.GetComponent<IHasStatusEffects>()};
    if (std::find(_nearbyObjects.begin(), _nearbyObjects.end(), entry) == _nearbyObjects.end())
        _nearbyObjects.push_back(entry);
    OnNearbyObjectsChanged.Emit(_nearbyObjects);
}

void Elevator::OnTriggerExit2D(engine::GameObject& other) {
    auto* movement = other.GetComponent<ICanMove>();
    if (!movement) return;
    NearbyObject entry{&other, movement, nullptr};
    auto it = std::find(_nearbyObjects.begin(), _nearbyObjects.end(), entry);
    if (it != _nearbyObjects.end()) _nearbyObjects.erase(it);
    OnNearbyObjectsChanged.Emit(_nearbyObjects);
}

}  // namespace Voredude::Gameplay
