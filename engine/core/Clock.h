#pragma once
// Wall-clock time. Features that need "now" or local time ask engine::Clock::Current(), which is
// the system clock unless a test (or a tool) installs another one. The current clock also owns
// the UTC <-> local conversion, so a FakeClock with a fixed offset makes local time independent
// of the machine's time zone everywhere, including DateTime::ToLocalTime.
#include <atomic>

#include "engine/core/DateTime.h"

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime UtcNow() const = 0;  // kind Utc
    virtual DateTime Now() const;         // kind Local: ToLocalTime(UtcNow())
    // The ticks of `utc` read as UTC, returned as local time (kind Local).
    virtual DateTime ToLocalTime(DateTime utc) const = 0;
    // The ticks of `local` read as local time, returned as UTC (kind Utc).
    virtual DateTime ToUniversalTime(DateTime local) const = 0;
};

// The operating system's clock and time zone (localtime_r / mktime, so TZ is honoured).
class SystemClock final : public IClock {
public:
    DateTime UtcNow() const override;
    DateTime ToLocalTime(DateTime utc) const override;
    DateTime ToUniversalTime(DateTime local) const override;
};

// A clock for tests: time moves only when told, and local time is UTC plus a fixed offset.
class FakeClock final : public IClock {
public:
    explicit FakeClock(DateTime utcNow = DateTime(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc),
                       TimeSpan localOffset = TimeSpan::Zero);

    DateTime UtcNow() const override { return utcNow_; }
    DateTime ToLocalTime(DateTime utc) const override;
    DateTime ToUniversalTime(DateTime local) const override;

    // A local value is converted with the offset; any other kind is taken as UTC.
    void SetUtcNow(DateTime now);
    void Advance(TimeSpan span) { utcNow_ = utcNow_ + span; }
    void SetLocalOffset(TimeSpan offset) { localOffset_ = offset; }
    TimeSpan LocalOffset() const { return localOffset_; }

private:
    DateTime utcNow_;
    TimeSpan localOffset_;
};

class Clock {
public:
    // The clock in use; the system clock unless another was installed.
    static IClock& Current();
    // Installs a clock that the caller keeps alive; nullptr restores the system clock.
    static void SetCurrent(IClock* clock);
    static SystemClock& System();

private:
    friend class ScopedClockOverride;
    static std::atomic<IClock*> current_;
};

// Installs a clock for the lifetime of the scope and then restores the previous one.
class ScopedClockOverride {
public:
    explicit ScopedClockOverride(IClock& clock);
    ~ScopedClockOverride();
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

private:
    IClock* previous_;
};

}  // namespace engine
