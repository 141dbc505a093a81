/*
 * Searches outward from the desired point and takes the first candidate that has a surface and no
 * resting pet nearby. The order is the point itself, then right and left for each ring, so the
 * right side wins when both are free. Each candidate asks the navigation service first and the
 * physics overlap second. The pet and movement components are also fetched on demand, so queries
 * work before Start; the collider is not, and until it is set the radius counts as 0.
 */
#include "level/rules/pets/escapes/PetPositionSolver.h"

#include "core/GameServices.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/INavigationService.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "level/pets/Pet.h"

namespace Voredude::Gameplay::Pets {

namespace {
constexpr float SurfaceTolerance = 0.05f;
}

std::array<engine::Collider2D*, 16> PetPositionSolver::OverlappedColliders{};

void PetPositionSolver::Start() {
    _pet = GetComponent<Pet>();
    _movement = GetComponent<ICanMove>();
    if (_collider == nullptr) _collider = GetComponent<engine::CircleCollider2D>();
}

bool PetPositionSolver::TryFindNearestAvailablePosition(const Navigation::PositionInSurface& desiredPosition,
                                                        Navigation::PositionInSurface& availablePosition) {
    if (TryFindAvailablePositionInSurface(desiredPosition.Position, availablePosition)) return true;
    const float diameter = Radius() * 2;
    for (int ring = 1; ring <= MaxIterations; ++ring) {
        const float distance = diameter * static_cast<float>(ring);
        // With radius 0.5 and offset 0.15 the rings try +1 and -1, then +2.15 and -2, then +3.3
        // and -3. Only the right side gets the extra spacing.
        const float spacing = _offset * static_cast<float>(ring - 1);
        engine::Vector3 right = desiredPosition.Position;
        right.x += distance + spacing;
        if (TryFindAvailablePositionInSurface(right, availablePosition)) return true;
        engine::Vector3 left = desiredPosition.Position;
        left.x -= distance;
        if (TryFindAvailablePositionInSurface(left, availablePosition)) return true;
    }
    // The output is filled even on failure, so the return value is the only sign that this point
    // is taken or has no surface.
    availablePosition = desiredPosition;
    return false;
}

bool PetPositionSolver::TryFindAvailablePositionInSurface(engine::Vector3 position,
                                                          Navigation::PositionInSurface& availablePosition) {
    auto* navigation = ServiceLocator::GameServices::GetService<Navigation::INavigationService>();
    // Without the service every candidate fails, and the ring search ends with the desired point.
    if (navigation == nullptr) return false;
    if (_movement == nullptr) _movement = GetComponent<ICanMove>();
    Navigation::Surface* surface = nullptr;
    engine::Vector3 snapped{};
    // A pet without a movement component has no surface kinds to respect, so any surface will do.
    const bool found = _movement != nullptr
                           ? navigation->TryGetNearestValidSurface(position, _movement->ValidSurfaceTypes(),
                                                                   surface, snapped, SurfaceTolerance)
                           : navigation->TryGetNearestSurface(position, surface, snapped, SurfaceTolerance);
    // The overlap query is skipped when no surface was found. It looks around the requested
    // position, while the caller receives the point snapped to the surface.
    if (!found || HasNearbyStationaryPet(position)) return false;
    availablePosition = {surface, snapped};
    return true;
}

bool PetPositionSolver::HasNearbyStationaryPet(engine::Vector3 position) {
    if (_pet == nullptr) _pet = GetComponent<Pet>();
    // The array is shared by all solvers, so it is valid only until the next query. At most 16
    // colliders are examined.
    const int count = engine::Physics2D::OverlapCircleNonAlloc({position.x, position.y}, Radius(),
                                                               OverlappedColliders, _petLayer);
    for (int index = 0; index < count; ++index) {
        Pet* other = OverlappedColliders[index]->GetGameObject().GetComponent<Pet>();
        // The pet's own collider can be among the hits and must not block its own spot.
        if (other == nullptr || other == _pet) continue;
        if (other->IsInContainer() || other->IsMoving()) continue;
        return true;
    }
    return false;
}

}  // namespace Voredude::Gameplay::Pets
