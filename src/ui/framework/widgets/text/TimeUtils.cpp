/*
 * Formats a remaining time as hours and minutes from one hour up, and as minutes and seconds below
 * that; under a minute the long form shows seconds alone. The two overloads take the same branches
 * but pad differently: in the long hour form, minutes get two digits only for a time span.
 */
#include "ui/framework/widgets/text/TimeUtils.h"

#include <cmath>

#include "engine/core/Format.h"

namespace Voredude::UI {

std::string TimeUtils::GetTimeLeftText(int64_t secondsLeft, bool useStandardFormat) {
    // Whole minutes and hours in single precision, as the timers were tuned with.
    float minutes = std::floor(static_cast<float>(secondsLeft) / 60.0f);
    float hours = std::floor(minutes / 60.0f);
    // For 3725 seconds there are 62 whole minutes, so 1 hour and 62 mod 60 = 2 minutes, shown as
    // "01h 2m" or "01:02".
    auto minuteOfHour = static_cast<int64_t>(std::fmod(minutes, 60.0f));
    int64_t secondOfMinute = secondsLeft % 60;
    auto wholeHours = static_cast<int64_t>(hours);
    if (hours > 0) {
        return useStandardFormat ? engine::Format("{0:00.}:{1:00.}", wholeHours, minuteOfHour)
                                 : engine::Format("{0:00.}h {1}m", wholeHours, minuteOfHour);
    }
    if (minutes <= 0 && !useStandardFormat) return engine::Format("{0:00.}s", secondOfMinute);
    return useStandardFormat ? engine::Format("{0:0.}:{1:00.}", minuteOfHour, secondOfMinute)
                             : engine::Format("{0:0.}m {1:00.}s", minuteOfHour, secondOfMinute);
}

std::string TimeUtils::GetTimeLeftText(engine::TimeSpan timeLeft, bool useStandardFormat) {
    // The days go into the hours: a span's hours component alone would drop whole days.
    int64_t hours = static_cast<int64_t>(timeLeft.Days()) * 24 + timeLeft.Hours();
    int minutes = timeLeft.Minutes();
    int seconds = timeLeft.Seconds();
    if (hours > 0) {
        return useStandardFormat ? engine::Format("{0:00.}:{1:00.}", hours, minutes)
                                 : engine::Format("{0:00.}h {1:00.}m", hours, minutes);
    }
    // The clock form comes here even at zero minutes, so 5 seconds read "0:05" there and "05s" in
    // the long form.
    if (minutes > 0 || useStandardFormat) {
        return useStandardFormat ? engine::Format("{0:0.}:{1:00.}", minutes, seconds)
                                 : engine::Format("{0:0.}m {1:00.}s", minutes, seconds);
    }
    return engine::Format("{0:00.}s", seconds);
}

}  // namespace Voredude::UI
