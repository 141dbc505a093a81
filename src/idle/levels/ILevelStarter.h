#pragma once
// The active pet shop's level progression as the map's interface sees it.
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "level/rules/events/GameplayForward.h"

namespace Voredude::Idle::Levels {

class ILevelStarter {
public:
    // (the current level or none, the current level index).
    using LevelChangeHandler = engine::Signal<Gameplay::Levels::LevelState*, int>;

    virtual ~ILevelStarter() = default;
    // Raised whenever the current level is recomputed and when a shop's levels are set.
    virtual LevelChangeHandler& OnCurrentLevelChanged() = 0;
    // None when the shop has no level left.
    virtual Gameplay::Levels::LevelState* CurrentLevel() const = 0;
    // From 0: the levels completed in the shop (it counts on into the extra levels).
    virtual int CurrentLevelIndex() const = 0;
    // The number of regular levels.
    virtual int LevelCount() const = 0;
    // Begins the current level with the chosen boosters; false when it was refused (blocked,
    // no level) or did not begin (the reason is logged).
    virtual bool BeginLevel(const std::vector<Boosters::PreGameBooster*>& selectedPreGameBoosters) = 0;
};

}  // namespace Voredude::Idle::Levels
