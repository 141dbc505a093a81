#pragma once
// Seconds to display text, with time-span format strings: "d" whole days, "h"/"hh" hours,
// "m"/"mm" minutes, "s"/"ss" seconds (a doubled letter pads to two digits, "dd".."dddddddd" pad
// days), text in single quotes and a character after a backslash as they stand. The sign of a
// negative span is not shown. Any other character is an engine::FormatError.
//
// Whole days are never dropped: in a format without a day field, "h" counts every hour of the
// span (86400 s with "h'h 'm'm 's's'" is "24h 0m 0s"); with a day field it is the hour of the day.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZizivodiVuruv::EpochTime::TimeFormatting {

std::string FormatTimeSpan(int64_t seconds, std::string_view format);

class TimeSpanFormatter {
public:
    virtual ~TimeSpanFormatter() = default;
    virtual std::string GetDisplayTime(int64_t epochSpan) const = 0;
};

class TimeSpanSimpleFormatter final : public TimeSpanFormatter {
public:
    std::string timeDisplayFormat = "h'h 'm'm 's's'";
    std::string GetDisplayTime(int64_t epochSpan) const override;
};

struct ThresholdFormat {
    int32_t minEpoch = 0;
    std::string format;
};

// Picks the first entry whose minEpoch is above the seconds, or the last entry when none is.
class TimeSpanDynamicDurationFormatter final : public TimeSpanFormatter {
public:
    std::vector<ThresholdFormat> formats;
    std::string GetDisplayTime(int64_t epochSpan) const override;
};

}  // namespace ZizivodiVuruv::EpochTime::TimeFormatting
