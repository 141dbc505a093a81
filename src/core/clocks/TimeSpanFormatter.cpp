/*
 * Turns a number of seconds into text by walking a format string from left to right.
 * FormatTimeSpan does the work in one pass: quoted text and escaped characters are copied, runs of
 * a letter become padded numbers, and anything else throws. It asks HasDayField beforehand, since
 * a day field anywhere in the format changes what the hours mean. The two formatter classes differ
 * just in how they choose the format they hand to it.
 */
#include "core/clocks/TimeSpanFormatter.h"

#include <stdexcept>

#include "engine/core/Format.h"

namespace ZizivodiVuruv::EpochTime::TimeFormatting {

namespace {

// Pads but never cuts: 7 at two digits gives 07, while 125 stays 125.
std::string Padded(uint64_t value, size_t digits) {
    std::string text = std::to_string(value);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

// Skips quoted text and backslash pairs the way FormatTimeSpan does, so a literal d is not taken
// for a field.
bool HasDayField(std::string_view format) {
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            i = close == std::string_view::npos ? format.size() : close;
        } else if (c == 'd') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string FormatTimeSpan(int64_t seconds, std::string_view format) {
    // Adding 1 before negating keeps the smallest int64_t from overflowing; -5 gives -(-4) + 1 =
    // 5.
    const uint64_t total =
        seconds < 0 ? static_cast<uint64_t>(-(seconds + 1)) + 1 : static_cast<uint64_t>(seconds);
    const bool days = HasDayField(format);
    // 90000 s gives hour 1 beside a day field (25 % 24) and 25 hours without one.
    const uint64_t hours = days ? total / 3600 % 24 : total / 3600;
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) throw engine::FormatError("unclosed quote in time format");
            out.append(format.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 >= format.size()) throw engine::FormatError("time format ends with a backslash");
            out += format[i + 1];
            i += 2;
            continue;
        }
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            case 'd':
                if (run > 8) throw engine::FormatError("too many 'd' in time format");
                out += Padded(total / 86400, run);
                break;
            case 'h':
            case 'm':
            case 's': {
                if (run > 2) throw engine::FormatError(std::string("too many '") + c + "' in time format");
                uint64_t value = c == 'h' ? hours : c == 'm' ? total / 60 % 60 : total % 60;
                out += Padded(value, run);
                break;
            }
            default:
                throw engine::FormatError(std::string("unexpected character '") + c + "' in time format");
        }
        i += run;
    }
    return out;
}

std::string TimeSpanSimpleFormatter::GetDisplayTime(int64_t epochSpan) const {
    return FormatTimeSpan(epochSpan, timeDisplayFormat);
}

std::string TimeSpanDynamicDurationFormatter::GetDisplayTime(int64_t epochSpan) const {
    if (formats.empty()) throw std::logic_error("a dynamic duration formatter needs at least one format");
    for (const auto& entry : formats) {
        // With limits 60 and 3600 in that order, 59 takes the first format, and 60 or more takes
        // the second.
        if (entry.minEpoch > epochSpan) return FormatTimeSpan(epochSpan, entry.format);
    }
    return FormatTimeSpan(epochSpan, formats.back().format);
}

}  // namespace ZizivodiVuruv::EpochTime::TimeFormatting
