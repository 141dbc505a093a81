#pragma once
// The lives as the map's interface reads them.
#include "engine/core/DateTime.h"

namespace Voredude::Idle::Lives {

class ILivesProvider {
public:
    virtual ~ILivesProvider() = default;
    // Negative once the next life is due.
    virtual engine::TimeSpan TimeTillNextLife() const = 0;
    virtual bool IsAtMax() const = 0;
    virtual engine::TimeSpan TimeTillMaxLives() const = 0;
    virtual bool InfiniteLivesActive() const = 0;
};

}  // namespace Voredude::Idle::Lives
