/*
 * Does the arithmetic, calendar conversion, formatting and parsing for TimeSpan and DateTime, both
 * of which hold a signed 64-bit count of 100 ns ticks. Calendar fields are not stored: ToCivil
 * works them out from the ticks whenever one is asked for. Arithmetic that leaves the valid range
 * throws, while conversions between UTC and local time clamp to it. Those conversions go through
 * Clock::Current(), so an installed clock also changes formatted offsets, Unix seconds and parsed
 * times that carry an offset.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"

namespace engine {
namespace {

// Leap days included: 400 years hold 97 of them, 400 * 365 + 97 = 146097; a century that ends in a
// common year holds 24, and four years hold one.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
// Entry m - 1 is the number of days before month m and entry m the number through its end, so the
// thirteenth entry closes December.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Counts the days from 0001-01-01 to 1 January of the year. For 2001, y is 2000: 730000 + 500 - 20
// + 5 = 730485, which is five 400-year cycles.
int64_t DaysBeforeYear(int year) {
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

int64_t CheckedTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        throw std::out_of_range("The date-time is outside the range of DateTime");
    return ticks;
}

int64_t ClampTicks(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

// Turns an amount in some unit into ticks, rounded to the nearest: 1.5 with ticks per second gives
// 15,000,000.
int64_t RoundedTicks(double value, int64_t ticksPerUnit) {
    if (std::isnan(value)) throw std::invalid_argument("A time amount cannot be NaN");
    double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // The bounds are -2^63 and 2^63. INT64_MAX has no exact double, hence the strict upper test;
    // casting a value outside them would be undefined behaviour.
    if (!(ticks >= -9.2233720368547758e18 && ticks < 9.2233720368547758e18))
        throw std::overflow_error("The time amount is too long for a TimeSpan");
    return static_cast<int64_t>(ticks);
}

int64_t AddTicksChecked(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("The TimeSpan is too long");
    return r;
}

// Pads but never cuts: 2024 at width 2 stays "2024". Callers pass non-negative values and write
// the sign themselves.
std::string Padded(int64_t value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
    return s;
}

// "+hh:mm" / "-hh:mm" for an offset from UTC.
std::string OffsetText(TimeSpan offset) {
    // The sign is taken off before splitting, so -330 minutes become "-05:30". Seconds in the
    // offset are dropped.
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    std::string out = minutes < 0 ? "-" : "+";
    if (minutes < 0) minutes = -minutes;
    return out + Padded(minutes / 60, 2) + ":" + Padded(minutes % 60, 2);
}

// Being noreturn, it can end a switch case without a break.
[[noreturn]] void ThrowDateFormat(std::string_view format, const char* why) {
    throw FormatError(std::string("Date-time format ") + why + ": \"" + std::string(format) + "\"");
}

}  // namespace

// --- TimeSpan -------------------------------------------------------------------------------

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Within these bounds the sum cannot overflow; C# rejects larger totals the same way.
    __int128 total = static_cast<__int128>(days) * TicksPerDay + static_cast<__int128>(hours) * TicksPerHour +
                     static_cast<__int128>(minutes) * TicksPerMinute +
                     static_cast<__int128>(seconds) * TicksPerSecond +
                     static_cast<__int128>(milliseconds) * TicksPerMillisecond;
    // The largest int as days is about 1.86e21 ticks, far past the 64-bit limit of about 9.2e18,
    // so the sum is checked before it is narrowed.
    if (total > INT64_MAX || total < INT64_MIN) throw std::out_of_range("The TimeSpan is too long");
    ticks_ = static_cast<int64_t>(total);
}

TimeSpan TimeSpan::FromMilliseconds(double value) {
    return TimeSpan(RoundedTicks(value, TicksPerMillisecond));
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return TimeSpan(RoundedTicks(value, TicksPerSecond));
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return TimeSpan(RoundedTicks(value, TicksPerMinute));
}
TimeSpan TimeSpan::FromHours(double value) {
    return TimeSpan(RoundedTicks(value, TicksPerHour));
}
TimeSpan TimeSpan::FromDays(double value) {
    return TimeSpan(RoundedTicks(value, TicksPerDay));
}

TimeSpan TimeSpan::Duration() const {
    // INT64_MIN has no positive counterpart in 64 bits, so negating it would overflow.
    if (ticks_ == INT64_MIN)
        throw std::overflow_error("The duration cannot be returned for TimeSpan.MinValue");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator-() const {
    if (ticks_ == INT64_MIN) throw std::overflow_error("TimeSpan.MinValue cannot be negated");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    return TimeSpan(AddTicksChecked(ticks_, other.ticks_));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &r))
        throw std::overflow_error("The TimeSpan is too long");
    return TimeSpan(r);
}

std::string TimeSpan::ToString() const {
    std::string out;
    // The magnitude is formed in unsigned arithmetic, which also works for INT64_MIN, where a
    // signed negation would overflow.
    uint64_t t = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    if (ticks_ < 0) out.push_back('-');
    uint64_t days = t / TicksPerDay;
    t %= TicksPerDay;
    // Days appear only when there are some, and the fraction is either absent or seven digits:
    // minus 1 day 2:03:04.5 gives "-1.02:03:04.5000000".
    if (days > 0) out += std::to_string(days) + ".";
    out += Padded(static_cast<int64_t>(t / TicksPerHour), 2) + ":" +
           Padded(static_cast<int64_t>(t / TicksPerMinute % 60), 2) + ":" +
           Padded(static_cast<int64_t>(t / TicksPerSecond % 60), 2);
    uint64_t fraction = t % TicksPerSecond;
    if (fraction > 0) out += "." + Padded(static_cast<int64_t>(fraction), 7);
    return out;
}

// --- DateTime -------------------------------------------------------------------------------

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw std::out_of_range("Year must be between 1 and 9999");
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range("Month must be between 1 and 12");
    const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // February of a leap year gives 60 - 31 = 29.
    return table[month] - table[month - 1];
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // DaysInMonth throws on a bad year or month, so those are tested before it is reached.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw std::out_of_range("Year, month and day do not form a valid date");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("Hour, minute and second do not form a valid time");
    if (millisecond < 0 || millisecond > 999)
        throw std::out_of_range("Millisecond must be between 0 and 999");
    const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // For 2024-03-01 this is 738885 + 60 + 1 - 1 = 738945 whole days before the date.
    int64_t days = DaysBeforeYear(year) + table[month - 1] + day - 1;
    ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    return DateTime(CheckedTicks(ticks), kind, 0);
}

// Peels whole 400-, 100-, 4- and 1-year blocks off the day number, then looks the month up in the
// table. Day 738945 leaves 8460 after 5 cycles, no century, 1155 after 5 four-year blocks and 60
// after 3 years: year 2000 + 20 + 3 + 1 = 2024, and day 60 of a leap year is 1 March.
DateTime::Civil DateTime::ToCivil() const {
    int n = static_cast<int>(ticks_ / TimeSpan::TicksPerDay);
    int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    // The fourth century is a day longer than the others, so the cycle's last day, 146096, divides
    // to 4; without the cap 2000-12-31 would land in 2001.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    // Likewise day 1460 of a four-year block divides to 4 but belongs to its fourth year.
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    Civil c;
    c.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    // The fourth year of a block is a leap year unless the block closes a century (y4 is 24), and
    // then only if that century closes the 400-year cycle: 1900 has y100 of 2 and is common, 2000
    // has 3 and is leap.
    bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* table = leap ? kDaysToMonth366 : kDaysToMonth365;
    int m = 1;
    while (n >= table[m]) ++m;
    c.month = m;
    c.day = n - table[m - 1] + 1;
    return c;
}

int DateTime::Year() const {
    return ToCivil().year;
}
int DateTime::Month() const {
    return ToCivil().month;
}
int DateTime::Day() const {
    return ToCivil().day;
}

// Day 0 yields 1, so the cast relies on the enum counting Monday as 1 and Sunday as 0.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    Civil c = ToCivil();
    const int* table = IsLeapYear(c.year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[c.month - 1] + c.day;
}

// Cuts the time of day off and keeps the kind.
DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, 0);
}

TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks_ % TimeSpan::TicksPerDay);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t r;
    // On overflow r is unusable; passing -1 throws the same out_of_range as any other result
    // outside the range.
    if (__builtin_add_overflow(ticks_, ticks, &r)) CheckedTicks(-1);
    return DateTime(CheckedTicks(r), kind_, 0);
}

DateTime DateTime::Add(TimeSpan span) const {
    return AddTicks(span.Ticks());
}
DateTime DateTime::AddMilliseconds(double value) const {
    return AddTicks(RoundedTicks(value, TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double value) const {
    return AddTicks(RoundedTicks(value, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMinutes(double value) const {
    return AddTicks(RoundedTicks(value, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double value) const {
    return AddTicks(RoundedTicks(value, TimeSpan::TicksPerHour));
}
// Fractions count: 0.5 adds 432,000,000,000 ticks, twelve hours.
DateTime DateTime::AddDays(double value) const {
    return AddTicks(RoundedTicks(value, TimeSpan::TicksPerDay));
}

// A value of Unspecified kind is taken as local time here, whereas ToLocalTime takes it as UTC.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    DateTime utc = Clock::Current().ToUniversalTime(*this);
    // Near either end of the range the zone offset could push the result outside, so it is pinned
    // to the limit instead of throwing.
    return DateTime(ClampTicks(utc.ticks_), DateTimeKind::Utc, 0);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    DateTime local = Clock::Current().ToLocalTime(*this);
    return DateTime(ClampTicks(local.ticks_), DateTimeKind::Local, 0);
}

int64_t DateTime::ToUnixSeconds() const {
    // Local and Unspecified values are converted first, since the epoch is in UTC. The division
    // then drops the fraction: 1.9 seconds after the epoch gives 1.
    DateTime utc = ToUniversalTime();
    return (utc.ticks_ - UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // The limits are compared in seconds because multiplying an unchecked value into ticks could
    // overflow.
    constexpr int64_t kMin = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if (seconds < kMin || seconds > kMax)
        throw std::out_of_range("Unix seconds outside the range of DateTime");
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc, 0);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    Ticks sinceEpoch(ToUniversalTime().ticks_ - UnixEpochTicks);
    return std::chrono::system_clock::time_point(
        std::chrono::floor<std::chrono::system_clock::duration>(sinceEpoch));
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point time) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    // floor rounds towards the past on both sides of 1970: with a nanosecond clock, -150 ns
    // becomes -2 ticks, where a plain cast would give -1.
    int64_t ticks = std::chrono::floor<Ticks>(time.time_since_epoch()).count();
    return DateTime(CheckedTicks(UnixEpochTicks + ticks), DateTimeKind::Utc, 0);
}

std::string DateTime::ToString() const {
    return ToString("G");
}

std::string DateTime::ToString(std::string_view format) const {
    // A single character names a standard format, which is expanded to a longer custom pattern and
    // formatted by a second call.
    if (format.size() == 1) {
        switch (format[0]) {
            case 'o':
            case 'O':
                return ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK");
            case 's':
                return ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss");
            case 'u':
                return ToString("yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
            case 'd':
                return ToString("MM/dd/yyyy");
            case 'g':
                return ToString("MM/dd/yyyy HH:mm");
            case 'G':
                return ToString("MM/dd/yyyy HH:mm:ss");
            case 't':
                return ToString("HH:mm");
            case 'T':
                return ToString("HH:mm:ss");
            default:
                ThrowDateFormat(format, "specifier is not supported");
        }
    }
    if (format.empty()) return ToString("G");

    Civil c = ToCivil();
    int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;
    std::string out;
    size_t i = 0;
    // Starting at 1 skips the percent sign, which is there only to keep the letter from being read
    // as a standard format.
    if (format.size() == 2 && format[0] == '%') i = 1;  // "%d": a custom specifier on its own
    while (i < format.size()) {
        char ch = format[i];
        // The length of a run of equal characters selects the form of a field. Cases that consume
        // something else overwrite run, since it also moves i forward at the end.
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == ch) ++run;
        switch (ch) {
            // For the year 2005, "y" gives "5", "yy" gives "05", "yyyy" gives "2005" and "yyyyy"
            // gives "02005".
            case 'y':
                if (run == 1)
                    out += std::to_string(c.year % 100);
                else if (run == 2)
                    out += Padded(c.year % 100, 2);
                else
                    out += Padded(c.year, static_cast<int>(run));
                break;
            case 'M':
                if (run > 2) ThrowDateFormat(format, "month names are not supported");
                out += Padded(c.month, static_cast<int>(run));
                break;
            case 'd':
                if (run > 2) ThrowDateFormat(format, "day names are not supported");
                out += Padded(c.day, static_cast<int>(run));
                break;
            case 'H':
                out += Padded(Hour(), run == 1 ? 1 : 2);
                break;
            case 'h': {
                // On a 12-hour clock both midnight and noon show as 12.
                int h = Hour() % 12;
                out += Padded(h == 0 ? 12 : h, run == 1 ? 1 : 2);
                break;
            }
            case 'm':
                out += Padded(Minute(), run == 1 ? 1 : 2);
                break;
            case 's':
                out += Padded(Second(), run == 1 ? 1 : 2);
                break;
            case 'f':
            case 'F': {
                if (run > 7) ThrowDateFormat(format, "has more than seven fraction digits");
                // Leading zeros are restored before cutting, and the digits are cut, not rounded:
                // 1,234,567 ticks with "fff" give "123".
                std::string digits = Padded(fraction, 7).substr(0, run);
                if (ch == 'F') {
                    // For all zeros find_last_not_of returns npos, and adding 1 wraps to 0, so the
                    // whole text is erased. A point just written is then taken back, which makes
                    // "ss.FFF" print "05" and not "05.".
                    digits.erase(digits.find_last_not_of('0') + 1);
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't':
                out += Hour() < 12 ? (run == 1 ? "A" : "AM") : (run == 1 ? "P" : "PM");
                break;
            case 'K':
                // UTC prints "Z", local time its offset at that very moment, and an Unspecified
                // kind nothing.
                for (size_t k = 0; k < run; ++k) {
                    if (kind_ == DateTimeKind::Utc)
                        out += "Z";
                    else if (kind_ == DateTimeKind::Local)
                        out += OffsetText(*this - ToUniversalTime());
                }
                break;
            case 'z':
            case 'g':
                ThrowDateFormat(format, "specifier is not supported");
            case '\'':
            case '"': {
                // Quoted text is copied as it stands, and run becomes the whole length with both
                // quotes.
                size_t end = format.find(ch, i + 1);
                if (end == std::string_view::npos) ThrowDateFormat(format, "has an unclosed quote");
                out.append(format.substr(i + 1, end - i - 1));
                run = end - i + 1;
                break;
            }
            case '\\':
                // The next character is taken literally; run is set to 2 even when several
                // backslashes follow each other, so each pair yields one.
                if (i + 1 >= format.size()) ThrowDateFormat(format, "ends with an escape");
                out.push_back(format[i + 1]);
                run = 2;
                break;
            // A percent sign is accepted only as the first of exactly two characters, handled
            // before the loop.
            case '%':
                ThrowDateFormat(format, "has a misplaced '%'");
            default:
                out.append(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

// Reads the text strictly from left to right, with pos as the shared cursor of both helpers.
// Malformed text or an impossible date gives nullopt instead of an exception.
std::optional<DateTime> DateTime::TryParseRoundTrip(std::string_view text) {
    size_t pos = 0;
    auto number = [&](size_t digits, int& value) {
        if (pos + digits > text.size()) return false;
        value = 0;
        for (size_t k = 0; k < digits; ++k) {
            char ch = text[pos + k];
            if (ch < '0' || ch > '9') return false;
            value = value * 10 + (ch - '0');
        }
        pos += digits;
        return true;
    };
    auto literal = [&](char ch) {
        if (pos >= text.size() || text[pos] != ch) return false;
        ++pos;
        return true;
    };
    int year, month, day, hour, minute, second;
    // The chain stops at the first mismatch, so the fields are read further down only once all six
    // are set.
    if (!number(4, year) || !literal('-') || !number(2, month) || !literal('-') || !number(2, day) ||
        !literal('T') || !number(2, hour) || !literal(':') || !number(2, minute) || !literal(':') ||
        !number(2, second))
        return std::nullopt;
    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int count = 0;
        // At most seven digits are taken; an eighth stays unread and fails the end-of-text check
        // below.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && count < 7) {
            fraction = fraction * 10 + (text[pos++] - '0');
            ++count;
        }
        if (count == 0) return std::nullopt;
        // Scales to ticks: ".5" reads as 5 and becomes 5,000,000.
        for (; count < 7; ++count) fraction *= 10;
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::optional<int64_t> offsetTicks;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
        kind = DateTimeKind::Utc;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        bool negative = text[pos++] == '-';
        int oh, om;
        // The hour and minute limits come last because oh and om are set only after both numbers
        // parsed.
        if (!number(2, oh) || !literal(':') || !number(2, om) || oh > 14 || om > 59) return std::nullopt;
        offsetTicks = (negative ? -1 : 1) * (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute);
    }
    if (pos != text.size()) return std::nullopt;
    // These checks come before the constructor, which would throw. Month is tested before
    // DaysInMonth for the same reason, and four digits already keep the year at 9999 or less.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    int64_t ticks = DateTime(year, month, day, hour, minute, second).ticks_ + fraction;
    if (offsetTicks) {
        // Text with an offset is returned as local time of the current clock: 12:00+02:00 is 10:00
        // UTC, then converted. A time pushed out of range by its offset is refused.
        int64_t utc = ticks - *offsetTicks;
        if (utc < 0 || utc > MaxTicks) return std::nullopt;
        return DateTime(utc, DateTimeKind::Utc, 0).ToLocalTime();
    }
    return DateTime(ticks, kind, 0);
}

}  // namespace engine
