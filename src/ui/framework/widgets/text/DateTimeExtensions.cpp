/*
 * Builds a short label from a time span: whole days when there is at least one, hours when above
 * zero, then minutes or seconds. The unit letters sit in one map shared by all calls and are
 * refreshed before the label is put together.
 */
#include "ui/framework/widgets/text/DateTimeExtensions.h"

#include <cmath>

#include "core/GameServices.h"
#include "engine/core/Format.h"
#include "ui/framework/screens/ScreenDependencies.h"

namespace Voredude::UI::Utilities {

std::map<std::string, std::string>& DateTimeExtensions::CalendarLocalizedChars() {
    static std::map<std::string, std::string> chars{
        {DayCharKey, ""}, {HourCharKey, ""}, {MinuteCharKey, ""}, {SecondCharKey, ""}};
    return chars;
}

std::string DateTimeExtensions::ToLabelString(engine::TimeSpan span) {
    auto& chars = CalendarLocalizedChars();
    if (auto* source = ServiceLocator::GameServices::GetService<ILocalizedTextSource>()) {
        for (auto& [key, text] : chars) text = source->GetLocalizedString(TableReference, key);
    }
    std::string label;
    double totalDays = span.TotalDays();
    if (totalDays >= 1) {
        // Whole days: rounding would show 1 day 14 hours as two days.
        label += engine::Format("{0:00}{1} ", static_cast<int64_t>(std::floor(totalDays)), chars[DayCharKey]);
    }
    if (span.Hours() > 0) label += engine::Format("{0:00}{1} ", span.Hours(), chars[HourCharKey]);
    // With no minutes the seconds close the label, even at zero, so a zero span still gives "00"
    // and the second letter.
    if (span.Minutes() <= 0) {
        label += engine::Format("{0:00}{1}", span.Seconds(), chars[SecondCharKey]);
    } else {
        label += engine::Format("{0:00}{1}", span.Minutes(), chars[MinuteCharKey]);
        // Seconds follow the minutes only below one day: 1 day 2 hours 5 minutes 9 seconds ends at
        // the minutes.
        if (totalDays < 1) label += engine::Format(" {0:00}{1}", span.Seconds(), chars[SecondCharKey]);
    }
    return label;
}

}  // namespace Voredude::UI::Utilities
