#pragma once
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"

namespace ZizivodiVuruv::Clock {

// A named wall-clock timer: a start and an end moment in UTC. It never fires; readers compare
// its end with the current time. Every change of a clock makes a new ClockInfo, so a copy a
// caller holds keeps the values of the moment it was made.
class ClockInfo {
public:
    ClockInfo(std::string id, engine::DateTime startTime, engine::DateTime endTime)
        : id_(std::move(id)), startTime_(startTime), endTime_(endTime) {}

    const std::string& Id() const { return id_; }
    engine::DateTime StartTime() const { return startTime_; }
    engine::DateTime EndTime() const { return endTime_; }
    // The end minus the current UTC time; negative once the end has passed.
    engine::TimeSpan RemainingTime() const { return endTime_ - engine::Clock::Current().UtcNow(); }

private:
    std::string id_;
    engine::DateTime startTime_;
    engine::DateTime endTime_;
};

}  // namespace ZizivodiVuruv::Clock
