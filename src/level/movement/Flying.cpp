/*
 * Flies a character to one landing point at a time. SetDestination stores the point and starts the
 * Fly coroutine, which moves the object a step per frame, while Update decides when it has landed,
 * snaps it into place and ends the path. The two share _positions, which holds at most one entry
 * and is empty when there is no flight, and the cancellation source through which Stop ends the
 * coroutine.
 */
#include "level/movement/Flying.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"

namespace Voredude::Gameplay {

using engine::Vector3;
using Navigation::PositionInSurface;

Flying::Flying() : _validSurfaceTypes(Navigation::SurfaceKinds::DefaultKinds()) {}

Flying::~Flying() = default;

PositionInSurface Flying::CurrentTargetPosition() const {
    return _positions.empty() ? PositionInSurface{} : _positions.front();
}

PositionInSurface Flying::CurrentDestination() const {
    return _positions.empty() ? PositionInSurface{} : _positions.back();
}

// The target's position is read once here, so a target that moves later is not followed.
bool Flying::SetDestination(Navigation::IGrounded& target) {
    return SetDestination(target.GetPositionInSurface());
}

bool Flying::SetDestination(const PositionInSurface& destination) {
    // Replacing a flight cancels the old coroutine without raising OnPathFinished, so two
    // coroutines never steer the same object.
    if (HasPath()) Stop();
    // The point has to be stored before Fly is called, because Fly reads its target from
    // _positions.
    _positions.push_back(destination);
    auto source = std::make_unique<engine::CancellationTokenSource>();
    engine::CancellationToken token = source->Token();
    _movementCancellationToken = std::move(source);
    {
        engine::CancellationScope scope(token);
        Fly(token).Forget();
    }
    _onPathStarted.Emit();
    return true;
}

void Flying::Stop() {
    if (_movementCancellationToken) {
        _movementCancellationToken->Cancel();
        _movementCancellationToken.reset();
    }
    _positions.clear();
}

bool Flying::PathHasSurface(const Navigation::Surface* surface) const {
    return HasPath() && CurrentTargetPosition().Surface == surface;
}

bool Flying::TryGetTimeToReachPosition(const PositionInSurface& destination, float& time) const {
    time = std::numeric_limits<float>::infinity();
    if (!PathHasSurface(destination.Surface)) return false;
    // Measured along the straight line, without the curve's extra height: 12 units at speed 6 give
    // 2 seconds. Only the surface of the argument matters, the distance is taken to the current
    // target.
    time = Vector3::Distance(GetGameObject().Position(), CurrentTargetPosition().Position) / _speed.Value();
    return true;
}

bool Flying::TryGetTimeToReachDestination(float& time) const {
    time = std::numeric_limits<float>::infinity();
    throw std::logic_error("The time to reach the destination is not available for a flying movement.");
}

bool Flying::TryGetTimeToReachConnection(const Navigation::Connection&, float& time) const {
    time = std::numeric_limits<float>::infinity();
    return false;
}

void Flying::PauseMovement(bool pause) {
    // Listeners are told even when the value stays the same; SetIsPaused changes the flag
    // silently.
    _isPaused = pause;
    _onPauseMovement.Emit();
}

Navigation::Surface* Flying::GetSurface() {
    return HasPath() ? CurrentDestination().Surface : _surface;
}

PositionInSurface Flying::GetPositionInSurface() {
    if (HasPath()) return CurrentDestination();
    return {_surface, GetGameObject().Position()};
}

engine::Task<> Flying::Fly(engine::CancellationToken token) {
    float total = std::numeric_limits<float>::infinity();
    if (!TryGetTimeToReachPosition(CurrentTargetPosition(), total))
        engine::Log::Error("It was not possible to estimate the total trajectory time. (" +
                           GetGameObject().Name() + ")");
    engine::GameObject& self = GetGameObject();
    const Vector3 start = self.Position();
    const Vector3 target = CurrentTargetPosition().Position;
    float elapsed = 0;
    try {
        while (!token.IsCancellationRequested()) {
            if (!_isPaused) {
                float deltaTime = engine::Time::DeltaTime();
                // Elapsed time grows only while unpaused, so a resumed flight continues from the
                // same point of the arc.
                elapsed += deltaTime;
                // At the target already, the arc is complete (never a division by zero). The
                // arc's point stops at the target: followed with a lag, a point that ran on past it
                // drew a curved flight wide of the target, and the flyer never landed.
                float t = total > 0 ? std::min(elapsed / total, 1.f) : 1.f;
                // With a total of 2 seconds, 1 second of flight gives t = 0.5: halfway between
                // start and target, raised by the curve's value at 0.5 times the curve height.
                Vector3 point{start.x + (target.x - start.x) * t,
                              start.y + (target.y - start.y) * t + _flyCurve.Evaluate(t) * _flyCurveHeight,
                              start.z + (target.z - start.z) * t};
                Vector3 current = self.Position();
                // Closes a fraction of the gap to the moving point: at speed 6 and a frame of 0.02
                // seconds that is 0.12 of it.
                self.SetPosition(current + (point - current) * (_speed.Value() * deltaTime));
            }
            co_await engine::NextFrame();
        }
    } catch (...) {
        // A stopped or failed flight ends quietly; a cancelled one makes no further move.
    }
}

void Flying::Update(float deltaTime) {
    if (HasPath() && !_isPaused) {
        Vector3 position = GetGameObject().Position();
        if (Vector3::Distance(position, CurrentTargetPosition().Position) <= _pathPointTolerance) {
            // The landing is copied out first because Stop empties _positions. The surface is set
            // and the path cleared before the signal, so a listener sees a landed flyer and can
            // start the next flight at once.
            PositionInSurface landing = CurrentDestination();
            GetGameObject().SetPosition(landing.Position);
            _surface = landing.Surface;
            Stop();
            _onPathFinished.Emit();
        }
    }
    // Without elapsed time there is nothing to divide by, so the last velocity is kept.
    if (engine::Time::TimeScale() == 0 || deltaTime <= 0) return;
    Vector3 position = GetGameObject().Position();
    _velocity = (position - _previousPosition) * (1.f / deltaTime);
    _previousPosition = position;
}

void Flying::OnDestroy() {
    if (HasPath()) Stop();
}

}  // namespace Voredude::Gameplay
