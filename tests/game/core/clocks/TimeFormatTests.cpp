/*
 * These tests pin down how a number of seconds becomes display text, first through the pattern
 * function and then through two formatters built around such patterns. The simple formatter has
 * one default pattern, while the dynamic one chooses a pattern from a list by the size of the
 * value.
 */
#include <gtest/gtest.h>

#include "core/clocks/TimeSpanFormatter.h"
#include "engine/core/Format.h"

using namespace ZizivodiVuruv::EpochTime::TimeFormatting;

TEST(TimeSpanFormat, FormatsSecondsByTimeSpanPattern) {
    struct Case {
        int64_t seconds;
        const char* format;
        const char* expected;
    };
    // Hours absorb whole days only when the pattern has no day part: 90061 is 86400 + 3600 + 60 +
    // 1, shown as 25h without days but as 1d 1h with them. Minutes do not absorb hours, so 3725
    // with minutes alone gives 2m, not 62m.
    const Case cases[] = {
        {3725, "h'h 'm'm 's's'", "1h 2m 5s"},
        {86400, "h'h 'm'm 's's'", "24h 0m 0s"},  // whole days are never dropped
        {90061, "h'h 'm'm 's's'", "25h 1m 1s"},
        {90061, "d'd 'h'h 'm'm'", "1d 1h 1m"},
        {90061, "dd\\:hh\\:mm\\:ss", "01:01:01:01"},
        {59, "mm\\:ss", "00:59"},
        {3725, "m'm'", "2m"},
        {-3725, "h'h 'm'm 's's'", "1h 2m 5s"},  // the sign is not shown
        {0, "s\\s", "0s"},
        {604800, "d' days'", "7 days"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.seconds));
        EXPECT_EQ(FormatTimeSpan(c.seconds, c.format), c.expected);
    }
    // Each pattern breaks one rule: a separator that is neither escaped nor quoted, too many
    // repeats of a letter, a quote left open, and a letter with no meaning.
    for (const char* bad : {"h:mm", "hhh", "'open", "x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(FormatTimeSpan(1, bad), engine::FormatError);
    }
}

TEST(TimeSpanFormatter, SimpleUsesItsFormatAndDynamicPicksByThreshold) {
    TimeSpanSimpleFormatter simple;
    EXPECT_EQ(simple.GetDisplayTime(3725), "1h 2m 5s");
    EXPECT_EQ(simple.GetDisplayTime(86400), "24h 0m 0s");

    TimeSpanDynamicDurationFormatter dynamic;
    // The entries ascend, and each number works as an exclusive upper limit: 59 is below 60 and
    // uses the first pattern, while 60 itself moves on to the second. Values of 172800 or more
    // stay with the last pattern.
    dynamic.formats = {{60, "s's'"}, {3600, "m'm 's's'"}, {86400, "h'h 'm'm'"}, {86400 * 2, "d'd 'h'h'"}};
    struct Case {
        int64_t seconds;
        const char* expected;
    };
    const Case cases[] = {
        {59, "59s"},          {60, "1m 0s"},    {3599, "59m 59s"}, {3600, "1h 0m"},
        {86399, "23h 59m"},   {86400, "1d 0h"},  // equal to an entry's minimum: the next entry's format
        {86400 * 3, "3d 0h"},                    // past every entry: the last entry's format
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(dynamic.GetDisplayTime(c.seconds), c.expected);
    }
}
