/*
 * Number-to-text conversion is checked here by calling ToString on integers and reals and
 * comparing the result with literal text. Most tests build a table of rows, in which the
 * conversions run while the table is being built, and hand it to a shared checker that compares
 * row by row. Fixed-point rounding is also tested on pseudo-random values against a slow reference
 * that works on the full decimal expansion of the double. Formats that a type rejects are wrapped
 * in callables, so that their exceptions surface inside the assertion.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

#include "engine/Kernel/Format.h"

namespace Engine {
namespace {

// The conversion result is stored, not the call, so a whole table is converted before its first
// row is compared. An exception from one conversion therefore ends the test with no row checked.
struct Case {
    const char* name;
    std::string actual;
    const char* expected;
};

// Every row fails on the same source line, so the trace with the row's name is what tells failures
// apart. EXPECT rather than ASSERT lets the rows after a mismatch still run.
void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// Precision means different things by letter: a minimum digit count for D and X, decimals for N,
// F, P and E, significant digits for G. Hex output follows the width of the argument type, so -1
// gives FF as int8_t but FFFFFFFF as int. Exponents have at least three digits under E and two
// under G: 12345 gives 1.23E+004 with E2 and 1.23E+04 with G3.
TEST(NumberFormatTest, IntegerStandardFormats) {
    Check({
        {"default", ToString(123), "123"},
        {"default min int64", ToString(INT64_MIN), "-9223372036854775808"},
        {"default max uint64", ToString(UINT64_MAX), "18446744073709551615"},
        {"int8 is a number, not a character", ToString(int8_t{-5}), "-5"},
        {"D pads", ToString(123, "D5"), "00123"},
        {"D pads after the sign", ToString(-123, "D5"), "-00123"},
        {"D shorter precision keeps digits", ToString(12345, "D2"), "12345"},
        {"X2", ToString(255, "X2"), "FF"},
        {"x4 lower case", ToString(255, "x4"), "00ff"},
        {"X of a small value pads", ToString(10, "X2"), "0A"},
        {"X of negative int is 32-bit two's complement", ToString(-1, "X"), "FFFFFFFF"},
        {"X of negative int8 keeps 8 bits", ToString(int8_t{-1}, "X"), "FF"},
        {"X of negative int64", ToString(int64_t{-2}, "X"), "FFFFFFFFFFFFFFFE"},
        {"X of uint8", ToString(uint8_t{200}, "X2"), "C8"},
        {"N0 groups", ToString(1234567, "N0"), "1,234,567"},
        {"N defaults to two decimals", ToString(1234, "N"), "1,234.00"},
        {"N0 negative", ToString(-1234, "N0"), "-1,234"},
        {"N0 below a thousand", ToString(999, "N0"), "999"},
        {"F2", ToString(5, "F2"), "5.00"},
        {"P0", ToString(1, "P0"), "100 %"},
        {"E2", ToString(12345, "E2"), "1.23E+004"},
        {"G without precision is every digit", ToString(12345, "G"), "12345"},
        {"G3 rounds to scientific", ToString(12345, "G3"), "1.23E+04"},
        {"G2 of 100", ToString(100, "G2"), "1E+02"},
        {"R", ToString(-42, "R"), "-42"},
    });
}

// A comma between digit placeholders groups, while one after the last placeholder divides by a
// thousand. With "#,##0," the value 1234567 becomes 1234.567, rounds to 1235 and is then grouped
// as 1,235. Digits are matched to placeholders from the right: 123456789 has nine digits for ten
// places, so the last four are 6789, the middle three 345, and 12 is left for the first group.
TEST(NumberFormatTest, IntegerCustomFormats) {
    Check({
        {"00 pads to two digits", ToString(5, "00"), "05"},
        {"00 keeps longer numbers", ToString(123, "00"), "123"},
        {"00 negative", ToString(-5, "00"), "-05"},
        {"#,##0 groups", ToString(1234567, "#,##0"), "1,234,567"},
        {"#,##0 of zero", ToString(0, "#,##0"), "0"},
        {"# of zero is empty", ToString(0, "#"), ""},
        {"# writes every digit", ToString(1234, "#"), "1234"},
        {"scaling comma divides by a thousand", ToString(1234567, "#,##0,"), "1,235"},
        {"two scaling commas", ToString(1234567890, "0,,"), "1235"},
        {"literals between placeholders", ToString(5551234, "000-0000"), "555-1234"},
        {"extra digits go to the first placeholder", ToString(123456789, "(###) ###-####"), "(12) 345-6789"},
        {"quoted and escaped literals", ToString(5, "'#'0\\#"), "#5#"},
        {"percent", ToString(1, "0%"), "100%"},
        {"sections: positive", ToString(5, "0;(0);zero"), "5"},
        {"sections: negative has no minus", ToString(-5, "0;(0);zero"), "(5)"},
        {"sections: zero", ToString(0, "0;(0);zero"), "zero"},
        {"empty negative section uses the first with a minus", ToString(-5, "0;;zero"), "-5"},
        {"a semicolon in quotes is text", ToString(5, "0';'"), "5;"},
    });
}

// The choice of scientific notation depends on significant digits as well as size. 1e15 has one
// digit and turns scientific, while 1234567890123456 has the same exponent but sixteen digits and
// stays fixed. Floats show the same split at exponent 7, with 1e7f against 16777216. On the small
// side the change falls between 0.0001 and 1e-5.
TEST(NumberFormatTest, DefaultTextOfRealsIsShortestRoundTrip) {
    Check({
        {"0.1f", ToString(0.1f), "0.1"},
        {"0.3f", ToString(0.3f), "0.3"},
        {"0.1", ToString(0.1), "0.1"},
        {"third", ToString(1.0 / 3.0), "0.3333333333333333"},
        {"whole", ToString(3.0), "3"},
        {"hundred", ToString(100.0), "100"},
        {"negative", ToString(-2.5), "-2.5"},
        {"1e20 is scientific", ToString(1e20), "1E+20"},
        {"1e15 is scientific", ToString(1e15), "1E+15"},
        {"fifteen digits stay fixed", ToString(123456789012345.0), "123456789012345"},
        {"sixteen significant digits stay fixed", ToString(1234567890123456.0), "1234567890123456"},
        {"1.5e-7", ToString(1.5e-7), "1.5E-07"},
        {"0.0001 stays fixed", ToString(0.0001), "0.0001"},
        {"1e-5 is scientific", ToString(1e-5), "1E-05"},
        {"max double", ToString(std::numeric_limits<double>::max()), "1.7976931348623157E+308"},
        {"float 1e7 is scientific", ToString(1e7f), "1E+07"},
        {"float 2^24 has eight digits and stays fixed", ToString(16777216.0f), "16777216"},
        {"float 1234567", ToString(1234567.0f), "1234567"},
        {"zero", ToString(0.0), "0"},
        {"negative zero reads back negative", ToString(-0.0), "-0"},
        {"NaN", ToString(std::nan("")), "NaN"},
        {"infinity", ToString(std::numeric_limits<double>::infinity()), "Infinity"},
        {"negative infinity", ToString(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {"infinity ignores the format", ToString(std::numeric_limits<double>::infinity(), "F2"), "Infinity"},
        {"NaN ignores a custom format", ToString(std::nanf(""), "0.00"), "NaN"},
        {"R", ToString(0.1, "R"), "0.1"},
        {"G without precision", ToString(1234.5678, "G"), "1234.5678"},
    });
}

// A literal such as 2.675 is stored as the nearest double, slightly less than 2.675, so two
// decimals give 2.67. By contrast 0.125 is stored exactly and is a true tie, so it goes to 0.13.
// Rounding a shortened decimal text instead of the stored value would break the first case. The
// sign is decided after rounding, which is why -0.001 with F2 has no minus.
TEST(NumberFormatTest, RoundingIsHalfAwayFromZeroOnTheExactBinaryValue) {
    Check({
        {"2.675 lies below the midpoint", ToString(2.675, "F2"), "2.67"},
        {"0.125 is an exact tie", ToString(0.125, "F2"), "0.13"},
        {"-0.125 ties away from zero", ToString(-0.125, "F2"), "-0.13"},
        {"1.005 lies below the midpoint", ToString(1.005, "F2"), "1.00"},
        {"0.5 F0", ToString(0.5, "F0"), "1"},
        {"2.5 F0 is not banker's rounding", ToString(2.5, "F0"), "3"},
        {"-2.5 F0", ToString(-2.5, "F0"), "-3"},
        {"9.995 carries", ToString(9.9951, "F2"), "10.00"},
        {"a negative that rounds to zero has no minus", ToString(-0.001, "F2"), "0.00"},
        {"custom formats round the same way", ToString(2.675, "0.00"), "2.67"},
        {"custom tie", ToString(0.125, "0.00"), "0.13"},
        {"custom negative rounding to zero", ToString(-0.04, "0.0"), "0.0"},
        {"float uses its own exact value", ToString(2.675f, "F2"), "2.67"},
        {"huge F0 writes every digit", ToString(1e21, "F0"), "1000000000000000000000"},
        {"tiny F2", ToString(1e-300, "F2"), "0.00"},
        // Just off a tie: the digits past the cut read as an exact half until far out.
        {"just below 1.5", ToString(std::nextafter(1.5, 0.0), "F0"), "1"},
        {"just above 2.5", ToString(std::nextafter(2.5, 3.0), "F0"), "3"},
        {"just below 0.125", ToString(std::nextafter(0.125, 0.0), "F2"), "0.12"},
        {"just below a tie, custom", ToString(std::nextafter(0.125, 0.0), "0.00"), "0.12"},
        {"just below a tie, E", ToString(std::nextafter(1.25, 0.0), "E1"), "1.2E+000"},
        {"just below a tie, G", ToString(std::nextafter(1.25, 0.0), "G2"), "1.2"},
        {"just below a tie, P", ToString(std::nextafter(0.00125, 0.0), "P1"), "0.1 %"},
    });
}

// Fixed-point text from every exact digit, rounded half away from zero: slow but plain.
std::string ExactFixed(double value, int decimals) {
    // Room for the longest result: up to 309 integer digits, the point and 1100 decimals, 1410
    // characters in all.
    char buffer[1600];
    // The smallest double needs 1074 decimals, so 1100 print the value in full and to_chars has
    // nothing to round. The magnitude is used because rounding half away from zero is then simply
    // rounding half up; the sign returns at the end.
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 1100);
    std::string text(buffer, r.ptr);
    // The value must be finite, since the text of an infinity or NaN has no point to find.
    const size_t point = text.find('.');
    // The point is left out so that a carry can run from the decimals into the integer part
    // without a special case. For 2.675 and two decimals this gives "267".
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<size_t>(decimals));
    // One digit decides, because the text is the exact expansion: a first dropped digit of 5 or
    // more means the rest is at least half. For 2.675 that digit is 4, so nothing is added. The
    // index stays inside the text as long as decimals is below 1100.
    if (text[point + 1 + static_cast<size_t>(decimals)] >= '5') {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        // Running off the front means every kept digit was a 9. For 9.9951 and two decimals, "999"
        // becomes "000" and the inserted 1 makes it "1000", which is later split into 10 and 00.
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<size_t>(i)];
    }
    // The split is counted from the end because a carry may have made the integer part one digit
    // longer.
    std::string integer = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    // The limit of size minus one keeps a last zero: for "0" the search returns npos, which would
    // otherwise erase the whole integer part.
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    // Tested on the rounded digits, so -0.001 at two decimals counts as zero and loses its minus.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = value < 0 && !zero ? "-" : "";
    out += integer;
    if (decimals > 0) out.append(1, '.').append(digits, digits.size() - static_cast<size_t>(decimals));
    return out;
}

// The fixed seed repeats the same sequence on each run with the same standard library, so a
// failure can be reproduced.
TEST(NumberFormatTest, FixedPointMatchesTheExactDigitsNearAndAwayFromTies) {
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<int> decimalsOf(0, 8);
    // Negative numerators exercise the sign handling, and a zero numerator moved by a few ulps
    // gives tiny values of either sign that must round to an unsigned zero.
    std::uniform_int_distribution<int64_t> numerator(-1'000'000, 1'000'000);
    std::uniform_int_distribution<int> power(1, 30);
    std::uniform_int_distribution<int> ulps(-3, 3);
    for (int i = 0; i < 3000; ++i) {
        // Dyadic fractions are exact ties at some position; a few ulps off they are near ties.
        double value = std::ldexp(static_cast<double>(numerator(random)), -power(random));
        // Each pass moves one representable double up or down and brings k one closer to zero; k
        // of 0 leaves the value untouched. For example 1 / 2^3 is 0.125, a tie at two decimals,
        // and one step down must give 0.12 instead of 0.13.
        for (int k = ulps(random); k != 0; k += k > 0 ? -1 : 1)
            value = std::nextafter(value, k > 0 ? 1e300 : -1e300);
        const int decimals = decimalsOf(random);
        const std::string format = std::string(1, 'F').append(std::to_string(decimals));
        // ASSERT stops at the first mismatch instead of reporting up to 3000 of them.
        ASSERT_EQ(ToString(value, format), ExactFixed(value, decimals)) << value << " " << format;
    }
}

// Rounding can change the exponent: 9.96 with E1 rounds to 10.0 and has to be rewritten as
// 1.0E+001. P scales by a hundred before it rounds, so 0.456 with P0 is 45.6 and gives 46 %.
TEST(NumberFormatTest, RealStandardFormats) {
    Check({
        {"F defaults to two decimals", ToString(3.14159, "F"), "3.14"},
        {"F0", ToString(59.6, "F0"), "60"},
        {"F4 pads", ToString(1.5, "F4"), "1.5000"},
        {"N2", ToString(1234567.891, "N2"), "1,234,567.89"},
        {"N0 of 45.6", ToString(45.6, "N0"), "46"},
        {"N0 negative", ToString(-1234.5, "N0"), "-1,235"},
        {"P", ToString(0.456, "P"), "45.60 %"},
        {"P0", ToString(0.456, "P0"), "46 %"},
        {"P1 negative", ToString(-0.1234, "P1"), "-12.3 %"},
        {"E", ToString(1234.5678, "E"), "1.234568E+003"},
        {"e2 small", ToString(0.000123, "e2"), "1.23e-004"},
        {"E0 of zero", ToString(0.0, "E0"), "0E+000"},
        {"E1 carries into the exponent", ToString(9.96, "E1"), "1.0E+001"},
        {"G3", ToString(1234.5678, "G3"), "1.23E+03"},
        {"G5 small", ToString(0.000012345, "G5"), "1.2345E-05"},
        {"G17 shows the binary value", ToString(0.1, "G17"), "0.10000000000000001"},
        {"g lower case exponent", ToString(1e20, "g"), "1e+20"},
        {"float F2", ToString(33.333332f, "F2"), "33.33"},
    });
}

TEST(NumberFormatTest, RealCustomFormats) {
    Check({
        {"0.0", ToString(16.666, "0.0"), "16.7"},
        {"0. drops the point", ToString(59.6, "0."), "60"},
        {"0.00%", ToString(0.456, "0.00%"), "45.60%"},
        {"#.## of zero is empty", ToString(0.0, "#.##"), ""},
        {"#.## trims zeros", ToString(1.5, "#.##"), "1.5"},
        {"#.## without a leading zero", ToString(0.005, "#.##"), ".01"},
        {"0.## whole number has no point", ToString(2.0, "0.##"), "2"},
        {"#,##0.00", ToString(1234.5, "#,##0.00"), "1,234.50"},
        {"negative section", ToString(-1.25, "0.0;minus 0.0"), "minus 1.3"},
        {"rounds to zero: zero section", ToString(-0.001, "0.0;(0.0);nothing"), "nothing"},
        {"exponent", ToString(1234.5, "0.00E+00"), "1.23E+03"},
        {"exponent without a plus", ToString(0.00012, "0.0E0"), "1.2E-4"},
        {"two integer digits before the exponent", ToString(1234.5, "00.0e+0"), "12.3e+2"},
        {"per mille", ToString(0.0125, "0.0\xE2\x80\xB0"), "12.5\xE2\x80\xB0"},
        {"no placeholder before the point", ToString(12.346, ".00"), "12.35"},
    });
}

TEST(NumberFormatTest, FormatsTheTypeDoesNotTakeAreFormatErrors) {
    struct Bad {
        const char* name;
        // The call is deferred, because calling ToString while the table is built would throw
        // outside EXPECT_THROW and end the test.
        std::function<std::string()> format;
    };
    // The rows cover a known letter on the wrong type, letters that are not accepted, custom
    // patterns that end inside a quote or an escape, and a precision beyond the limit.
    const std::vector<Bad> cases = {
        {"D on a double", [] { return ToString(1.5, "D2"); }},
        {"X on a double", [] { return ToString(1.5, "X"); }},
        {"D on a float", [] { return ToString(1.5f, "D"); }},
        {"unknown letter on an integer", [] { return ToString(5, "Q"); }},
        {"unknown letter on a double", [] { return ToString(5.0, "Z2"); }},
        {"currency is not supported", [] { return ToString(5, "C"); }},
        {"unterminated quote", [] { return ToString(5, "0'abc"); }},
        {"trailing escape", [] { return ToString(5, "0\\"); }},
        {"precision too large", [] { return ToString(5.0, "F1000"); }},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.format(), FormatException);
    }
}

}  // namespace
}  // namespace Engine
