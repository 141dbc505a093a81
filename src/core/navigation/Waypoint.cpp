#include "core/navigation/Waypoint.h"

#include "core/GameServices.h"
#include "core/navigation/INavigationService.h"
#include "core/navigation/NavigationUtility.h"
#include "engine/scene/GameObject.h"

namespace Voredude {

using engine::Vector3;
using ServiceLocator::GameServices;

Navigation::Surface* Waypoint::GetSurface() {
    if (!_currentSurface) TrySnap();
    return _currentSurface;
}

Navigation::PositionInSurface Waypoint::GetPositionInSurface() {
    Navigation::Surface* surface = GetSurface();
    return {surface, _position};
}

void Waypoint::Awake() {
    if (!GetGameObject().MoveWaker()) GetGameObject().SetMoveWaker(this);
}

void Waypoint::OnDestroy() {
    if (GetGameObject().MoveWaker() == this) GetGameObject().SetMoveWaker(nullptr);
}

void Waypoint::Update(float) {
    // The engine's vector equality: closer than 1e-5 counts as unmoved.
    if ((GetGameObject().Position() - _position).SqrMagnitude() < 1e-10f) {
        // Unmoved, and its world position known: it rests until the object (or a parent) moves,
        // which wakes it for the same look in its place in the frame's walk.
        if (GetGameObject().MoveWaker() == this) SetUpdateResting(true);
        return;
    }
    TrySnap();
}

bool Waypoint::TrySnap() {
    auto* navigation = GameServices::GetService<Navigation::INavigationService>();
    if (!navigation) return false;
    Navigation::Surface* surface = nullptr;
    Vector3 point;
    if (!navigation->TryGetNearestSurface(GetGameObject().Position(), surface, point,
                                          Navigation::NavigationUtility::DefaultSnapTolerance)) {
        return false;
    }
    _currentSurface = surface;
    _position = point;
    GetGameObject().SetPosition(point);
    return true;
}

}  // namespace Voredude
