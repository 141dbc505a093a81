#pragma once
// What the test player taps next in a running level. It reads the shop the way a player reads
// the screen (who waits where, what a pet still needs, which station is free) and answers the
// screen point of the object a player would tap; the tap itself goes through the game's input
// like any other.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace Voredude::QA {

class LevelTapPlanner {
public:
    // The point to tap now, or none when nothing in the level wants a tap (or no level runs).
    std::optional<engine::Vector2> NextTap();
    // What the last answer was for ("Pet Dog_3", "Station Grooming_0"), for logs and tests.
    const std::string& LastReason() const { return _lastReason; }

private:
    std::string _lastReason;
    size_t _turn = 0;
};

}  // namespace Voredude::QA
