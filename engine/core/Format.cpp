/*
 * Turns numbers and other arguments into invariant-culture text and fills composite templates with
 * them. Finite floating-point values, and integers in decimal forms, first become a Decimal, a
 * digit string plus a scale, so rounding, percent and scaling by thousands work on decimal digits
 * and not in binary arithmetic. FormatList parses a template and hands an item's specifier to
 * FormatArg::Format, which picks the integer, floating-point or plain text route. Those number
 * routes try ParseStandard first and treat what it declines as a custom picture for CustomText.
 * The helpers rely on a Decimal being normalized, since an empty digit string is their test for
 * zero. Malformed or unsupported formats end in a FormatError.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Precision of a double (a float) when .NET decides between fixed and scientific notation of
// the shortest text, and the significant digits a custom format starts from.
constexpr int kDoublePrecision = 15;
constexpr int kFloatPrecision = 7;
// Larger precisions are surely mistakes and would only allocate huge strings.
constexpr int kMaxPrecision = 1000;

// A decimal number as .NET's number buffer holds it: value = 0.d1d2d3... x 10^scale, with no
// leading or trailing zero digits. Zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Position of the decimal point relative to the start of digits, which may lie outside them:
    // 123.45 is "12345" with scale 3, 1200 is "12" with scale 4, and 0.05 is "5" with scale -1.
    int scale = 0;
    bool floating = false;  // came from float/double: a negative zero keeps its sign
};

// Restores the canonical form after digits were assigned or rounded. Dropping a leading zero moves
// the point, so the scale falls with it, while trailing zeros carry no value and leave the scale
// alone: "00120" with scale 5 becomes "12" with scale 3, still 120. A value without nonzero digits
// becomes empty with scale 0 but keeps its sign flag, which the callers judge for themselves.
void Normalize(Decimal& n) {
    size_t lead = n.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        n.digits.clear();
        n.scale = 0;
        return;
    }
    n.digits.erase(0, lead);
    n.scale -= static_cast<int>(lead);
    n.digits.erase(n.digits.find_last_not_of('0') + 1);
}

// Takes the sign apart from the magnitude so that the most negative 64-bit integer fits as well.
// The scale is the digit count before trailing zeros are stripped: 1200 starts as "1200" with
// scale 4 and ends as "12" with scale 4.
Decimal FromMagnitude(bool negative, uint64_t magnitude) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    Decimal n;
    n.negative = negative;
    n.digits.assign(buf, r.ptr);
    n.scale = static_cast<int>(n.digits.size());
    Normalize(n);
    return n;
}

// Number of decimals in the exact expansion of a finite double.
int ExactFractionDigits(double v) {
    // Zero has no set bit, so the loop that shifts out low zero bits would not end.
    if (v == 0) return 0;
    int exponent = 0;
    double mantissa = std::frexp(std::fabs(v), &exponent);
    // The mantissa lies in [0.5, 1) and has at most 53 significant bits, so scaling it by 2^53
    // gives an exact integer. Lowering the exponent by 53 keeps the value the same.
    auto bits = static_cast<uint64_t>(std::ldexp(mantissa, 53));
    exponent -= 53;
    while ((bits & 1) == 0) {
        bits >>= 1;
        ++exponent;
    }
    // With an odd integer over 2^k, the decimal expansion has exactly k places. For 0.375 the loop
    // ends at bits 3 and exponent -3, giving 3 decimals.
    return exponent < 0 ? -exponent : 0;
}

// Every digit of the double's exact binary value (0.1 gives 0.1000000000000000055511...).
Decimal ExactDigits(double v) {
    Decimal n;
    n.floating = true;
    n.negative = std::signbit(v);
    double a = std::fabs(v);
    // Room for the longest fixed texts: the largest double has 309 integer digits, and the
    // smallest subnormal needs 1074 decimals.
    std::string buf(400 + 1100, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed,
                           ExactFractionDigits(a));
    std::string_view text(buf.data(), r.ptr - buf.data());
    size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    n.digits.assign(whole);
    if (point != std::string_view::npos) n.digits.append(text.substr(point + 1));
    // The point sat after the whole part, so its length is the scale, even when that part is just
    // "0". For 0.125 the digits are "0125" with scale 1, which Normalize turns into "125" with
    // scale 0.
    n.scale = static_cast<int>(whole.size());
    Normalize(n);
    return n;
}

// The shortest digits that read back as the same value (of the float when given a float).
template <class F>
Decimal ShortestDigits(F v) {
    // Reads the digits and the exponent out of the scientific text. The template keeps a float as
    // a float here, because widening it to double first would ask for more digits than the float
    // needs.
    Decimal n;
    n.floating = true;
    n.negative = std::signbit(v);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    std::string_view text(buf, r.ptr - buf);
    size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    for (char c : mantissa)
        if (c != '.') n.digits.push_back(c);
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars does not accept a leading plus sign, and the exponent would stay 0 without this.
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    // Scientific text has one digit before the point while a Decimal has none, hence the extra
    // one: "1.5e-07" gives digits "15" and scale -6.
    n.scale = exponent + 1;
    Normalize(n);
    return n;
}

// Keeps the first `keep` digits, rounding half away from zero on the digits dropped.
void RoundDigits(Decimal& n, int keep) {
    // Nothing to drop. This also covers an empty digit string with keep at 0 or above, so the
    // digit read below exists.
    if (keep >= static_cast<int>(n.digits.size())) return;
    // The rounding position lies at least one whole place before the first digit, so the value is
    // less than a tenth of the rounding unit and becomes zero.
    if (keep < 0) {
        n.digits.clear();
        n.scale = 0;
        return;
    }
    // The first dropped digit alone decides. With keep at 0 it can still round up: 0.6 to no
    // decimals is "6" with scale 0 and becomes "1" with scale 1.
    bool up = n.digits[keep] >= '5';
    n.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && n.digits[i] == '9') n.digits[i--] = '0';
        if (i >= 0) {
            ++n.digits[i];
        } else {
            // The carry ran through all kept digits, so a new leading digit is needed and the
            // point moves right: 99.5 kept to two digits goes from "99" to "100" with scale 3,
            // which Normalize shortens to "1".
            n.digits.insert(n.digits.begin(), '1');
            ++n.scale;
        }
    }
    Normalize(n);
}

// Valid for a normalized Decimal; a digit string such as "0" would not count as zero.
bool IsZero(const Decimal& n) {
    return n.digits.empty();
}

// Positions outside the stored digits read as '0'. That supplies the stripped trailing zeros of
// 1200 and, through negative indexes, the zeros after the point in 0.05.
char DigitAt(const Decimal& n, int index) {
    return index >= 0 && index < static_cast<int>(n.digits.size()) ? n.digits[index] : '0';
}

// Empty for a value below 1, so callers decide whether a "0" appears: FixedText and the D format
// add one, while a custom format adds zeros according to its placeholders.
std::string IntegerPart(const Decimal& n) {
    if (n.scale <= 0) return {};
    std::string out;
    for (int i = 0; i < n.scale; ++i) out.push_back(DigitAt(n, i));
    return out;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// F, N and P: the number rounded to `decimals` places in fixed notation.
std::string FixedText(Decimal n, int decimals, bool group) {
    // Scale plus decimals is the count of digits up to the last place shown: 1234.567 to two
    // places keeps 4 + 2 digits and becomes 1234.57.
    RoundDigits(n, n.scale + decimals);
    std::string out;
    // The sign is tested after rounding. A floating -0.001 with two decimals still prints "-0.00",
    // while an integer zero gets no sign.
    if (n.negative && (n.floating || !IsZero(n))) out.push_back('-');
    std::string whole = IntegerPart(n);
    if (whole.empty()) whole = "0";
    out += group ? Grouped(whole) : whole;
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(n, n.scale + i));
    }
    return out;
}

// G: fixed notation unless the exponent is beyond `maxDigits` or below -4 ("1E+15", "1E-05").
std::string GeneralText(const Decimal& n, int maxDigits, char expChar) {
    std::string out;
    if (n.negative && (n.floating || !IsZero(n))) out.push_back('-');
    int pos = n.scale;
    bool scientific = false;
    // The scale is one more than the scientific exponent, so 0.0001 with scale -3 stays fixed and
    // 0.00001 with scale -4 becomes "1E-05". In scientific form the point goes after the first
    // digit, hence position 1.
    if (!IsZero(n) && (pos > maxDigits || pos < -3)) {
        pos = 1;
        scientific = true;
    }
    int size = static_cast<int>(n.digits.size());
    int index = 0;
    if (pos > 0) {
        for (; index < pos; ++index) out.push_back(DigitAt(n, index));
    } else {
        out.push_back('0');
    }
    // A fraction follows if digits remain or zeros are due before them. For 0.05 the position is
    // -1, so one zero is written ahead of the 5.
    if (index < size || pos < 0) {
        out.push_back('.');
        for (; pos < 0; ++pos) out.push_back('0');
        for (; index < size; ++index) out.push_back(n.digits[index]);
    }
    if (scientific) {
        int exponent = n.scale - 1;
        out.push_back(expChar);
        out.push_back(exponent < 0 ? '-' : '+');
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        // The exponent has at least two digits, as in "E+05"; three-digit ones are written in
        // full.
        if (e.size() < 2) e.insert(0, 2 - e.size(), '0');
        out += e;
    }
    return out;
}

std::string InfiniteText(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

[[noreturn]] void ThrowBadSpecifier(std::string_view format) {
    throw FormatError("Format specifier was invalid: \"" + std::string(format) + "\"");
}

[[noreturn]] void ThrowUnsupported(std::string_view format) {
    throw FormatError("Format specifier is not supported: \"" + std::string(format) + "\"");
}

// A standard format is one letter followed by an optional precision ("D3", "N0", "X").
struct Standard {
    char letter = 0;
    int precision = -1;  // -1 when not given
};

// False means the text is to be read as a custom format, as happens for an empty text or a letter
// followed by something other than digits. True promises only the shape: an unknown letter such as
// "Z" passes here and is refused by the caller's switch. An excessive precision throws at once.
bool ParseStandard(std::string_view format, Standard& out) {
    if (format.empty()) return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    std::string_view digits = format.substr(1);
    if (!std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; })) return false;
    out.letter = c;
    out.precision = -1;
    if (!digits.empty()) {
        // Four digits reach 9999 at most, so the conversion below cannot overflow an int before
        // the limit is checked.
        if (digits.size() > 4) ThrowBadSpecifier(format);
        int p = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), p);
        if (p > kMaxPrecision) ThrowBadSpecifier(format);
        out.precision = p;
    }
    return true;
}

// Custom numeric format such as "#,##0.00" or "00.".
std::string CustomText(Decimal n, std::string_view format) {
    // First pass: find the layout of the placeholders, as .NET's NumberToStringFormat does.
    int digitCount = 0;     // placeholders before the decimal point
    int decimalPos = -1;    // digitCount at the decimal point
    int firstZero = -1;     // index of the first '0' among integer placeholders
    int lastZero = -1;      // index of the last '0' among fraction placeholders
    int fractionCount = 0;  // placeholders after the decimal point
    // Value of digitCount at the latest run of commas, and below it the length of that run. Their
    // meaning stays open until the decimal point is known.
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    int scaleAdjust = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        switch (c) {
            case '0':
            case '#':
                if (decimalPos < 0) {
                    if (c == '0' && firstZero < 0) firstZero = digitCount;
                    ++digitCount;
                } else {
                    if (c == '0') lastZero = fractionCount;
                    ++fractionCount;
                }
                break;
            case '.':
                if (decimalPos < 0) decimalPos = digitCount;
                break;
            case ',':
                // Commas before the first integer placeholder or after the point have no effect.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        // A placeholder came between the earlier comma and this one, so the
                        // earlier one stood inside the integer part and asks for grouping.
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                scaleAdjust += 2;
                break;
            case ';':
                ThrowUnsupported(format);
            case 'E':
            case 'e':
                // An E counts as exponent notation only before '0', '+' or '-'; otherwise it is an
                // ordinary letter and is printed.
                if (i + 1 < format.size() &&
                    (format[i + 1] == '0' || format[i + 1] == '+' || format[i + 1] == '-'))
                    ThrowUnsupported(format);
                break;
            case '\\':
                // Skips the escaped character so that it is not counted as a placeholder or point.
                ++i;
                break;
            case '\'':
            case '"': {
                size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) ThrowBadSpecifier(format);
                i = end;
                break;
            }
            default:
                break;
        }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    // Commas directly before the point, or at the end of the integer placeholders, divide by 1000
    // each; elsewhere they group. In "#,##0,," the first comma groups and the last two divide by a
    // million, so 1234567890 prints as "1,235".
    if (thousandPos >= 0) {
        if (thousandPos == decimalPos)
            scaleAdjust -= thousandCount * 3;
        else
            thousandSeps = true;
    }

    // Scaling comes before rounding so that the places shown are those of the scaled value: 0.1256
    // with "0.0%" becomes 12.56 and then "12.6%". Zero must keep scale 0, or IntegerPart would
    // produce extra zeros.
    if (!IsZero(n)) n.scale += scaleAdjust;
    RoundDigits(n, n.scale + fractionCount);

    std::string whole = IntegerPart(n);
    // Placeholders from the first '0' onward must print a digit, including any '#' after it.
    // "#,##0" requires one digit and "000" three, so 7 becomes "007".
    int minWhole = firstZero >= 0 ? digitCount - firstZero : 0;
    if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    int wholeSize = static_cast<int>(whole.size());
    int significantFraction = std::max(0, static_cast<int>(n.digits.size()) - n.scale);
    // Decimals run to the last '0' placeholder or the last nonzero digit, whichever is further,
    // within the placeholders given. With "0.0##", 2 prints "2.0" and 1.25 prints "1.25".
    int fractionShown = std::min(fractionCount, std::max(lastZero + 1, significantFraction));

    std::string out;
    // Unlike FixedText, this drops the sign of a floating value that rounds to zero: -0.3 with "0"
    // prints "0".
    if (n.negative && !IsZero(n)) out.push_back('-');
    int wholeIndex = 0;                 // next placeholder of the integer part
    int fractionIndex = 0;              // next placeholder of the fraction part
    // Negative when the number has more integer digits than the format has placeholders for them.
    int skip = digitCount - wholeSize;  // leading placeholders that print nothing
    bool inFraction = false;
    auto emitWholeDigit = [&](int j) {
        out.push_back(whole[j]);
        // Groups are counted from the right end of the integer digits, so literals between
        // placeholders do not shift the commas.
        int remaining = wholeSize - 1 - j;
        if (thousandSeps && remaining > 0 && remaining % 3 == 0) out.push_back(',');
    };
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        switch (c) {
            case '0':
            case '#':
                if (!inFraction) {
                    int k = wholeIndex++;
                    // The first placeholder prints the surplus digits as well as its own, so no
                    // integer digit is lost. For 1234 with "00" skip is -2: the first placeholder
                    // prints "123" and the second "4".
                    if (k == 0 && skip < 0) {
                        for (int j = 0; j <= -skip; ++j) emitWholeDigit(j);
                    } else if (k >= skip) {
                        emitWholeDigit(k - skip);
                    }
                } else {
                    int f = fractionIndex++;
                    if (f < fractionShown) out.push_back(DigitAt(n, n.scale + f));
                }
                break;
            case '.':
                if (!inFraction) {
                    inFraction = true;
                    // A format without integer placeholders still shows the integer digits.
                    if (digitCount == 0) out += thousandSeps ? Grouped(whole) : whole;
                    // The point appears only with decimals after it, so "00." prints 5 as "05" and
                    // "0.##" prints 2 as "2".
                    if (fractionShown > 0) out.push_back('.');
                }
                break;
            case ',':
            case '%':
                if (c == '%') out.push_back('%');
                break;
            case '\\':
                if (i + 1 < format.size()) out.push_back(format[++i]);
                break;
            case '\'':
            case '"': {
                // The first pass already threw for an unclosed quote, so a closing one is found
                // here.
                size_t end = format.find(c, i + 1);
                out.append(format.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            default:
                out.push_back(c);
                break;
        }
    }
    return out;
}

// Handles the formats that integers and floating-point values share; a letter that reaches it
// without being one of these throws.
std::string FormatDecimal(Decimal n, const Standard& s, std::string_view format) {
    switch (s.letter) {
        case 'F':
        case 'f':
            return FixedText(std::move(n), s.precision < 0 ? 2 : s.precision, false);
        case 'N':
        case 'n':
            return FixedText(std::move(n), s.precision < 0 ? 2 : s.precision, true);
        case 'P':
        case 'p':
            // Raising the scale by 2 multiplies by 100 without a rounding error. Zero is left out
            // because scale 2 would print it as "00.00 %".
            if (!IsZero(n)) n.scale += 2;
            return FixedText(std::move(n), s.precision < 0 ? 2 : s.precision, true) + " %";
        case 'E':
        case 'e':
        case 'C':
        case 'c':
            ThrowUnsupported(format);
        default:
            ThrowBadSpecifier(format);
    }
}

// The decimal formats use sign and magnitude, while X uses bits, the value's two's complement
// pattern extended to 64 bits, of which the low `bytes` bytes count.
std::string FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int bytes,
                          std::string_view format) {
    Decimal n = FromMagnitude(negative, magnitude);
    // A limit of 1000 digits exceeds the 20 of a 64-bit integer, so this form does not turn
    // scientific. An explicit precision can: 12345 with "G2" gives "1.2E+04".
    if (format.empty()) return GeneralText(n, 1000, 'E');
    Standard s;
    if (!ParseStandard(format, s)) return CustomText(std::move(n), format);
    switch (s.letter) {
        case 'G':
        case 'g':
            if (s.precision <= 0) return GeneralText(n, 1000, 'E');
            RoundDigits(n, s.precision);
            return GeneralText(n, s.precision, s.letter == 'G' ? 'E' : 'e');
        case 'D':
        case 'd': {
            std::string digits = IntegerPart(n);
            if (digits.empty()) digits = "0";
            if (static_cast<int>(digits.size()) < s.precision)
                digits.insert(0, s.precision - digits.size(), '0');
            // The sign goes in front of the padded digits and does not count toward the precision:
            // -5 with "D3" is "-005".
            return negative ? "-" + digits : digits;
        }
        case 'X':
        case 'x': {
            // Cuts off the sign extension, so -1 from a two-byte type prints "FFFF". An 8-byte
            // value needs no mask, and shifting by 64 would be undefined.
            if (bytes < 8) bits &= (uint64_t{1} << (bytes * 8)) - 1;
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
            std::string digits(buf, r.ptr);
            if (s.letter == 'X')
                std::transform(digits.begin(), digits.end(), digits.begin(),
                               [](char c) { return static_cast<char>(std::toupper(c)); });
            if (static_cast<int>(digits.size()) < s.precision)
                digits.insert(0, s.precision - digits.size(), '0');
            return digits;
        }
        default:
            return FormatDecimal(std::move(n), s, format);
    }
}

// Chooses the digit source by format: the shortest round-trip digits for the default, R and G
// without a precision, and the exact binary expansion wherever digits are to be rounded, so that
// rounding sees the true value.
template <class F>
std::string FormatFloating(F v, std::string_view format) {
    constexpr int precision = std::is_same_v<F, float> ? kFloatPrecision : kDoublePrecision;
    // The digit extraction below needs a finite value. D and X are refused for floating-point
    // values, so they throw here too instead of printing "NaN" or "Infinity".
    if (!std::isfinite(v)) {
        Standard s;
        if (ParseStandard(format, s) &&
            (s.letter == 'D' || s.letter == 'd' || s.letter == 'X' || s.letter == 'x'))
            ThrowBadSpecifier(format);
        return InfiniteText(static_cast<double>(v));
    }
    auto shortest = [&] {
        Decimal n = ShortestDigits(v);
        // The limit grows with the digits the value needs. A double of 1e15 has one digit but
        // scale 16, above 15, and prints "1E+15", whereas 1234567890123456 has 16 digits and stays
        // in fixed notation.
        return GeneralText(n, std::max(static_cast<int>(n.digits.size()), precision), 'E');
    };
    if (format.empty()) return shortest();
    Standard s;
    if (!ParseStandard(format, s)) {
        Decimal n = ExactDigits(static_cast<double>(v));
        // Removes binary noise before the format's own rounding: 0.1f widens to 0.10000000149...,
        // and seven digits bring it back to 0.1.
        RoundDigits(n, precision);
        return CustomText(std::move(n), format);
    }
    switch (s.letter) {
        case 'R':
        case 'r':
            return shortest();
        case 'G':
        case 'g': {
            if (s.precision <= 0) return shortest();
            Decimal n = ExactDigits(static_cast<double>(v));
            RoundDigits(n, s.precision);
            return GeneralText(n, s.precision, s.letter == 'G' ? 'E' : 'e');
        }
        case 'D':
        case 'd':
        case 'X':
        case 'x':
            ThrowBadSpecifier(format);
        default:
            return FormatDecimal(ExactDigits(static_cast<double>(v)), s, format);
    }
}

[[noreturn]] void ThrowBadComposite(std::string_view format, const char* why) {
    throw FormatError(std::string("Input string was not in a correct format (") + why + "): \"" +
                      std::string(format) + "\"");
}

}  // namespace

std::string FormatArg::Format(std::string_view format) const {
    switch (kind_) {
        case Kind::Signed: {
            // Negating in unsigned arithmetic gives the right magnitude for the smallest int64_t
            // too, where negating the signed value would overflow.
            uint64_t magnitude =
                signed_ < 0 ? 0 - static_cast<uint64_t>(signed_) : static_cast<uint64_t>(signed_);
            return FormatInteger(signed_ < 0, magnitude, static_cast<uint64_t>(signed_), bytes_, format);
        }
        case Kind::Unsigned:
            return FormatInteger(false, unsigned_, unsigned_, bytes_, format);
        case Kind::Float:
            return FormatFloating(float_, format);
        case Kind::Double:
            return FormatFloating(double_, format);
        // Bool, char and text ignore the format string.
        case Kind::Bool:
            return bool_ ? "True" : "False";
        case Kind::Char:
            return std::string(1, char_);
        case Kind::Text:
            return std::string(text_);
        case Kind::Object:
            // Calls the function stored by the constructor, which knows the erased type. The
            // object is reached through a pointer to the caller's value, so that value must still
            // be alive.
            return objectFormat_(object_, format);
    }
    return {};
}

// Walks the template once with a cursor that the two lambdas below share and advance. Plain
// characters are copied, doubled braces become single ones, and an item is parsed in the order
// index, width, specifier, closing brace.
std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    const size_t n = format.size();
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < n && format[i] == ' ') ++i;
    };
    auto readNumber = [&](int limit) {
        if (i >= n || format[i] < '0' || format[i] > '9') ThrowBadComposite(format, "number expected");
        int value = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            value = value * 10 + (format[i] - '0');
            // Checking after each digit keeps value below the limit before the next
            // multiplication, so a long run of digits cannot overflow the int.
            if (value >= limit) ThrowBadComposite(format, "number too large");
            ++i;
        }
        return value;
    };
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            ThrowBadComposite(format, "unmatched '}'");
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        ++i;
        int index = readNumber(1000000);
        skipSpaces();
        int width = 0;
        bool left = false;
        if (i < n && format[i] == ',') {
            ++i;
            skipSpaces();
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            width = readNumber(1000000);
            skipSpaces();
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            size_t start = ++i;
            // The specifier ends at the first '}', so a brace cannot be escaped inside it.
            // "{0:D2}}}" is the item "{0:D2}" followed by an escaped '}'.
            while (i < n && format[i] != '}') {
                if (format[i] == '{') ThrowBadComposite(format, "'{' inside a format item");
                ++i;
            }
            spec = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') ThrowBadComposite(format, "format item not closed");
        ++i;
        // Checked after the item's syntax, so a malformed item is reported as such even if its
        // index is also out of range.
        if (index >= static_cast<int>(args.size()))
            throw FormatError("Index (zero based) must be less than the size of the argument list: \"" +
                              std::string(format) + "\"");
        std::string text = args[index].Format(spec);
        // The width is a minimum: a longer text gives a negative pad and is written whole. 7 with
        // "{0,5:D3}" becomes "007" after two spaces, and with "{0,-5:D3}" the spaces follow it.
        int pad = width - static_cast<int>(text.size());
        if (pad > 0 && !left) out.append(pad, ' ');
        out += text;
        if (pad > 0 && left) out.append(pad, ' ');
    }
    return out;
}

}  // namespace engine
