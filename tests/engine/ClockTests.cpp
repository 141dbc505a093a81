/*
 * Pins down the time types: tick arithmetic, calendar rules, text forms, Unix seconds and the
 * conversions between UTC and local time. Tests that depend on the local offset put a FakeClock in
 * place through ScopedClockOverride, which makes it current until the end of the scope, so results
 * don't depend on the machine's zone. The system clock's own tests set the TZ variable instead and
 * restore it afterwards. Equality of dates ignores the kind, which is why the kind is often
 * checked on its own line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Format.h"

namespace {

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::FakeClock;
using engine::ScopedClockOverride;
using engine::TimeSpan;

constexpr DateTimeKind kUtc = DateTimeKind::Utc;
constexpr DateTimeKind kLocal = DateTimeKind::Local;

// --- TimeSpan ---------------------------------------------------------------------------------

TEST(TimeSpan, ComponentsAndTotals) {
    // 25.5 hours is 1 day, 1 hour and 30 minutes. The components give these parts, while the Total
    // methods express the whole span in one unit.
    TimeSpan span = TimeSpan::FromHours(25.5) + TimeSpan::FromMilliseconds(250);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 30);
    EXPECT_EQ(span.Seconds(), 0);
    EXPECT_EQ(span.Milliseconds(), 250);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(25.5).TotalHours(), 25.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(3).TotalSeconds(), 180);
    EXPECT_DOUBLE_EQ(TimeSpan::FromDays(2).TotalMinutes(), 2880);

    TimeSpan negative = TimeSpan::FromSeconds(-90);
    // Components are cut toward zero and keep the sign: -90 s is -1 minute and -30 seconds, not -2
    // minutes and +30 seconds.
    EXPECT_EQ(negative.Minutes(), -1);
    EXPECT_EQ(negative.Seconds(), -30);
    EXPECT_EQ(negative.Duration(), TimeSpan::FromSeconds(90));
    EXPECT_EQ(-negative, TimeSpan::FromSeconds(90));

    // Three arguments are hours, minutes and seconds: 3600 + 120 + 3 = 3723.
    EXPECT_EQ(TimeSpan(1, 2, 3), TimeSpan::FromSeconds(3723));
    // Five arguments start with days and end with milliseconds, so 1 s and 5 ms add 1,005 ms to
    // the day.
    EXPECT_EQ(TimeSpan(1, 0, 0, 1, 5).Ticks(), TimeSpan::TicksPerDay + 1'005 * TimeSpan::TicksPerMillisecond);
    // A tick is 100 ns, so a millisecond has 10,000 ticks and fractions of one are kept.
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 15'000);
    // 0.3 has no exact binary form, yet the result must be the exact tick count.
    EXPECT_EQ(TimeSpan::FromSeconds(0.3).Ticks(), 3'000'000);
    EXPECT_LT(TimeSpan::FromSeconds(1), TimeSpan::FromMinutes(1));
}

TEST(TimeSpan, InvalidAmountsThrow) {
    // Not-a-number is an invalid argument, while a value outside the range is an overflow.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::overflow_error);
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), std::overflow_error);
    // The negative range reaches one tick further than the positive one, so the smallest value
    // can't be negated.
    EXPECT_THROW(-TimeSpan::MinValue, std::overflow_error);
}

TEST(TimeSpan, ConstantTextForm) {
    // The day part appears only when it isn't zero, and a fraction, when there is one, has seven
    // digits, one for each decimal place down to a tick.
    EXPECT_EQ(TimeSpan::FromHours(25.5).ToString(), "1.01:30:00");
    EXPECT_EQ(TimeSpan::FromSeconds(-90).ToString(), "-00:01:30");
    EXPECT_EQ(TimeSpan::FromMilliseconds(500).ToString(), "00:00:00.5000000");
    EXPECT_EQ(TimeSpan::Zero.ToString(), "00:00:00");
    EXPECT_EQ(engine::Format("{0}", TimeSpan(0, 5, 0)), "00:05:00");
}

// --- DateTime ---------------------------------------------------------------------------------

TEST(DateTime, KnownTickValues) {
    // Ticks count from the start of year 1, so the Unix epoch is a large positive number.
    EXPECT_EQ(DateTime(1970, 1, 1, kUtc).Ticks(), 621355968000000000);
    EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630822816000000000);
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    // The last millisecond of year 9999 spans 10,000 ticks and MaxTicks is its final one, so its
    // start lies 9,999 ticks earlier.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MaxTicks - 9'999);
    EXPECT_EQ(DateTime::UnixEpoch.Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::UnixEpoch.Kind(), kUtc);
    EXPECT_EQ(DateTime::MaxValue.Year(), 9999);
    EXPECT_EQ(DateTime::MaxValue.Millisecond(), 999);
    EXPECT_EQ(DateTime::MinValue.Ticks(), 0);
}

TEST(DateTime, LeapYearsAndInvalidDates) {
    // Years divisible by 100 are leap years only when 400 divides them too: 2000 is one, 1900 and
    // 2100 are not.
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 4, 31), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    // Hour 24 and millisecond 1000 are refused, not carried into the next day or second.
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 0, 0, 0, 1000), std::out_of_range);
    EXPECT_THROW(DateTime::FromTicks(-1), std::out_of_range);
    EXPECT_THROW(DateTime::FromTicks(DateTime::MaxTicks + 1), std::out_of_range);
}

TEST(DateTime, EveryDayOfSeveralCenturiesRoundTripsThroughItsComponents) {
    // Covers leap days, the 100- and 400-year rules and the last day of each cycle.
    struct Span {
        int from, to;
    };
    // The ranges hold the first years, 1900 and 2100 (no leap years), 2000 (a leap year) and the
    // end of the calendar.
    for (Span span : {Span{1, 5}, Span{1895, 1905}, Span{1996, 2004}, Span{2096, 2104}, Span{9995, 9999}}) {
        DateTime day(span.from, 1, 1);
        // Counted by hand beside the date, so DayOfYear is compared with a value that doesn't come
        // from the class.
        int expectedDayOfYear = 1;
        int year = span.from;
        while (day.Year() <= span.to) {
            // ASSERT stops at the first bad day; EXPECT would report each of the following ones as
            // well.
            ASSERT_EQ(DateTime(day.Year(), day.Month(), day.Day()).Ticks(), day.Ticks()) << day.ToString();
            ASSERT_EQ(day.DayOfYear(), expectedDayOfYear) << day.ToString();
            // On 31 December 9999 another day would pass MaxTicks and AddDays would throw, so the
            // loop ends here.
            if (day.Ticks() + TimeSpan::TicksPerDay > DateTime::MaxTicks) break;
            DateTime next = day.AddDays(1);
            // The modulo takes the last weekday, 6, back to 0.
            ASSERT_EQ(static_cast<int>(next.DayOfWeek()), (static_cast<int>(day.DayOfWeek()) + 1) % 7);
            if (next.Year() != year) {
                // When the year changes, the counter still holds the number of the old year's last
                // day, which is its length.
                ASSERT_EQ(expectedDayOfYear, DateTime::IsLeapYear(year) ? 366 : 365);
                year = next.Year();
                expectedDayOfYear = 1;
            } else {
                ++expectedDayOfYear;
            }
            day = next;
        }
    }
}

TEST(DateTime, AccessorsAndDayBoundaries) {
    DateTime t(2024, 2, 29, 23, 59, 59, 999, kUtc);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 23);
    EXPECT_EQ(t.Minute(), 59);
    EXPECT_EQ(t.Second(), 59);
    EXPECT_EQ(t.Millisecond(), 999);
    EXPECT_EQ(t.DayOfWeek(), DayOfWeek::Thursday);
    // 31 days of January plus 29 of February.
    EXPECT_EQ(t.DayOfYear(), 60);
    EXPECT_EQ(t.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(t.Date().Kind(), kUtc);
    EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 23, 59, 59, 999));

    // One millisecond more carries through seconds, minutes and hours, and past the leap day into
    // March.
    DateTime next = t.AddMilliseconds(1);
    EXPECT_EQ(next, DateTime(2024, 3, 1));
    EXPECT_EQ(next.Kind(), kUtc);
    EXPECT_EQ(DateTime(2023, 12, 31, 23, 0, 0).AddHours(1), DateTime(2024, 1, 1));
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2000, 1, 1).DayOfWeek(), DayOfWeek::Saturday);
    EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);
}

TEST(DateTime, ArithmeticAndComparison) {
    DateTime a(2024, 1, 1, 12, 0, 0, 0, kUtc);
    // Noon plus 36 hours is midnight two dates later, so the sum crosses two day boundaries.
    DateTime b = a + TimeSpan::FromHours(36);
    EXPECT_EQ(b, DateTime(2024, 1, 3));
    EXPECT_EQ(b - a, TimeSpan::FromHours(36));
    EXPECT_EQ(a - b, TimeSpan::FromHours(-36));
    EXPECT_EQ(b - TimeSpan::FromHours(36), a);
    EXPECT_EQ(a.AddSeconds(1.5).Ticks() - a.Ticks(), 15'000'000);
    EXPECT_EQ(a.AddDays(-1), DateTime(2023, 12, 31, 12, 0, 0));
    EXPECT_EQ(a.AddMinutes(90).Hour(), 13);
    EXPECT_LT(a, b);
    // The kind takes no part in comparison, as in C#.
    EXPECT_EQ(DateTime(2024, 1, 1, kUtc), DateTime(2024, 1, 1, kLocal));
    EXPECT_EQ(a.SpecifyKind(kLocal).Kind(), kLocal);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue - TimeSpan(1), std::out_of_range);
    // The sum would not fit in 64 bits, so the range check must not rely on the wrapped result.
    EXPECT_THROW(a.AddTicks(std::numeric_limits<int64_t>::max()), std::out_of_range);
}

TEST(DateTime, UnixSecondsTruncateTowardZero) {
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::UnixEpoch);
    EXPECT_EQ(DateTime::FromUnixSeconds(86400).Kind(), kUtc);
    EXPECT_EQ(DateTime::FromUnixSeconds(1'700'000'000), DateTime(2023, 11, 14, 22, 13, 20));
    EXPECT_EQ(DateTime(1970, 1, 2, kUtc).ToUnixSeconds(), 86400);
    // 0.999 s is cut to 0. Before the epoch, -0.5 s also gives 0 and -1.5 s gives -1, where
    // rounding down would give -1 and -2.
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0, 999, kUtc).ToUnixSeconds(), 0);
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, kUtc).ToUnixSeconds(), 0);
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 58, 500, kUtc).ToUnixSeconds(), -1);
    EXPECT_THROW(DateTime::FromUnixSeconds(std::numeric_limits<int64_t>::max()), std::out_of_range);
}

TEST(DateTime, UnixSecondsOfLocalAndUnspecifiedValuesConvertFromLocalTime) {
    // At two hours ahead of UTC, 02:00 local is the epoch itself. An unspecified time is read as
    // local, while 02:00 UTC is 2 * 3600 = 7200 seconds.
    FakeClock clock(DateTime(2024, 1, 1, kUtc), TimeSpan::FromHours(2));
    ScopedClockOverride use(clock);
    EXPECT_EQ(DateTime(1970, 1, 1, 2, 0, 0, 0, kLocal).ToUnixSeconds(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1, 2, 0, 0).ToUnixSeconds(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1, 2, 0, 0, 0, kUtc).ToUnixSeconds(), 7200);
}

TEST(DateTime, TimePointRoundTrip) {
    DateTime t(2024, 5, 6, 7, 8, 9, 123, kUtc);
    // The extra 4,567 ticks are less than a millisecond, so the round trip fails if the conversion
    // works in whole milliseconds.
    t = t.AddTicks(4567);
    EXPECT_EQ(DateTime::FromTimePoint(t.ToTimePoint()), t);
    EXPECT_EQ(DateTime::FromTimePoint(std::chrono::system_clock::time_point{}), DateTime::UnixEpoch);
    EXPECT_EQ(DateTime::FromTimePoint(t.ToTimePoint()).Kind(), kUtc);
}

TEST(DateTime, TextForms) {
    // 330 minutes is +05:30, which takes 17:08:09 UTC to 22:38:09 local in the table.
    FakeClock clock(DateTime(2024, 1, 1, kUtc), TimeSpan::FromMinutes(330));
    ScopedClockOverride use(clock);
    DateTime t(2024, 3, 5, 17, 8, 9, 123, kUtc);
    // The texts are made while the table is filled, with the override already in place. The "o"
    // form ends in Z for UTC, in the offset for local and in nothing for unspecified. FFF drops a
    // zero fraction together with its point, and quoted letters are copied as they are.
    struct Case {
        std::string actual;
        const char* expected;
    } cases[] = {
        {t.ToString(), "03/05/2024 17:08:09"},
        {engine::Format("{0}", t), "03/05/2024 17:08:09"},
        {engine::Format("{0:yyyyMMdd}", t), "20240305"},
        {t.ToString("o"), "2024-03-05T17:08:09.1230000Z"},
        {t.SpecifyKind(DateTimeKind::Unspecified).ToString("o"), "2024-03-05T17:08:09.1230000"},
        {t.ToLocalTime().ToString("o"), "2024-03-05T22:38:09.1230000+05:30"},
        {t.ToString("s"), "2024-03-05T17:08:09"},
        {t.ToString("u"), "2024-03-05 17:08:09Z"},
        {t.ToString("T"), "17:08:09"},
        {t.ToString("d"), "03/05/2024"},
        {t.ToString("h:mm tt"), "5:08 PM"},
        {t.ToString("d/M/yy H:m:s"), "5/3/24 17:8:9"},
        {t.ToString("ss.fff"), "09.123"},
        {t.Date().ToString("HH:mm:ss.FFF"), "00:00:00"},
        {t.ToString("'Day' dd"), "Day 05"},
        {DateTime::MaxValue.ToString("o"), "9999-12-31T23:59:59.9999999"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
    // A format that isn't supported or a quote left open must throw instead of giving partial
    // text.
    EXPECT_THROW(t.ToString("MMMM"), engine::FormatError);
    EXPECT_THROW(t.ToString("Q"), engine::FormatError);
    EXPECT_THROW(t.ToString("'open"), engine::FormatError);
}

TEST(DateTime, RoundTripTextParsesBack) {
    FakeClock clock(DateTime(2024, 1, 1, kUtc), TimeSpan::FromHours(-3));
    ScopedClockOverride use(clock);
    DateTime utc = DateTime(2024, 3, 5, 17, 8, 9, 123, kUtc).AddTicks(4567);
    // Covers the three kinds and both ends of the range. The kind has to come back as well, since
    // the text carries it in its ending.
    for (DateTime t : {utc, utc.SpecifyKind(DateTimeKind::Unspecified), utc.ToLocalTime(), DateTime::MaxValue,
                       DateTime::MinValue}) {
        std::optional<DateTime> back = DateTime::TryParseRoundTrip(t.ToString("o"));
        ASSERT_TRUE(back.has_value()) << t.ToString("o");
        EXPECT_EQ(back->Ticks(), t.Ticks());
        EXPECT_EQ(back->Kind(), t.Kind());
    }
    // An offset other than the local one is converted to local time.
    auto shifted = DateTime::TryParseRoundTrip("2024-03-05T07:08:09+02:00");
    ASSERT_TRUE(shifted.has_value());
    EXPECT_EQ(shifted->Kind(), kLocal);
    // 07:08:09 at +02:00 is 05:08:09 UTC, and three hours less is 02:08:09 local.
    EXPECT_EQ(*shifted, DateTime(2024, 3, 5, 2, 8, 9));
    // A fraction may have fewer than seven digits; .5 means 500 ms, not 5.
    auto shortFraction = DateTime::TryParseRoundTrip("2024-03-05T07:08:09.5Z");
    ASSERT_TRUE(shortFraction.has_value());
    EXPECT_EQ(shortFraction->Millisecond(), 500);

    // Among these are an impossible date, a space for the T, a point without digits, eight
    // fraction digits, an offset without its colon, hour 24, trailing text and year 0.
    for (const char* bad :
         {"", "garbage", "2024-02-30T00:00:00Z", "2024-03-05 07:08:09Z", "2024-03-05T07:08:09.Z",
          "2024-03-05T07:08:09.12345678Z", "2024-03-05T07:08:09+0200", "2024-03-05T24:00:00",
          "2024-03-05T07:08:09Zx", "0000-01-01T00:00:00"})
        EXPECT_FALSE(DateTime::TryParseRoundTrip(bad).has_value()) << bad;
}

// --- Clocks -----------------------------------------------------------------------------------

TEST(Clock, CurrentIsTheSystemClockUnlessOverridden) {
    EXPECT_EQ(&Clock::Current(), &Clock::System());
    // The clocks are declared outside the scopes, so they outlive the overrides that point to
    // them.
    FakeClock outer, inner;
    {
        ScopedClockOverride a(outer);
        EXPECT_EQ(&Clock::Current(), &outer);
        {
            ScopedClockOverride b(inner);
            EXPECT_EQ(&Clock::Current(), &inner);
        }
        // Leaving the inner scope brings back the clock that was current before it, not the system
        // clock.
        EXPECT_EQ(&Clock::Current(), &outer);
    }
    EXPECT_EQ(&Clock::Current(), &Clock::System());
    Clock::SetCurrent(&outer);
    EXPECT_EQ(&Clock::Current(), &outer);
    // Null means the system clock again; without this, later tests would keep a pointer to a
    // destroyed local.
    Clock::SetCurrent(nullptr);
    EXPECT_EQ(&Clock::Current(), &Clock::System());
}

TEST(Clock, FakeClockControlsNowAndLocalTime) {
    FakeClock clock(DateTime(2024, 6, 30, 23, 30, 0, 0, kUtc), TimeSpan::FromHours(1));
    ScopedClockOverride use(clock);
    EXPECT_EQ(clock.UtcNow().Kind(), kUtc);
    // 23:30 UTC plus one hour is 00:30 on the next day, so the month changes too.
    EXPECT_EQ(clock.Now(), DateTime(2024, 7, 1, 0, 30, 0));
    EXPECT_EQ(clock.Now().Kind(), kLocal);

    clock.Advance(TimeSpan::FromMinutes(45));
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 7, 1, 0, 15, 0));
    clock.SetLocalOffset(TimeSpan::FromHours(-7));
    // 00:15 UTC less seven hours is 17:15 on the day before. A new offset changes local time and
    // leaves the UTC time alone.
    EXPECT_EQ(clock.Now(), DateTime(2024, 6, 30, 17, 15, 0));

    // A local time given to SetUtcNow is converted; DateTime conversions use the current clock.
    clock.SetUtcNow(DateTime(2024, 1, 1, 10, 0, 0, 0, kLocal));
    // 10:00 local at seven hours behind UTC is 17:00 UTC.
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 1, 1, 17, 0, 0));
    EXPECT_EQ(clock.UtcNow().ToLocalTime(), DateTime(2024, 1, 1, 10, 0, 0));
    // An unspecified time is taken as local when converted to UTC (10 + 7 = 17) and as UTC when
    // converted to local (10 - 7 = 3).
    EXPECT_EQ(DateTime(2024, 1, 1, 10, 0, 0).ToUniversalTime(), DateTime(2024, 1, 1, 17, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 1, 10, 0, 0).ToLocalTime(), DateTime(2024, 1, 1, 3, 0, 0));
    DateTime local(2024, 1, 1, 10, 0, 0, 0, kLocal);
    // A value already of the wanted kind must not be shifted a second time.
    EXPECT_EQ(local.ToLocalTime().Ticks(), local.Ticks());
    DateTime utc(2024, 1, 1, 10, 0, 0, 0, kUtc);
    EXPECT_EQ(utc.ToUniversalTime().Ticks(), utc.Ticks());
    // Conversions clamp at the ends of the range instead of failing.
    EXPECT_EQ(DateTime::MinValue.ToLocalTime(), DateTime::MinValue);
    // With the offset at -7 hours, local time for the smallest value would fall before year 1, and
    // UTC for the largest after year 9999.
    EXPECT_EQ(DateTime::MaxValue.ToUniversalTime(), DateTime::MaxValue);
}

// Gives each test a fixed zone with summer time and puts the process's TZ back afterwards, because
// the environment is shared by the whole test program.
class SystemClockZone : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied because setenv may invalidate the pointer. An empty optional means
        // that TZ was not set.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);  // New York rules
        // Makes the C library read the changed variable.
        tzset();
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved_;
};

TEST_F(SystemClockZone, ConvertsWithTheOperatingSystemZoneIncludingSummerTime) {
    engine::SystemClock clock;
    DateTime winter(2024, 1, 15, 12, 0, 0, 250, kUtc);
    DateTime summer(2024, 7, 15, 12, 0, 0, 0, kUtc);
    // Winter is five hours behind UTC and summer four, so noon becomes 07:00 and 08:00.
    EXPECT_EQ(clock.ToLocalTime(winter), DateTime(2024, 1, 15, 7, 0, 0, 250));
    EXPECT_EQ(clock.ToLocalTime(summer), DateTime(2024, 7, 15, 8, 0, 0));
    EXPECT_EQ(clock.ToLocalTime(winter).Kind(), kLocal);
    EXPECT_EQ(clock.ToUniversalTime(DateTime(2024, 1, 15, 7, 0, 0, 250)), winter);
    EXPECT_EQ(clock.ToUniversalTime(DateTime(2024, 7, 15, 8, 0, 0)), summer);
    // The result is Unix time -1, which mktime also returns for an error; it must still convert as
    // an ordinary time.
    EXPECT_EQ(clock.ToUniversalTime(DateTime(1969, 12, 31, 18, 59, 59)), DateTime(1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(clock.ToUniversalTime(summer).Kind(), kUtc);
    // The system clock's now agrees with the C library's.
    int64_t now = clock.UtcNow().ToUnixSeconds();
    // The two clocks are read one after the other, so a minute's difference is allowed.
    EXPECT_LE(std::llabs(now - static_cast<int64_t>(std::time(nullptr))), 60);
    EXPECT_EQ(clock.Now().Kind(), kLocal);
}

// Conversions asked for again (kept answers) still follow a change of the zone.
TEST_F(SystemClockZone, RepeatedConversionsFollowAChangeOfZone) {
    // One clock serves all the zones below, so an answer kept from an earlier zone would show up
    // as a wrong result.
    engine::SystemClock clock;
    const DateTime local(2024, 7, 15, 8, 0, 0);
    const struct {
        const char* zone;
        DateTime utc;
    } cases[] = {
        {"EST5EDT,M3.2.0,M11.1.0", DateTime(2024, 7, 15, 12, 0, 0, 0, kUtc)},
        {"UTC0", DateTime(2024, 7, 15, 8, 0, 0, 0, kUtc)},
        {"JST-9", DateTime(2024, 7, 14, 23, 0, 0, 0, kUtc)},
        {"EST5EDT,M3.2.0,M11.1.0", DateTime(2024, 7, 15, 12, 0, 0, 0, kUtc)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        setenv("TZ", c.zone, 1);
        tzset();
        // Asked three times, so both the first answer and the repeated ones are checked in each
        // zone.
        for (int again = 0; again < 3; ++again) EXPECT_EQ(clock.ToUniversalTime(local), c.utc);
    }
}

}  // namespace
