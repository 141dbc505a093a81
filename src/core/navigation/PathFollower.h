#pragma once
// The walking behaviour of every character: snaps onto the surface network, plans the
// cheapest route over its valid surface kinds, then walks it one step per frame at its speed,
// jumping across connections and raising its events (surface changed before path started;
// path finished once no point remains).
#include <vector>

#include "core/navigation/ICanMove.h"
#include "core/navigation/IGrounded.h"
#include "core/navigation/NavigationTypes.h"
#include "core/navigation/Path.h"
#include "core/navigation/SurfaceKinds.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Navigation {

class PathFollower : public engine::Behaviour, public ICanMove, public IGrounded {
public:
    PathFollower();
    ~PathFollower() override;

    // ICanMove
    engine::Signal<>& OnPathStarted() override { return _onPathStarted; }
    engine::Signal<>& OnPathFinished() override { return _onPathFinished; }
    engine::Signal<Surface*, Surface*>& OnSurfaceChanged() override { return _onSurfaceChanged; }
    engine::Signal<>& OnPauseMovement() override { return _onPauseMovement; }

    PositionInSurface CurrentDestination() const override;
    engine::Vector3 Velocity() const override { return _velocity; }
    Stat& Speed() override { return _speed; }
    bool HasPath() const override { return !_positions.empty(); }
    bool IsPaused() const override { return _isPaused; }
    Path* GetPath() const override { return _path; }
    const SurfaceKindList& ValidSurfaceTypes() const override { return _validSurfaceTypes; }

    bool SetDestination(IGrounded& target) override;
    bool SetDestination(const PositionInSurface& destination) override;
    void Stop() override { _positions.clear(); }
    bool PathHasSurface(const Surface* surface) const override;
    bool TryGetTimeToReachDestination(float& time) const override;
    bool TryGetTimeToReachConnection(const Connection& connection, float& time) const override;
    void PauseMovement(bool pause) override;
    void NudgeToDirection(bool isRight) override;

    // IGrounded: the current surface, snapping first when none is known.
    Surface* GetSurface() override;
    PositionInSurface GetPositionInSurface() override;
    // Carried along a surface without walking it (a lift's cabin up its shaft): that surface is
    // the walker's own, with its surface change, until its next route snaps it to where it then
    // stands.
    void RideOn(Surface* surface);

    // The route points not yet reached, the next one first.
    const std::vector<PositionInSurface>& Positions() const { return _positions; }

    // Designer values of the character template.
    void SetValidSurfaceTypes(SurfaceKindList kinds) { _validSurfaceTypes = std::move(kinds); }
    float PathPointTolerance() const { return _pathPointTolerance; }
    void SetPathPointTolerance(float tolerance) { _pathPointTolerance = tolerance; }
    float SurfaceSnapTolerance() const { return _surfaceSnapTolerance; }
    void SetSurfaceSnapTolerance(float tolerance) { _surfaceSnapTolerance = tolerance; }

protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    static std::vector<PositionInSurface>& AuxPositions();
    void SnapToSurface();
    void CheckArrival();
    void PointReached();
    float TimeFor(float distance) const;

    engine::Signal<> _onPathStarted;
    engine::Signal<> _onPathFinished;
    engine::Signal<Surface*, Surface*> _onSurfaceChanged;
    engine::Signal<> _onPauseMovement;
    SurfaceKindList _validSurfaceTypes;
    Stat _speed{6, MinMax(0, 16)};
    float _pathPointTolerance = 0.001f;
    float _surfaceSnapTolerance = 3;
    std::vector<PositionInSurface> _positions;
    Path* _path = nullptr;
    Surface* _surface = nullptr;
    engine::Vector3 _previousPosition{};
    bool _isPaused = false;
    bool _pathPointReachedThisFrame = false;
    engine::Vector3 _velocity{};
};

}  // namespace Voredude::Navigation
