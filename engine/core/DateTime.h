#pragma once
// Date-time values in the stored form of C#'s DateTime: 64-bit ticks of 100 ns since
// 0001-01-01 00:00:00 plus a kind (unspecified, UTC or local), and TimeSpan as 64-bit ticks.
// Values written to files and tables keep exactly this form, so saves stay compatible.
//
// Conversions between UTC and local time go through the current clock (engine::Clock::Current()),
// which uses the operating system's time zone by default; tests install a FakeClock with a fixed
// offset so they do not depend on the machine's zone. Out-of-range arguments throw
// std::out_of_range (C#'s ArgumentOutOfRangeException); malformed format text throws FormatError.
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Fractional amounts are rounded to the nearest tick; NaN throws std::invalid_argument and
    // amounts beyond the range throw std::overflow_error.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr int64_t Ticks() const { return ticks_; }
    // Components, truncated toward zero and carrying the sign of the span.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    TimeSpan Duration() const;  // the absolute value
    // "[-][d.]hh:mm:ss[.fffffff]", the constant ("c") form.
    std::string ToString() const;

    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // 1970-01-01 00:00:00 UTC

    constexpr DateTime() = default;
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    ::engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;  // 1 to 366
    DateTime Date() const;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const;

    // Results outside MinValue..MaxValue throw std::out_of_range. The fractional Add* round to the
    // nearest tick.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime SpecifyKind(DateTimeKind kind) const { return FromTicks(ticks_, kind); }

    // As C#: a UTC value is unchanged by ToUniversalTime, a local one by ToLocalTime, and an
    // unspecified one counts as local for ToUniversalTime and as UTC for ToLocalTime.
    // Results are clamped to MinValue..MaxValue.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Whole seconds since 1970-01-01 UTC, truncated toward zero; a value not marked UTC is
    // converted from local time first.
    int64_t ToUnixSeconds() const;
    static DateTime FromUnixSeconds(int64_t seconds);  // a UTC value
    std::chrono::system_clock::time_point ToTimePoint() const;
    static DateTime FromTimePoint(std::chrono::system_clock::time_point time);  // a UTC value

    // The invariant culture's default text, "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // Standard formats "o"/"O" (round trip), "s", "u", "d", "g", "G", "t", "T" of the invariant
    // culture, or a custom pattern of y, M, d, H, h, m, s, f, F, t, K, ':' and '/' with quoted
    // literals. Month and day names, eras and "z" are not supported and throw FormatError.
    std::string ToString(std::string_view format) const;
    // Reads the round-trip form "yyyy-MM-ddTHH:mm:ss[.fffffff][Z|+hh:mm|-hh:mm]" (one to seven
    // fraction digits): "Z" gives a UTC value, an offset a local one, no suffix an unspecified one.
    static std::optional<DateTime> TryParseRoundTrip(std::string_view text);

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }
    // Comparison looks at the ticks only, as in C#: the kind does not take part.
    friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind, int) : ticks_(ticks), kind_(kind) {}
    struct Civil {
        int year, month, day;
    };
    Civil ToCivil() const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, 0};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, 0};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc, 0};

}  // namespace engine
