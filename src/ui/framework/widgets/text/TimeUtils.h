#pragma once
// The count-down texts of every timer label, in a long form ("59m 59s", "01h 2m") or a clock
// form ("0:05", "01:02"). Times of a day or more show all their hours ("26h 00m"), so a
// long timer never reads as if it had less than a day left.
#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"

namespace Voredude::UI {

class TimeUtils {
public:
    static std::string GetTimeLeftText(int64_t secondsLeft, bool useStandardFormat);
    static std::string GetTimeLeftText(engine::TimeSpan timeLeft, bool useStandardFormat);
};

}  // namespace Voredude::UI
