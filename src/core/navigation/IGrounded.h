#pragma once
// Anything that stands on a surface: waypoints, walkers, workstations, containers, clients.
// The accessors are named Get... because their property names are also type names.
#include "core/navigation/PositionInSurface.h"

namespace Voredude::Navigation {

class Surface;

class IGrounded {
public:
    virtual ~IGrounded() = default;
    virtual Surface* GetSurface() = 0;
    virtual PositionInSurface GetPositionInSurface() = 0;
};

}  // namespace Voredude::Navigation
