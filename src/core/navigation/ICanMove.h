#pragma once
// The walking contract of every moving character (the path follower, and flying movement).
// Accessors whose property name is also a type name carry a Get prefix (GetPath).
#include "core/navigation/Connection.h"
#include "core/navigation/IGrounded.h"
#include "core/navigation/NavigationTypes.h"
#include "core/navigation/PositionInSurface.h"
#include "core/navigation/SurfaceKinds.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace Voredude {

namespace Navigation {
class Path;
class Surface;
}  // namespace Navigation

class ICanMove {
public:
    virtual ~ICanMove() = default;

    virtual engine::Signal<>& OnPathStarted() = 0;
    virtual engine::Signal<>& OnPathFinished() = 0;
    // (previous surface, new surface)
    virtual engine::Signal<Navigation::Surface*, Navigation::Surface*>& OnSurfaceChanged() = 0;
    virtual engine::Signal<>& OnPauseMovement() = 0;

    virtual Navigation::PositionInSurface CurrentDestination() const = 0;
    virtual engine::Vector3 Velocity() const = 0;
    virtual Navigation::Stat& Speed() = 0;
    virtual bool HasPath() const = 0;
    virtual bool IsPaused() const = 0;
    virtual Navigation::Path* GetPath() const = 0;
    virtual const Navigation::SurfaceKindList& ValidSurfaceTypes() const = 0;

    virtual bool SetDestination(Navigation::IGrounded& target) = 0;
    virtual bool SetDestination(const Navigation::PositionInSurface& destination) = 0;

    virtual void Stop() = 0;
    virtual bool PathHasSurface(const Navigation::Surface* surface) const = 0;
    // `time` is positive infinity whenever the result is false.
    virtual bool TryGetTimeToReachDestination(float& time) const = 0;
    virtual bool TryGetTimeToReachConnection(const Navigation::Connection& connection, float& time) const = 0;
    virtual void PauseMovement(bool pause) = 0;
    virtual void NudgeToDirection(bool isRight) = 0;
};

}  // namespace Voredude
