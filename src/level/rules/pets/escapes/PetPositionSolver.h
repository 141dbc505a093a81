#pragma once
// Keeps released and escaping pets from standing on each other: finds a free point on a
// walkable surface near the point the pet wants to reach.
#include <array>

#include "core/navigation/PositionInSurface.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Behaviour.h"

namespace Voredude {
class ICanMove;
}

namespace Voredude::Gameplay::Pets {

class Pet;

class PetPositionSolver : public engine::Behaviour {
public:
    static constexpr int MaxIterations = 3;

    // Scene data: the pet's footprint, the layer pets are on, the extra spacing per ring.
    void SetCollider(engine::CircleCollider2D* collider) { _collider = collider; }
    void SetPetLayer(engine::LayerMask petLayer) { _petLayer = petLayer; }
    void SetOffset(float offset) { _offset = offset; }

    // The desired point, then per ring i the points (diameter * i + offset * (i - 1)) to the
    // right and (diameter * i) to the left. False, with the desired point, when none is free.
    bool TryFindNearestAvailablePosition(const Navigation::PositionInSurface& desiredPosition,
                                         Navigation::PositionInSurface& availablePosition);
    // A walkable surface of the pet's kinds lies within 0.05 and no stationary pet is near.
    bool TryFindAvailablePositionInSurface(engine::Vector3 position,
                                           Navigation::PositionInSurface& availablePosition);
    // Another pet that is neither held nor moving overlaps the footprint at that point.
    bool HasNearbyStationaryPet(engine::Vector3 position);

protected:
    void Start() override;

private:
    float Radius() const { return _collider != nullptr ? _collider->Radius() : 0.0f; }

    static std::array<engine::Collider2D*, 16> OverlappedColliders;
    engine::CircleCollider2D* _collider = nullptr;
    engine::LayerMask _petLayer = engine::kAllLayers;
    float _offset = 0.15f;
    Pet* _pet = nullptr;
    ICanMove* _movement = nullptr;
};

}  // namespace Voredude::Gameplay::Pets
