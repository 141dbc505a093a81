#pragma once
#include <optional>
#include <string>

#include "core/clocks/ClockInfo.h"

namespace ZizivodiVuruv::Clock {

class IRealWorldClocks {
public:
    virtual ~IRealWorldClocks() = default;
    // Starts (or restarts) the clock: from now for the given seconds; returns the new clock.
    virtual ClockInfo SetClock(const std::string& id, double offsetInSeconds) = 0;
    // The clock, or none (logged) when no clock has that id.
    virtual std::optional<ClockInfo> GetClock(const std::string& id) = 0;
    virtual void RemoveClock(const std::string& id) = 0;
};

}  // namespace ZizivodiVuruv::Clock
