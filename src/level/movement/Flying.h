#pragma once
// The movement of characters that fly: one arc straight from where they are to where they
// land. Horizontal and depth coordinates move linearly with time, the height adds a designer
// curve, and the character follows that moving point with a lag set by its speed. It keeps the
// walker's events and queries, so everything that handles a walker handles a flyer.
#include <memory>
#include <optional>
#include <vector>

#include "core/navigation/ICanMove.h"
#include "core/navigation/IGrounded.h"
#include "core/navigation/NavigationTypes.h"
#include "core/navigation/SurfaceKinds.h"
#include "engine/core/Cancellation.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"

namespace Voredude::Gameplay {

class Flying : public engine::Behaviour, public ICanMove, public Navigation::IGrounded {
public:
    Flying();
    ~Flying() override;

    // ICanMove
    engine::Signal<>& OnPathStarted() override { return _onPathStarted; }
    engine::Signal<>& OnPathFinished() override { return _onPathFinished; }
    // Never raised: the surface changes silently on landing.
    engine::Signal<Navigation::Surface*, Navigation::Surface*>& OnSurfaceChanged() override {
        return _onSurfaceChanged;
    }
    engine::Signal<>& OnPauseMovement() override { return _onPauseMovement; }

    Navigation::PositionInSurface CurrentTargetPosition() const;
    Navigation::PositionInSurface CurrentDestination() const override;
    engine::Vector3 Velocity() const override { return _velocity; }
    Stat& Speed() override { return _speed; }
    bool HasPath() const override { return !_positions.empty(); }
    bool IsPaused() const override { return _isPaused; }
    void SetIsPaused(bool paused) { _isPaused = paused; }
    // A flight has no route.
    Navigation::Path* GetPath() const override { return nullptr; }
    const Navigation::SurfaceKindList& ValidSurfaceTypes() const override { return _validSurfaceTypes; }
    const std::vector<Navigation::PositionInSurface>& Positions() const { return _positions; }

    bool SetDestination(Navigation::IGrounded& target) override;
    bool SetDestination(const Navigation::PositionInSurface& destination) override;
    void Stop() override;
    bool PathHasSurface(const Navigation::Surface* surface) const override;
    bool TryGetTimeToReachPosition(const Navigation::PositionInSurface& destination, float& time) const;
    // Throws std::logic_error: a flight has no route to measure.
    bool TryGetTimeToReachDestination(float& time) const override;
    bool TryGetTimeToReachConnection(const Navigation::Connection& connection, float& time) const override;
    void PauseMovement(bool pause) override;
    void NudgeToDirection(bool) override {}

    // IGrounded: while flying, where it will land.
    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;
    // Where it stands before its first flight.
    void SetSurface(Navigation::Surface* surface) { _surface = surface; }

    // Designer values.
    void SetValidSurfaceTypes(Navigation::SurfaceKindList kinds) { _validSurfaceTypes = std::move(kinds); }
    void SetFlyCurve(engine::tween::AnimationCurve curve) { _flyCurve = std::move(curve); }
    void SetFlyCurveHeight(float height) { _flyCurveHeight = height; }
    float FlyCurveHeight() const { return _flyCurveHeight; }
    float PathPointTolerance() const { return _pathPointTolerance; }
    void SetPathPointTolerance(float tolerance) { _pathPointTolerance = tolerance; }

protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    engine::Task<> Fly(engine::CancellationToken token);

    engine::Signal<> _onPathStarted;
    engine::Signal<> _onPathFinished;
    engine::Signal<> _onPauseMovement;
    engine::Signal<Navigation::Surface*, Navigation::Surface*> _onSurfaceChanged;
    Navigation::SurfaceKindList _validSurfaceTypes;
    engine::tween::AnimationCurve _flyCurve;
    float _flyCurveHeight = 1;
    Stat _speed{6, Utilities::MinMax(0, 16)};
    float _pathPointTolerance = 0.1f;
    std::vector<Navigation::PositionInSurface> _positions;
    Navigation::Surface* _surface = nullptr;
    engine::Vector3 _previousPosition{};
    bool _isPaused = false;
    std::unique_ptr<engine::CancellationTokenSource> _movementCancellationToken;
    engine::Vector3 _velocity{};
};

}  // namespace Voredude::Gameplay
