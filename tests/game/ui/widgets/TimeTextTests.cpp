/*
 * Feeds tables of durations to both GetTimeLeftText overloads, one taking seconds and one a
 * TimeSpan, and compares exact text, because the two pad their minutes differently.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DateTime.h"
#include "ui/framework/widgets/text/TimeUtils.h"

using engine::TimeSpan;
using Voredude::UI::TimeUtils;

namespace {

struct SecondsCase {
    long long seconds;
    bool standard;
    const char* text;
};

// From an hour up the seconds are dropped: 3725 s is 1 h 2 min 5 s and gives "01h 2m", or "01:02"
// in clock form. Below an hour the clock form is minutes and seconds.
TEST(TimeUtils, SecondsCountDownsInLongAndClockForm) {
    const SecondsCase cases[] = {
        {0, false, "00s"},
        {5, false, "05s"},
        {59, false, "59s"},
        {60, false, "1m 00s"},
        {3599, false, "59m 59s"},
        {3600, false, "01h 0m"},
        {3725, false, "01h 2m"},
        {5, true, "0:05"},
        {0, true, "0:00"},
        {3725, true, "01:02"},
        {59, true, "0:59"},
        // A day or more keeps all its hours.
        {86400, false, "24h 0m"},
        {93784, false, "26h 3m"},
        {93784, true, "26:03"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, TimeUtils::GetTimeLeftText(c.seconds, c.standard))
            << c.seconds << "s standard=" << c.standard;
    }
}

struct SpanCase {
    TimeSpan span;
    bool standard;
    const char* text;
};

// Minutes after hours take two digits here ("01h 05m"). Days turn into hours: 3 days 1 h 30 min
// has 3 * 24 + 1 = 73 hours, so "73:30".
TEST(TimeUtils, SpanCountDownsKeepTheirDays) {
    const SpanCase cases[] = {
        {TimeSpan(0, 0, 7), false, "07s"},        {TimeSpan(0, 0, 7), true, "0:07"},
        {TimeSpan(0, 2, 5), false, "2m 05s"},     {TimeSpan(1, 5, 0), false, "01h 05m"},
        {TimeSpan(1, 5, 0), true, "01:05"},       {TimeSpan(1, 2, 0, 0), false, "26h 00m"},
        {TimeSpan(1, 0, 0, 0), false, "24h 00m"}, {TimeSpan(3, 1, 30, 0), true, "73:30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, TimeUtils::GetTimeLeftText(c.span, c.standard)) << c.span.ToString();
}

}  // namespace
