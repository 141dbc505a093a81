#pragma once
// A position together with the surface it lies on (the surface may be missing).
#include <string>

#include "engine/core/Math.h"

namespace Voredude::Navigation {

class Surface;

struct PositionInSurface {
    Navigation::Surface* Surface = nullptr;
    engine::Vector3 Position{};

    // "<position> in <surface text>", or "... in Null" without a surface.
    std::string ToString() const;
};

}  // namespace Voredude::Navigation
