#pragma once
// A time span as a label with localized unit letters from the table "DateTimeTable":
// "02h 05m 03s", "01d 07s". The letters are looked up through the ILocalizedTextSource in
// GameServices each time; without one they stay as they were (empty at start).
#include <map>
#include <string>

#include "engine/core/DateTime.h"

namespace Voredude::UI::Utilities {

class DateTimeExtensions {
public:
    static constexpr const char* TableReference = "DateTimeTable";
    static constexpr const char* DayCharKey = "days_char";
    static constexpr const char* HourCharKey = "hours_char";
    static constexpr const char* MinuteCharKey = "minutes_char";
    static constexpr const char* SecondCharKey = "seconds_char";

    static std::string ToLabelString(engine::TimeSpan span);
    // The four letters last looked up, by key.
    static std::map<std::string, std::string>& CalendarLocalizedChars();
};

}  // namespace Voredude::UI::Utilities
