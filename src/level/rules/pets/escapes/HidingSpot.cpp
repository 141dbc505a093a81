/*
 * Passes the slot's object changes on as pet changes, with null for anything that is not a pet,
 * and takes its position from its waypoint.
 */
#include "level/rules/pets/escapes/HidingSpot.h"

#include "level/pets/Pet.h"

namespace Voredude::Gameplay::Pets::Escape {

namespace {
Pet* AsPet(ICarriableObject* object) {
    return object != nullptr ? object->AsPet() : nullptr;
}
}  // namespace

HidingSpot::HidingSpot() {
    _objectChanged = OnObjectChanged().Connect([this](ICarriableObject* previous, ICarriableObject* current) {
        _onPetChanged.Emit(AsPet(previous), AsPet(current));
    });
}

Pet* HidingSpot::GetPet() {
    return AsPet(Object());
}

Navigation::PositionInSurface HidingSpot::GetPositionInSurface() {
    if (_waypoint != nullptr) return _waypoint->GetPositionInSurface();
    // Without a waypoint the position is still usable but the surface is null, so callers must
    // check it.
    return {nullptr, GetGameObject().Position()};
}

}  // namespace Voredude::Gameplay::Pets::Escape
