/*
 * Turns integers and floating-point values into text under a format string. The public functions
 * pass a magnitude and sign, or a finite real, to FormatInteger or FormatReal, where ParseStandard
 * chooses between a letter format and a custom pattern. Both routes wrap the value in a Number,
 * ask it for decimal digits good enough for the intended cut, then call Round and lay out the
 * resulting Decimal. That order matters: Digits only prepares digits, and a carry in Round can
 * change the scale that the layout reads. No state is kept between calls.
 */
#include "engine/Kernel/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/Kernel/Errors.h"

namespace Engine::NumberFormat {

namespace {

// A decimal number: value = 0.digits x 10^scale. Digits carry no leading or trailing zeros;
// zero has none.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Position of the decimal point counted from the first digit: 123.45 is "12345" with scale 3,
    // and 0.00123 is "123" with scale -2.
    int scale = 0;
    bool IsZero() const { return digits.empty(); }
};

constexpr int kDoublePrecision = 15;  // where the default text of a double turns scientific
// The same limit for a float: 1e6f is written "1000000" but 1e7f becomes "1E+07".
constexpr int kFloatPrecision = 7;
constexpr int kMaxPrecision = 999;
// An exact double has at most 767 significant digits.
constexpr int kExactDigits = 767;

// Restores the Decimal invariant after digits were read or rounded. Dropping a leading zero moves
// the point, so the scale falls with it; dropping a trailing zero leaves the value and scale
// unchanged.
void Normalize(Decimal& d) {
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero gets one fixed form, so the layout code never pads it with integer zeros from a
    // leftover scale.
    if (d.digits.empty()) d.scale = 0;
}

Decimal FromUnsigned(uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // All digits of an integer stand before the point: 1200 starts as "1200" with scale 4 and
    // normalizes to "12" with scale 4.
    d.scale = static_cast<int>(d.digits.size());
    Normalize(d);
    return d;
}

// Reads to_chars' scientific text "[-]d[.ddd]e[+-]dd".
Decimal FromScientific(const char* first, const char* last) {
    Decimal d;
    const char* p = first;
    if (p < last && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < last && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    int exponent = 0;
    if (p < last) {
        ++p;
        // from_chars accepts a minus but not a plus, so the plus has to be skipped or the exponent
        // would stay 0.
        if (p < last && *p == '+') ++p;
        std::from_chars(p, last, exponent);
    }
    // Scientific text has one digit before the point while Decimal has none, hence the extra one:
    // "1.25e+02" becomes "125" with scale 3.
    d.scale = exponent + 1;
    Normalize(d);
    return d;
}

Decimal ExactDouble(double value) {
    // The extra 32 characters hold the sign, leading digit, point and exponent around the
    // requested fraction digits.
    char buffer[kExactDigits + 32];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kExactDigits);
    return FromScientific(buffer, r.ptr);
}

// Works in the precision of T, so a float gets the shortest text that identifies it among floats,
// not among doubles.
template <class T>
Decimal Shortest(T value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return FromScientific(buffer, r.ptr);
}

// Keeps `keep` significant digits, rounding half away from zero. The digits are exact, so any
// dropped tail starting with 5 or more is at least half a unit.
void Round(Decimal& d, int keep) {
    // Nothing is cut off when there are no more digits than asked for; missing places are later
    // read as '0' by DigitAt.
    if (keep >= static_cast<int>(d.digits.size())) return;
    // A cut more than one place above the first digit leaves less than a tenth of a unit, so the
    // result is zero. With keep equal to 0 the first digit still decides: 0.6 at no decimals
    // becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        // Every kept digit was a 9, or none was kept, so the carry makes a new leading 1 and the
        // number grows by a power of ten: 9.99 cut to two digits becomes "1" with scale 2, which
        // is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.scale += 1;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    Normalize(d);
}

// A number to format: an integer's exact digits, or a double whose digits are worked out for
// the position a format rounds at.
class Number {
public:
    explicit Number(Decimal exact) : exact_(std::move(exact)) {}
    explicit Number(double value) : value_(value), real_(true) {}

    // Negative zero counts as zero here although Negative() still answers true for it, so callers
    // test for zero before they use the sign.
    bool IsZero() const { return real_ ? value_ == 0 : exact_.IsZero(); }
    bool Negative() const { return real_ ? std::signbit(value_) : exact_.negative; }

    // Digits that round half away from zero exactly like the exact value when cut to
    // keepFor(scale) significant digits. Writing every exact digit of a double is slow, so the
    // value is first written correctly rounded a dozen digits past the cut; only a tail that
    // reads as an exact half there cannot tell which side of the half the value lies.
    template <class KeepFor>
    Decimal Digits(KeepFor keepFor) const {
        if (!real_) return exact_;
        constexpr int kGuard = 12;
        // Needed for its scale, which tells keepFor where the cut falls; its digits are not exact
        // enough to round from.
        Decimal estimate = Shortest(value_);
        if (estimate.IsZero()) return estimate;
        const int wanted = keepFor(estimate.scale) + 1 + kGuard;
        if (wanted <= 0) return estimate;  // cut far above the number: it rounds to zero
        // Beyond this length the guarded text would be no shorter than the exact one, and it could
        // outgrow the buffer.
        if (wanted <= kExactDigits + 1) {
            char buffer[kExactDigits + 32];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, value_,
                                         std::chars_format::scientific, wanted - 1);
            Decimal d = FromScientific(buffer, r.ptr);
            // Writing the guarded digits may itself carry into a new leading digit, so the cut is
            // worked out again from the scale actually obtained.
            const int keep = keepFor(d.scale);
            // Trailing zeros are already gone, so a half shows as exactly one digit after the cut,
            // a 5. For 2.675 with F2, keep is 3 and 16 digits are written, which read "2675"; the
            // exact digits start 2674999, so only they give 2.67.
            const bool exactHalf = keep >= 0 && static_cast<int>(d.digits.size()) == keep + 1 &&
                                   d.digits[static_cast<size_t>(keep)] == '5';
            // A negative keep rounds to zero whatever the digits are. Otherwise enough guard
            // digits must remain after the cut and the tail must not look like a half.
            if (keep < 0 || (wanted - keep >= kGuard - 1 && !exactHalf)) return d;
        }
        return ExactDouble(value_);
    }

private:
    Decimal exact_;
    double value_ = 0;
    bool real_ = false;
};

// The digit at a position counted from the first significant one; '0' outside them.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)]
                                                                   : '0';
}

// Empty when the value is below 1; callers add the zero they need. Places past the stored digits
// are filled, so "12" with scale 4 gives "1200".
std::string IntegerDigits(const Decimal& d) {
    std::string s;
    for (int i = 0; i < d.scale; ++i) s += DigitAt(d, i);
    return s;
}

// With a negative scale the first positions lie before the stored digits and read as '0': "123"
// with scale -2 gives "00123" for five places.
std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int k = 0; k < count; ++k) s += DigitAt(d, d.scale + k);
    return s;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        // Counting the digits still to come places the commas from the right: in 1234567 six
        // remain after the 1 and three after the 4.
        const size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Must be called after Round, so that -0.001 with two decimals is written "0.00" without a sign.
std::string MinusIfNonZero(const Decimal& d) {
    return d.negative && !d.IsZero() ? "-" : "";
}

std::string Exponent(int exponent, char letter, size_t minDigits, bool alwaysSign) {
    std::string out(1, letter);
    if (exponent < 0)
        out += '-';
    else if (alwaysSign)
        out += '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < minDigits) out.append(minDigits - digits.size(), '0');
    return out + digits;
}

// `shift` moves the point right first (2 for percentages).
std::string FixedText(const Number& n, int decimals, bool group, int shift = 0) {
    // The cut has to include the shift, because Digits sees the number before the point is moved.
    // For 0.456 as P2 it is 0 + 2 + 2 = 4 digits.
    Decimal d = n.Digits([&](int scale) { return scale + shift + decimals; });
    // Zero must keep scale 0; a shifted one would print its integer part as "00".
    if (!d.IsZero()) d.scale += shift;
    Round(d, d.scale + decimals);
    // Built by appending: g++ 12 at -O3 misreports small string copies as overlapping (-Wrestrict).
    std::string integer = IntegerDigits(d);
    if (integer.empty()) integer.push_back('0');
    std::string out = MinusIfNonZero(d);
    out += group ? Grouped(integer) : integer;
    if (decimals > 0) {
        out += '.';
        out += FractionDigits(d, decimals);
    }
    return out;
}

std::string ScientificText(const Number& n, int decimals, char letter) {
    Decimal d = n.Digits([&](int) { return decimals + 1; });
    Round(d, decimals + 1);
    // Read after rounding, since a carry raises the scale: 9.996 with two decimals becomes
    // 1.00E+001.
    const int exponent = d.IsZero() ? 0 : d.scale - 1;
    std::string out = MinusIfNonZero(d);
    out += DigitAt(d, 0);
    if (decimals > 0) {
        out += '.';
        for (int k = 1; k <= decimals; ++k) out += DigitAt(d, k);
    }
    return out + Exponent(exponent, letter, 3, true);
}

// The general form of already rounded digits: scientific when the exponent reaches
// `notationDigits` or falls below -4.
std::string GeneralText(const Decimal& d, int notationDigits, char letter) {
    // Unlike MinusIfNonZero, this keeps the sign of a negative zero, so the default text of -0.0
    // is "-0".
    std::string out = d.negative ? "-" : "";
    if (d.IsZero()) return out + "0";
    const int exponent = d.scale - 1;
    if (exponent >= notationDigits || exponent < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
        return out + Exponent(exponent, letter, 2, true);
    }
    // The negated scale is the number of zeros between the point and the first digit: 0.0001 is
    // "1" with scale -3.
    if (d.scale <= 0) return out + "0." + std::string(static_cast<size_t>(-d.scale), '0') + d.digits;
    out += IntegerDigits(d);
    if (static_cast<int>(d.digits.size()) > d.scale)
        out += '.' + d.digits.substr(static_cast<size_t>(d.scale));
    return out;
}

[[noreturn]] void BadSpecifier(std::string_view format) {
    throw FormatException("Format specifier '" + std::string(format) + "' was invalid for this value.");
}

// A parsed letter format. The letter is folded to upper case for the switches, and the original
// case is kept aside for the hex digits and the exponent letter.
struct Standard {
    char letter;    // upper case
    bool lower;     // written in lower case (x, e, g)
    int precision;  // -1 when absent
};

// A letter with up to three digits is a standard format; anything else is custom.
std::optional<Standard> ParseStandard(std::string_view format) {
    if (format.empty()) return Standard{'G', false, -1};
    const char c = format[0];
    const bool upper = c >= 'A' && c <= 'Z';
    if (!upper && !(c >= 'a' && c <= 'z')) return std::nullopt;
    int precision = -1;
    if (format.size() > 1) {
        // At most nine digits get through, so the accumulation below cannot overflow an int.
        // Longer text is taken as a custom pattern, while four to nine digits still count as a
        // precision and throw when above the limit.
        if (format.size() > 10) return std::nullopt;
        precision = 0;
        for (size_t i = 1; i < format.size(); ++i) {
            if (format[i] < '0' || format[i] > '9') return std::nullopt;
            precision = precision * 10 + (format[i] - '0');
        }
        if (precision > kMaxPrecision)
            throw FormatException("Precision specifier in '" + std::string(format) + "' exceeds " +
                                  std::to_string(kMaxPrecision) + ".");
    }
    return Standard{upper ? c : static_cast<char>(c - 'a' + 'A'), !upper, precision};
}

// Formats shared by integers and reals.
std::optional<std::string> CommonStandard(const Number& n, const Standard& s) {
    switch (s.letter) {
        case 'F':
            return FixedText(n, s.precision < 0 ? 2 : s.precision, false);
        case 'N':
            return FixedText(n, s.precision < 0 ? 2 : s.precision, true);
        case 'P':
            return FixedText(n, s.precision < 0 ? 2 : s.precision, true, 2) + " %";
        case 'E':
            return ScientificText(n, s.precision < 0 ? 6 : s.precision, s.lower ? 'e' : 'E');
        // An empty result tells the caller that the letter is not shared, and it then reports a
        // bad specifier.
        default:
            return std::nullopt;
    }
}

// ---- Custom formats ----

// Splits at ';' outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view format) {
    // The parts are views into the format text, which must outlive them. The result has at least
    // one entry, even for an empty pattern.
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\\') {
            if (i + 1 >= format.size())
                throw FormatException("The number format '" + std::string(format) + "' ends in an escape.");
            ++i;
        } else if (c == '\'' || c == '"') {
            const size_t end = format.find(c, i + 1);
            // Rejecting open quotes here lets Analyse and FormatSection search for the closing
            // quote without checking that it exists.
            if (end == std::string_view::npos)
                throw FormatException("Unterminated quote in the number format '" + std::string(format) +
                                      "'.");
            i = end;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    if (sections.size() > 3) sections.resize(3);
    return sections;
}

// The sign takes three bytes, so callers step over two more after a match. Near the end of the
// text substr is merely shorter and compares unequal.
bool IsPerMille(std::string_view s, size_t i) {
    return s.substr(i, 3) == "\xE2\x80\xB0";
}

// An exponent part: 'E' or 'e', an optional sign, then one or more '0'. Answers its length.
size_t ExponentSpec(std::string_view s, size_t i, bool& alwaysSign, size_t& minDigits) {
    size_t j = i + 1;
    alwaysSign = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
        alwaysSign = s[j] == '+';
        ++j;
    }
    size_t zeros = 0;
    while (j + zeros < s.size() && s[j + zeros] == '0') ++zeros;
    // Without a zero the letter is plain text; minDigits is then left unset and must not be read.
    if (zeros == 0) return 0;
    minDigits = zeros;
    return j + zeros - i;
}

struct Layout {
    int intPlaceholders = 0;
    int fracPlaceholders = 0;
    int firstIntZero = -1;  // index of the first '0' among the integer placeholders
    int lastFracZero = 0;   // how many fraction digits are always written
    bool grouping = false;
    int scaleShift = 0;  // powers of ten: '%' +2, per mille +3, a scaling comma -3
    bool scientific = false;
};

// First pass over a section: counts placeholders and collects scaling before any digit is
// produced, because FormatSection needs the totals to place the first digit. Both passes must skip
// quotes, escapes and exponent parts alike.
Layout Analyse(std::string_view section) {
    Layout l;
    bool seenPoint = false;
    int pendingCommas = 0;
    int scalingCommas = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '#' || c == '0') {
            if (!seenPoint) {
                // A comma means grouping only once another integer placeholder follows it. Commas
                // still pending at the point or the end scale instead: "#,##0,," groups and
                // divides by a million.
                if (pendingCommas > 0 && l.intPlaceholders > 0) l.grouping = true;
                pendingCommas = 0;
                if (c == '0' && l.firstIntZero < 0) l.firstIntZero = l.intPlaceholders;
                ++l.intPlaceholders;
            } else {
                ++l.fracPlaceholders;
                if (c == '0') l.lastFracZero = l.fracPlaceholders;
            }
        } else if (c == '.') {
            if (!seenPoint) {
                seenPoint = true;
                scalingCommas = pendingCommas;
                pendingCommas = 0;
            }
        } else if (c == ',') {
            if (!seenPoint && l.intPlaceholders > 0) ++pendingCommas;
        } else if (c == '%') {
            l.scaleShift += 2;
        } else if (IsPerMille(section, i)) {
            l.scaleShift += 3;
            i += 2;
        } else if (c == 'E' || c == 'e') {
            bool sign;
            size_t digits;
            const size_t n = ExponentSpec(section, i, sign, digits);
            if (n > 0) {
                l.scientific = true;
                // Skips the zeros of the exponent so that they are not counted as digit
                // placeholders.
                i += n - 1;
            }
        } else if (c == '\'' || c == '"') {
            i = section.find(c, i + 1);
        } else if (c == '\\') {
            ++i;
        }
    }
    // Without a point, the end of the section takes its place for trailing commas.
    if (!seenPoint) scalingCommas = pendingCommas;
    l.scaleShift -= 3 * scalingCommas;
    return l;
}

// The significant digits a layout keeps of a number of the given scale.
int Cut(const Layout& l, int scale) {
    // A scientific layout keeps a fixed number of digits, so scaling does not matter to it;
    // otherwise the cut lies at the last fraction placeholder after scaling.
    return l.scientific ? l.intPlaceholders + l.fracPlaceholders : scale + l.scaleShift + l.fracPlaceholders;
}

// Writes one section for the magnitude of `n`, with a minus first when asked and not zero.
std::string FormatSection(const Number& n, std::string_view section, bool minus) {
    const Layout l = Analyse(section);
    Decimal d = n.Digits([&](int scale) { return Cut(l, scale); });
    if (!d.IsZero()) d.scale += l.scaleShift;
    int exponent = 0;
    if (l.scientific) {
        Round(d, l.intPlaceholders + l.fracPlaceholders);
        if (!d.IsZero()) {
            // The integer placeholders fix how many digits stand before the point, and the
            // exponent makes up the difference: 1234 with "00.0E+0" has scale 4 and two
            // placeholders, giving 12.3E+2.
            exponent = d.scale - l.intPlaceholders;
            d.scale = l.intPlaceholders;
        }
    } else {
        Round(d, d.scale + l.fracPlaceholders);
    }
    std::string integer = IntegerDigits(d);
    // Zeros are forced from the first '0' placeholder down to the units: "#,##0" has four
    // placeholders with the first '0' at index 3, so at least one digit is written.
    const size_t minInt = l.firstIntZero < 0 ? 0 : static_cast<size_t>(l.intPlaceholders - l.firstIntZero);
    if (integer.size() < minInt) integer.insert(0, minInt - integer.size(), '0');
    std::string fraction = FractionDigits(d, l.fracPlaceholders);
    // Drops zeros that only '#' placeholders would show: 1.5 with "0.0##" stays "1.5".
    while (fraction.size() > static_cast<size_t>(l.lastFracZero) && fraction.back() == '0')
        fraction.pop_back();

    std::string out = minus && !d.IsZero() ? "-" : "";
    const int count = static_cast<int>(integer.size());
    // Writes the integer digit for a power of ten, which must be below count. The comma follows
    // the digit, so grouping also works across literals between placeholders.
    auto emit = [&](int power) {
        out += integer[static_cast<size_t>(count - 1 - power)];
        if (l.grouping && power > 0 && power % 3 == 0) out += ',';
    };
    auto emitAbove = [&](int power) {
        for (int p = count - 1; p > power; --p) emit(p);
    };
    int intIndex = 0;
    size_t fracIndex = 0;
    bool seenPoint = false;
    bool exponentWritten = false;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '#' || c == '0') {
            if (!seenPoint) {
                const int power = l.intPlaceholders - 1 - intIndex;
                // Digits beyond the placeholders all go in front of the first one: 12345 with
                // "00-00" writes 1 here and ends as "123-45".
                if (intIndex == 0) emitAbove(power);
                if (power < count) emit(power);
                ++intIndex;
            } else {
                if (fracIndex < fraction.size()) out += fraction[fracIndex];
                ++fracIndex;
            }
        } else if (c == '.') {
            if (!seenPoint) {
                seenPoint = true;
                // With no integer placeholder before it, the point is where the integer digits go:
                // 12.5 with ".00" gives "12.50".
                if (l.intPlaceholders == 0) emitAbove(-1);
                // The point disappears when no fraction digit is left, so 3 with "0.##" is "3".
                if (!fraction.empty()) out += '.';
            }
        } else if (c == ',') {
            // a marker for grouping or scaling, never written
        } else if (c == '%') {
            out += '%';
        } else if (IsPerMille(section, i)) {
            out.append(section.substr(i, 3));
            i += 2;
        } else if ((c == 'E' || c == 'e') && l.scientific && !exponentWritten) {
            bool sign = false;
            size_t digits = 1;
            const size_t length = ExponentSpec(section, i, sign, digits);
            if (length == 0) {
                out += c;
                continue;
            }
            out += Exponent(exponent, c, digits, sign);
            exponentWritten = true;
            i += length - 1;
        } else if (c == '\'' || c == '"') {
            const size_t end = section.find(c, i + 1);
            out.append(section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\') {
            if (i + 1 < section.size()) out += section[i + 1];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Uses the same cut as FormatSection, so it tells in advance whether that section would show only
// zeros.
bool RoundsToZero(const Number& n, std::string_view section) {
    const Layout l = Analyse(section);
    Decimal d = n.Digits([&](int scale) { return Cut(l, scale); });
    Round(d, Cut(l, d.scale));
    return d.IsZero();
}

std::string FormatCustom(const Number& n, std::string_view format) {
    const std::vector<std::string_view> sections = Sections(format);
    // An empty section counts as absent, so "0;;zero" writes negative numbers with the first
    // section and a minus.
    auto has = [&](size_t i) { return sections.size() > i && !sections[i].empty(); };
    const Number zero{Decimal{}};
    if (n.IsZero()) return FormatSection(zero, has(2) ? sections[2] : sections[0], false);
    // A section for negatives supplies its own marking, so no minus is added: -5 gives "(5)" with
    // "0;(0)" but "-5" with "0".
    const bool ownNegative = n.Negative() && has(1);
    const std::string_view section = ownNegative ? sections[1] : sections[0];
    // A small value can still end up in the zero section: -0.001 with "0.00;(0.00);zero" gives
    // "zero".
    if (has(2) && RoundsToZero(n, section)) return FormatSection(zero, sections[2], false);
    return FormatSection(n, section, n.Negative() && !ownNegative);
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

template <class T>
std::string FormatReal(T value, std::string_view format, int notationPrecision) {
    // Must come first, because the digit code expects finite values. It also means the format is
    // not checked for NaN and the infinities.
    if (!std::isfinite(value)) return NonFinite(static_cast<double>(value));
    const auto standard = ParseStandard(format);
    // Widening a float is exact, so rounding works on the float's true value.
    const Number number(static_cast<double>(value));
    if (!standard) return FormatCustom(number, format);
    const Standard& s = *standard;
    const char letter = s.lower ? 'e' : 'E';
    if (s.letter == 'R' || (s.letter == 'G' && s.precision <= 0)) {
        const Decimal d = Shortest(value);
        const int digits = static_cast<int>(d.digits.size());
        // The limit grows with the digit count, so a whole number whose digits are all significant
        // stays plain: 16777216f has eight digits and is not turned scientific at seven.
        return GeneralText(d, digits > notationPrecision ? digits : notationPrecision, letter);
    }
    if (s.letter == 'G') {
        Decimal d = number.Digits([&](int) { return s.precision; });
        Round(d, s.precision);
        return GeneralText(d, s.precision, letter);
    }
    if (auto text = CommonStandard(number, s)) return *text;
    BadSpecifier(format);
}

std::string Signed(bool negative, uint64_t magnitude) {
    std::string out = negative ? "-" : "";
    return out += std::to_string(magnitude);
}

// Takes the value in two shapes: magnitude and sign for the decimal formats, and the masked bit
// pattern, which only X reads.
std::string FormatInteger(uint64_t magnitude, bool negative, uint64_t twosComplement,
                          std::string_view format) {
    const auto standard = ParseStandard(format);
    const Decimal exact = FromUnsigned(magnitude, negative);
    const Number number(exact);
    if (!standard) return FormatCustom(number, format);
    const Standard& s = *standard;
    switch (s.letter) {
        case 'D': {
            std::string digits = std::to_string(magnitude);
            // Precision counts digits without the sign, so -42 with D5 is "-00042".
            if (s.precision > 0 && digits.size() < static_cast<size_t>(s.precision))
                digits.insert(0, static_cast<size_t>(s.precision) - digits.size(), '0');
            std::string out = negative ? "-" : "";
            return out += digits;
        }
        case 'X': {
            const char* hex = s.lower ? "0123456789abcdef" : "0123456789ABCDEF";
            std::string digits;
            uint64_t v = twosComplement;
            // The body runs once even for zero, which gives "0" instead of an empty text.
            do {
                digits.insert(digits.begin(), hex[v & 0xF]);
                v >>= 4;
            } while (v != 0);
            if (s.precision > 0 && digits.size() < static_cast<size_t>(s.precision))
                digits.insert(0, static_cast<size_t>(s.precision) - digits.size(), '0');
            return digits;
        }
        case 'R':
            return Signed(negative, magnitude);
        case 'G': {
            // Without a precision an integer is written in full and never turns scientific; with
            // one, 12345 as G3 becomes "1.23E+04".
            if (s.precision <= 0) return Signed(negative, magnitude);
            Decimal d = exact;
            Round(d, s.precision);
            return GeneralText(d, s.precision, s.lower ? 'e' : 'E');
        }
        default:
            break;
    }
    if (auto text = CommonStandard(number, s)) return *text;
    BadSpecifier(format);
}

// Shifting a 64-bit value by 64 is undefined, so the full width is handled apart. For 8 bits the
// result is 255.
uint64_t Mask(int bits) {
    return bits >= 64 ? ~uint64_t{0} : ((uint64_t{1} << bits) - 1);
}

}  // namespace

std::string FormatSigned(int64_t value, int bits, std::string_view format) {
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does
    // not fit the signed type.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The mask cuts off the sign extension: -1 with 8 bits is "FF" under X rather than sixteen
    // F's.
    return FormatInteger(magnitude, value < 0, static_cast<uint64_t>(value) & Mask(bits), format);
}

std::string FormatUnsigned(uint64_t value, int bits, std::string_view format) {
    return FormatInteger(value, false, value & Mask(bits), format);
}

std::string FormatDouble(double value, std::string_view format) {
    return FormatReal(value, format, kDoublePrecision);
}

// The value is passed on as a float so that Shortest works on that type; widened first, 0.1f would
// read 0.10000000149011612.
std::string FormatFloat(float value, std::string_view format) {
    return FormatReal(value, format, kFloatPrecision);
}

}  // namespace Engine::NumberFormat
