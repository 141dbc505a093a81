/*
 * Walks an object along a planned route by consuming a list of points from the front.
 * SetDestination snaps to the network, has PathFinder fill the one held path and flattens it into
 * _positions; Update then moves towards the first point, and CheckArrival and PointReached drop it
 * once it is close enough. Whether a route is being walked depends on _positions, not on _path,
 * which stays allocated until OnDestroy.
 */
#include "core/navigation/PathFollower.h"

#include <limits>

#include "core/GameServices.h"
#include "core/navigation/INavigationService.h"
#include "core/navigation/NavigationUtility.h"
#include "core/navigation/PathFinder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace Voredude::Navigation {

using engine::Vector3;
using ServiceLocator::GameServices;

PathFollower::PathFollower() : _validSurfaceTypes(SurfaceKinds::DefaultKinds()) {}

PathFollower::~PathFollower() = default;

std::vector<PositionInSurface>& PathFollower::AuxPositions() {
    static std::vector<PositionInSurface> positions;
    return positions;
}

PositionInSurface PathFollower::CurrentDestination() const {
    // Once the last point is reached or Stop is called this turns empty, although _path still
    // holds its old end.
    if (HasPath() && _path) return _path->End();
    return {};
}

void PathFollower::SnapToSurface() {
    auto* navigation = GameServices::GetService<INavigationService>();
    if (!navigation) return;
    Surface* found = nullptr;
    Vector3 point;
    // When no valid surface is within the tolerance, the last known surface and the position are
    // kept.
    if (!navigation->TryGetNearestValidSurface(GetGameObject().Position(), _validSurfaceTypes, found, point,
                                               _surfaceSnapTolerance)) {
        return;
    }
    Surface* previous = _surface;
    _surface = found;
    GetGameObject().SetPosition(point);
    if (previous != found) _onSurfaceChanged.Emit(previous, found);
}

Surface* PathFollower::GetSurface() {
    if (!_surface) SnapToSurface();
    return _surface;
}

PositionInSurface PathFollower::GetPositionInSurface() {
    // Fetched before the position is read, because a snap may move the object.
    Surface* surface = GetSurface();
    return {surface, GetGameObject().Position()};
}

void PathFollower::RideOn(Surface* surface) {
    if (!surface || surface == _surface) return;
    Surface* previous = _surface;
    // Neither the object nor its remaining route points are touched here.
    _surface = surface;
    _onSurfaceChanged.Emit(previous, surface);
}

bool PathFollower::SetDestination(IGrounded& target) {
    return SetDestination(target.GetPositionInSurface());
}

bool PathFollower::SetDestination(const PositionInSurface& destination) {
    SnapToSurface();
    // Dropped before planning, so a failed request leaves the follower standing instead of on its
    // old route.
    _positions.clear();
    PositionInSurface origin{GetSurface(), GetGameObject().Position()};
    PathFinder::CalculatePath(_path, origin, destination, _validSurfaceTypes);
    // A held path without a route is invalidated rather than nulled, hence both tests.
    if (!_path || !_path->IsValid()) return false;
    _path->GetPositions(_positions);
    GetGameObject().SetPosition(_path->Start().Position);
    // The first point is the start, where the object now stands, so it is normally dropped at once
    // and the next one becomes the target.
    CheckArrival();
    _onPathStarted.Emit();
    return true;
}

bool PathFollower::PathHasSurface(const Surface* surface) const {
    return HasPath() && _path && _path->IsValid() && _path->HasSurface(surface);
}

void PathFollower::PauseMovement(bool pause) {
    _isPaused = pause;
    // Raised for pausing and resuming alike, so listeners have to read IsPaused(). The route
    // points are kept for resuming.
    _onPauseMovement.Emit();
}

void PathFollower::NudgeToDirection(bool isRight) {
    // Sets only the reported velocity and does not move the object; Update replaces it when it
    // next measures movement.
    _velocity = isRight ? Vector3(1, 0, 0) : Vector3(-1, 0, 0);
}

void PathFollower::Update(float deltaTime) {
    auto& object = GetGameObject();
    if (!_positions.empty() && !_isPaused) {
        Vector3 position = object.Position();
        Vector3 target = _positions.front().Position;
        float distance = Vector3::Distance(position, target);
        // On top of the target there is no direction, and dividing by the distance would fail.
        Vector3 direction = distance > 0.00001f ? (target - position) / distance : Vector3{};
        Vector3 step = direction * (_speed.Value() * deltaTime);
        // Cuts the step so that it cannot overshoot: at speed 6 a frame of 0.1 allows 0.6, but
        // with 0.25 left it moves 0.25.
        if (step.Magnitude() > distance) step = direction * distance;
        object.SetPosition(position + step);
        CheckArrival();
    }
    // Reaching a point may have included a jump across a connection, which would show up as a huge
    // velocity, so such a frame keeps the last value.
    if (engine::Time::TimeScale() == 0 || _pathPointReachedThisFrame) {
        _pathPointReachedThisFrame = false;
        return;
    }
    Vector3 position = object.Position();
    _velocity = _isPaused || deltaTime <= 0 ? Vector3{} : (position - _previousPosition) / deltaTime;
    _previousPosition = position;
}

void PathFollower::CheckArrival() {
    if (_positions.empty()) return;
    if (Vector3::Distance(GetGameObject().Position(), _positions.front().Position) <= _pathPointTolerance) {
        PointReached();
    }
}

void PathFollower::PointReached() {
    _positions.erase(_positions.begin());
    _pathPointReachedThisFrame = true;
    if (_positions.empty()) {
        _onPathFinished.Emit();
        return;
    }
    Surface* current = GetSurface();
    const PositionInSurface next = _positions.front();
    // The next point lies on another surface, so the object jumps there instead of walking. With
    // points A1, A2, B1, B2, reaching A2 moves it to B1; B1 stays in front and is dropped by the
    // next arrival check.
    if (next.Surface != current) {
        Surface* previous = _surface;
        _surface = next.Surface;
        GetGameObject().SetPosition(next.Position);
        _onSurfaceChanged.Emit(previous, next.Surface);
    }
}

float PathFollower::TimeFor(float distance) const {
    // Nothing left to walk takes no time, whatever the speed.
    if (distance <= 0) return 0;
    // 12 units at speed 6 take 2; a speed of 0 gives infinity.
    return distance / _speed.Value();
}

bool PathFollower::TryGetTimeToReachDestination(float& time) const {
    // Set first, so the time reads as infinite whenever false is returned.
    time = std::numeric_limits<float>::infinity();
    if (_positions.empty()) return false;
    float distance = Vector3::Distance(GetGameObject().Position(), _positions.front().Position) +
                     NavigationExtensions::CalculatePathLength(_positions);
    time = TimeFor(distance);
    return true;
}

bool PathFollower::TryGetTimeToReachConnection(const Connection& connection, float& time) const {
    time = std::numeric_limits<float>::infinity();
    if (_positions.empty() || !_path || !_path->HasConnection(connection)) return false;
    // Compared with squared distances, so it stands for a reach of 0.01 units.
    constexpr float kSqrReach = 0.0001f;
    size_t index = _positions.size();
    for (size_t i = 0; i < _positions.size(); ++i) {
        const Vector3 p = _positions[i].Position;
        // The first match is the side the route comes to first, or the far side if the near one
        // was already dropped. With both dropped there is no match, although _path still has the
        // connection.
        if ((p - connection.PointInA()).SqrMagnitude() <= kSqrReach ||
            (p - connection.PointInB()).SqrMagnitude() <= kSqrReach) {
            index = i;
            break;
        }
    }
    if (index == _positions.size()) return false;
    auto& aux = AuxPositions();
    // The buffer is shared by all followers and overwritten by each call. The + 1 includes the
    // matched point itself: index 2 copies points 0, 1 and 2.
    aux.assign(_positions.begin(), _positions.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    float distance = Vector3::Distance(GetGameObject().Position(), _positions.front().Position) +
                     NavigationExtensions::CalculatePathLength(aux);
    time = TimeFor(distance);
    return true;
}

void PathFollower::OnDestroy() {
    PathFinder::DestroyPath(_path);
    // The pool may hand the path to another owner, so the pointer must not be kept.
    _path = nullptr;
}

}  // namespace Voredude::Navigation
