#pragma once
#include <cstdint>

#include "engine/core/DateTime.h"

namespace ZizivodiVuruv::EpochTime {

// Whole seconds since 1970-01-01 00:00:00 UTC.
class Epoch {
public:
    static inline const engine::DateTime EpochStart = engine::DateTime::UnixEpoch;
    static constexpr int64_t minuteSeconds = 60;
    static constexpr int64_t hourSeconds = 3600;
    static constexpr int64_t daySeconds = 86400;
    static constexpr int64_t weekSeconds = 604800;

    // Now (from the current engine clock), truncated toward zero.
    static int64_t Now();
    static engine::TimeSpan ToSpan(int64_t epochSpan);
    static engine::DateTime ToDateTimeUtc(int64_t epoch);
    // A value not marked UTC counts as local time (unspecified too) and is converted first.
    static int64_t ToEpoch(engine::DateTime dateTime);
};

}  // namespace ZizivodiVuruv::EpochTime
