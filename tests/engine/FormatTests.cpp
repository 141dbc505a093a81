/*
 * Pins down the text formatter, which follows .NET composite and numeric format strings. Format
 * fills numbered items in a template, and FormatValue applies one specifier to one value. Most
 * tests are tables of actual and expected text handed to ExpectAll; the last two check that bad
 * templates and specifiers throw FormatError. Several rows differ only in the rounding path or the
 * width of the argument's type, so a change to the formatter should be checked against the
 * neighbouring tables too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Format.h"

namespace {

using engine::Format;
using engine::FormatError;
using engine::FormatValue;

struct Case {
    std::string actual;
    const char* expected;
};

// The actual strings are computed while the table is being built, so a throw in one row ends the
// test before anything is compared. The reported case number counts from zero.
void ExpectAll(const std::vector<Case>& cases) {
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

// Escapes are read from left to right: "{{{0}}}" is an escaped brace, the item, then another
// escaped brace, giving "{5}". The specifier is applied before the alignment, so 7 with D3 becomes
// "007" and is then padded on the right to six characters. Alignment is a minimum width: "1,234.6"
// has seven characters and is not cut to six.
TEST(Format, CompositeItemsIndicesEscapesAndAlignment) {
    ExpectAll({
        {Format("plain"), "plain"},
        {Format("{0}", 42), "42"},
        {Format("{1} {0} {1}", "a", "b"), "b a b"},
        {Format("{{{0}}}", 5), "{5}"},
        {Format("{{0}}"), "{0}"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{0,3}]", "abcdef"), "[abcdef]"},
        {Format("[{0, -6 :D3}]", 7), "[007   ]"},
        {Format("[{0,6:N1}]", 1234.56), "[1,234.6]"},
        {Format("{0:00.}:{1:00.}", 1, 35), "01:35"},
        {Format("pet_shop_{0:000}", 1), "pet_shop_001"},
    });
}

// A null C string prints as nothing. The 8-bit integers print as numbers, whereas a plain char
// prints as a character. The smallest int64_t is included because its magnitude does not fit in
// int64_t, so simply negating it would overflow.
TEST(Format, ArgumentKinds) {
    struct WithToString {
        std::string ToString() const { return "stat"; }
    };
    // With both overloads present, an item without a specifier uses the plain one, and "{0:abc}"
    // passes "abc" to the other.
    struct WithFormattedToString {
        std::string ToString() const { return "plain"; }
        std::string ToString(std::string_view format) const { return "fmt:" + std::string(format); }
    };
    const char* nullText = nullptr;
    std::string text = "std";
    ExpectAll({
        {Format("{0}|{1}", true, false), "True|False"},
        {Format("{0}", 'x'), "x"},
        {Format("{0}{1}{2}", text, std::string_view("view"), "lit"), "stdviewlit"},
        {Format("[{0}]", nullText), "[]"},
        {Format("{0}", WithToString{}), "stat"},
        {Format("{0:Q}", WithToString{}), "stat"},  // like a non-IFormattable object: format ignored
        {Format("{0}|{0:abc}", WithFormattedToString{}), "plain|fmt:abc"},
        {Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Format("{0}", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Format("{0}", int8_t{-5}), "-5"},
        {Format("{0}", uint8_t{200}), "200"},
    });
}

// D counts digits without the sign, so -7 with D3 is "-007". X shows the two's complement at the
// width of the argument's own type: -1 gives four digits for int16_t, eight for int and sixteen
// for int64_t. G3 switches 12345 to an exponent because it has more integer digits than the
// precision allows.
TEST(Format, IntegerStandardFormats) {
    ExpectAll({
        {FormatValue(7, "D3"), "007"},
        {FormatValue(-7, "D3"), "-007"},
        {FormatValue(123, "D2"), "123"},
        {FormatValue(0, "D"), "0"},
        {FormatValue(std::numeric_limits<int64_t>::min(), "D"), "-9223372036854775808"},
        {FormatValue(1234567, "N0"), "1,234,567"},
        {FormatValue(-1234567, "N"), "-1,234,567.00"},
        {FormatValue(123, "N0"), "123"},
        {FormatValue(3, "F"), "3.00"},
        {FormatValue(3, "F0"), "3"},
        {FormatValue(1, "P0"), "100 %"},
        {FormatValue(255, "X"), "FF"},
        {FormatValue(255, "x4"), "00ff"},
        {FormatValue(-1, "X"), "FFFFFFFF"},
        {FormatValue(int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF"},
        {FormatValue(int16_t{-1}, "X"), "FFFF"},
        {FormatValue(uint8_t{10}, "X2"), "0A"},
        {FormatValue(12345, "G3"), "1.23E+04"},
        {FormatValue(12345, "G"), "12345"},
    });
}

// Ties are judged on the binary value actually stored. 0.125 is exact, so F2 rounds it away from
// zero to 0.13, but 1.005 is stored slightly low and gives 1.00. Rounding comes before grouping,
// so 999.5 becomes "1,000". 1e21 is beyond the 64-bit integer range, so its digits cannot be
// produced through such an integer. A negative value that rounds to zero keeps its sign here.
TEST(Format, FloatingStandardFormatsRoundHalfAwayFromZeroOnTheExactValue) {
    ExpectAll({
        {FormatValue(2.5, "F0"), "3"},
        {FormatValue(-2.5, "F0"), "-3"},
        {FormatValue(0.5, "F0"), "1"},
        {FormatValue(0.125, "F2"), "0.13"},
        {FormatValue(1.005, "F2"), "1.00"},  // 1.00499999999999989...
        {FormatValue(0.05, "F1"), "0.1"},    // 0.05000000000000000277...
        {FormatValue(1.5f, "F2"), "1.50"},
        {FormatValue(9.995, "F2"), "9.99"},  // 9.99499999999999957...
        {FormatValue(99.5, "F0"), "100"},
        {FormatValue(-0.001, "F2"), "-0.00"},
        {FormatValue(1234.5, "N"), "1,234.50"},
        {FormatValue(-1234.567, "N2"), "-1,234.57"},
        {FormatValue(999.5, "N0"), "1,000"},
        {FormatValue(0.0, "N2"), "0.00"},
        {FormatValue(1e21, "N0"), "1,000,000,000,000,000,000,000"},
        {FormatValue(0.5, "P0"), "50 %"},
        {FormatValue(0.5f, "P0"), "50 %"},
        {FormatValue(0.1234, "P"), "12.34 %"},
        {FormatValue(0.125, "P0"), "13 %"},
        {FormatValue(-0.25, "P1"), "-25.0 %"},
        {FormatValue(12.5, "P0"), "1,250 %"},
        {FormatValue(0.0012345, "G3"), "0.00123"},
    });
}

// Prints the fewest digits that read back as the same value of the same type, so a third has fewer
// digits as a float than as a double. Exponents start at 1E+15 for double but at 1E+07 for float,
// and below 0.0001. NaN and the infinities print as words, even with a specifier such as F2.
TEST(Format, FloatingDefaultIsShortestRoundTrip) {
    ExpectAll({
        {FormatValue(0.1), "0.1"},
        {FormatValue(1.0), "1"},
        {FormatValue(-60.0), "-60"},
        {FormatValue(123.456), "123.456"},
        {FormatValue(1.0 / 3), "0.3333333333333333"},
        {FormatValue(0.1f), "0.1"},
        {FormatValue(1.0f / 3), "0.33333334"},
        {FormatValue(1e14), "100000000000000"},
        {FormatValue(1e15), "1E+15"},
        {FormatValue(1.5e300), "1.5E+300"},
        {FormatValue(0.0001), "0.0001"},
        {FormatValue(0.00001), "1E-05"},
        {FormatValue(1e7f), "1E+07"},
        {FormatValue(1234567.0f), "1234567"},
        {FormatValue(-0.0), "-0"},
        {FormatValue(0.0), "0"},
        {FormatValue(0.1, "R"), "0.1"},
        {FormatValue(std::nan("")), "NaN"},
        {FormatValue(std::numeric_limits<double>::infinity(), "F2"), "Infinity"},
        {FormatValue(-std::numeric_limits<float>::infinity()), "-Infinity"},
    });
}

// Unlike F2, a custom format first reduces the value to 15 significant digits: 1.005 becomes
// exactly 1.005 and rounds to 1.01. A negative that rounds to zero also loses its sign. Digits
// fill placeholders from the right, so 12345 in "00-00" gives "123-45", the surplus going in
// front. A comma between digit places groups, while each trailing one divides by a thousand,
// turning 5000000 into 5.
TEST(Format, CustomNumericFormats) {
    ExpectAll({
        {FormatValue(5, "00."), "05"},
        {FormatValue(123, "00."), "123"},
        {FormatValue(0, "0."), "0"},
        {FormatValue(9, "0."), "9"},
        {FormatValue(1.5, "00"), "02"},
        {FormatValue(2.5, "00"), "03"},
        {FormatValue(0.4, "00"), "00"},
        {FormatValue(1, "000"), "001"},
        {FormatValue(2.25, "0.0"), "2.3"},
        {FormatValue(1.5, "0.##"), "1.5"},
        {FormatValue(2.0, "0.##"), "2"},
        {FormatValue(1.005, "0.00"), "1.01"},  // custom formats start from 15 significant digits
        {FormatValue(0.456, "#.##"), ".46"},
        {FormatValue(0, "#"), ""},
        {FormatValue(1234567, "#,##0"), "1,234,567"},
        {FormatValue(12, "#,##0"), "12"},
        {FormatValue(1234.5, "#,##0.00"), "1,234.50"},
        {FormatValue(-1234.5, "#,##0.0"), "-1,234.5"},
        {FormatValue(-0.4, "0"), "0"},
        {FormatValue(-0.6, "0"), "-1"},
        {FormatValue(0.25, "0%"), "25%"},
        {FormatValue(5000000, "0,,"), "5"},
        {FormatValue(2, "0.0 'pts'"), "2.0 pts"},
        {FormatValue(7, "\\#0"), "#7"},
        {FormatValue(12345, "00-00"), "123-45"},
        {FormatValue(5.5, ".0"), "5.5"},
    });
}

TEST(Format, MalformedTextThrowsFormatError) {
    const char* bad[] = {"{0", "{", "}", "x}y", "{a}", "{-1}", "{0,}", "{0:D3", "{ 0}", "{0:a{b}"};
    // One argument is supplied so that index 0 exists and the throw comes from the text itself. A
    // space before the index is an error, although spaces around the alignment are accepted.
    for (const char* text : bad) EXPECT_THROW(Format(text, 1), FormatError) << text;
    EXPECT_THROW(Format("{1}", 1), FormatError);
    EXPECT_THROW(Format("{0}"), FormatError);
}

// Numbers refuse a specifier they do not support instead of ignoring it. D and X need an integer,
// and a huge precision such as 99999 is refused.
TEST(Format, UnsupportedOrInvalidSpecifiersThrowFormatError) {
    EXPECT_THROW(FormatValue(1.5, "D2"), FormatError);
    EXPECT_THROW(FormatValue(1.5, "X"), FormatError);
    EXPECT_THROW(FormatValue(1, "E2"), FormatError);
    EXPECT_THROW(FormatValue(1, "C"), FormatError);
    EXPECT_THROW(FormatValue(1, "Q"), FormatError);
    EXPECT_THROW(FormatValue(1, "0;-0"), FormatError);
    EXPECT_THROW(FormatValue(1.0, "0.0E+0"), FormatError);
    EXPECT_THROW(FormatValue(1, "F99999"), FormatError);
}

}  // namespace
