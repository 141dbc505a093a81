#pragma once
// The wall clock of a test player's run. Headless, frames run far faster than real time, so a
// delivery, a hotel stay or the next day's login bonus would never come within a run on the
// machine's clock; and two runs with one seed would meet them at different frames. This clock
// follows the game's own (unscaled) time instead: it starts at one fixed moment on a first run
// (shortly before the login bonus's daily reset, so a whole play meets one new day), local time
// is UTC whatever the machine's zone, and a later run in the same data folder goes on from the
// reading the last one kept (a killed run loses at most `KeepEverySeconds` of it), so the clock
// of one data folder never goes far back.
#include <filesystem>

#include "engine/core/Clock.h"

namespace Voredude::QA {

class AutoPlayClock final : public engine::IClock {
public:
    static constexpr const char* FileName = "autoplay-clock";
    static constexpr double KeepEverySeconds = 10;
    // A first run's moment (UTC and local): ten minutes before the daily bonus resets.
    static engine::DateTime FirstMoment();

    // Starts where the last run in `folder` stopped (its kept reading), else at FirstMoment. A
    // kept reading that cannot be read is said in the log and the first moment taken.
    explicit AutoPlayClock(std::filesystem::path folder);
    // The same with another moment for a first run.
    AutoPlayClock(std::filesystem::path folder, engine::DateTime firstMoment);

    engine::DateTime UtcNow() const override;
    engine::DateTime ToLocalTime(engine::DateTime utc) const override;
    engine::DateTime ToUniversalTime(engine::DateTime local) const override;

    // Writes the reading into the data folder when `KeepEverySeconds` of game time have passed
    // since the last write (or at once with `force`); a failed write is logged, the run goes on.
    void Keep(bool force = false);

private:
    double GameSeconds() const;

    std::filesystem::path _file;
    engine::DateTime _start;
    double _keptAt = -1;
};

}  // namespace Voredude::QA
