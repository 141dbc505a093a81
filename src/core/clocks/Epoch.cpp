/*
 * Converts between engine times and whole epoch seconds by shifting ticks by EpochStart and
 * scaling by TicksPerSecond.
 */
#include "core/clocks/Epoch.h"

#include "engine/core/Clock.h"

namespace ZizivodiVuruv::EpochTime {

int64_t Epoch::Now() {
    return ToEpoch(engine::Clock::Current().UtcNow());
}

engine::TimeSpan Epoch::ToSpan(int64_t epochSpan) {
    return engine::TimeSpan(epochSpan * engine::TimeSpan::TicksPerSecond);
}

engine::DateTime Epoch::ToDateTimeUtc(int64_t epoch) {
    return engine::DateTime::FromTicks(EpochStart.Ticks() + epoch * engine::TimeSpan::TicksPerSecond,
                                       engine::DateTimeKind::Utc);
}

int64_t Epoch::ToEpoch(engine::DateTime dateTime) {
    if (dateTime.Kind() != engine::DateTimeKind::Utc) dateTime = dateTime.ToUniversalTime();
    // Integer division drops the fraction toward zero: 1.9 seconds after the start gives 1, 1.9
    // seconds before it gives -1.
    return (dateTime.Ticks() - EpochStart.Ticks()) / engine::TimeSpan::TicksPerSecond;
}

}  // namespace ZizivodiVuruv::EpochTime
