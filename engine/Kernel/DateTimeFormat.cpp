// The texts of DateTime: formatting and parsing in the invariant culture.

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/WallClock.h"

namespace Engine {

namespace {

// Indexed by month - 1 when formatting. Reader::Name answers the same zero-based index when
// parsing, so ParseCustom adds 1 to it.
constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The order must follow the DayOfWeek enum, Sunday first: its value is the index when writing, and
// Assemble compares the index read from a text with it.
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbreviations[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// The seven f's write one digit per tick position, so no precision is lost, and the closing K
// carries the kind: "Z" for UTC, an offset for local, nothing for unspecified. The separators are
// quoted and so are copied as they stand.
constexpr const char* kRoundTrip = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";

// Used by the formatting side only; the parsers report a bad pattern as Failure::Format so that
// the Try methods can answer false. Being noreturn, it lets callers go on using a value right
// after checking it.
[[noreturn]] void BadFormat() {
    throw FormatException("Input string was not in a correct format.");
}

// The custom pattern behind a one-letter standard format, or null for an unknown letter.
const char* StandardPattern(char c) {
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm':
            return "MMMM dd";
        case 'O':
        case 'o':
            return kRoundTrip;
        case 'R':
        // "GMT" is literal text: the fields are written as they stand, with no conversion to UTC.
        // The quoted 'Z' of the 'u' pattern is the same, so a text read back through either
        // pattern gets an unspecified kind.
        case 'r':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        // The same pattern as 'F'. What sets it apart is the conversion to UTC in
        // ToString(format), which has no counterpart when parsing, so parsing refuses 'U'.
        case 'U':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'Y':
        case 'y':
            return "yyyy MMMM";
        default:
            return nullptr;
    }
}

// The width is a minimum and nothing is cut: 7 at width 2 gives "07", 2024 at width 2 gives
// "2024". Callers pass values that are not negative, because the zeros would go in front of a
// minus sign.
void AppendPadded(std::string& out, int64_t value, size_t width) {
    std::string s = std::to_string(value);
    if (s.size() < width) out.append(width - s.size(), '0');
    out += s;
}

// Length of the run of equal characters starting at i, at least 1. The index i must lie inside the
// format. Callers use the result both to choose the form and to step over the run.
size_t RepeatCount(std::string_view format, size_t i) {
    size_t n = 1;
    while (i + n < format.size() && format[i + n] == format[i]) ++n;
    return n;
}

// "+hh:mm" (or "+hh", "+h" for the shorter forms).
void AppendOffset(std::string& out, TimeSpan offset, size_t form) {
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    // The sign is taken from the whole minute count before it is split. An offset of -30 minutes
    // has 0 hours, so a sign taken from the hours would be lost; this way it gives "-00:30".
    out += minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    // Forms 1 and 2 write hours only and drop any minutes: +05:30 becomes "+5" or "+05". From form
    // 3 on the minutes follow.
    if (form == 1) {
        out += std::to_string(minutes / 60);
        return;
    }
    AppendPadded(out, minutes / 60, 2);
    if (form >= 3) {
        out += ':';
        AppendPadded(out, minutes % 60, 2);
    }
}

// An unspecified value is relabelled as local with its ticks unchanged, so 'z' writes the local
// offset for it, whereas 'K' writes nothing.
TimeSpan OffsetOf(const DateTime& value) {
    if (value.Kind() == DateTimeKind::Utc) return TimeSpan::Zero;
    return WallClock::Current()->LocalOffsetForLocal(DateTime::SpecifyKind(value, DateTimeKind::Local));
}

// Walks the pattern from left to right. Each case leaves in n the number of pattern characters it
// used up, and the loop moves on by that much; a case that consumes more than one character must
// set n or the rest would be read again.
std::string FormatCustom(const DateTime& value, std::string_view format) {
    std::string out;
    const int year = value.Year(), month = value.Month(), day = value.Day(), hour = value.Hour();
    // Ticks within the second, 0 to 9,999,999, which is why seven digits hold it exactly.
    const int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        size_t n = 1;
        switch (c) {
            case 'd':
                n = RepeatCount(format, i);
                // One or two letters write the number, three the short name, four or more the full
                // name. Months below follow the same scheme.
                if (n <= 2)
                    AppendPadded(out, day, n);
                else
                    out += (n == 3 ? kDayAbbreviations : kDayNames)[static_cast<int>(value.DayOfWeek())];
                break;
            case 'M':
                n = RepeatCount(format, i);
                if (n <= 2)
                    AppendPadded(out, month, n);
                else
                    out += (n == 3 ? kMonthAbbreviations : kMonthNames)[month - 1];
                break;
            case 'y':
                n = RepeatCount(format, i);
                // For the year 2005, "y" gives "5", "yy" gives "05", "yyyy" gives "2005" and
                // "yyyyy" gives "02005".
                if (n <= 2)
                    AppendPadded(out, year % 100, n);
                else
                    AppendPadded(out, year, n);
                break;
            case 'h':
                n = RepeatCount(format, i);
                // On the 12-hour clock both midnight and noon are 12: hour 0 gives 12, 12 gives 12
                // and 13 gives 1.
                AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1);
                break;
            case 'H':
                n = RepeatCount(format, i);
                AppendPadded(out, hour, n >= 2 ? 2 : 1);
                break;
            case 'm':
                n = RepeatCount(format, i);
                AppendPadded(out, value.Minute(), n >= 2 ? 2 : 1);
                break;
            case 's':
                n = RepeatCount(format, i);
                AppendPadded(out, value.Second(), n >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                n = RepeatCount(format, i);
                // A tick is the seventh decimal place, so a longer run has no digits to show.
                if (n > 7) BadFormat();
                std::string digits;
                // Padded to seven digits first and cut afterwards, so leading zeros survive and
                // the value is truncated, not rounded: 56,789 ticks become "0056789", and "fff"
                // writes "005".
                AppendPadded(digits, fraction, 7);
                digits.resize(n);
                // 'F' drops trailing zeros: half a second under "FFF" gives "5", and a zero
                // fraction gives nothing at all.
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // A point before nothing goes too.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't':
                n = RepeatCount(format, i);
                out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
                break;
            case 'g':
                n = RepeatCount(format, i);
                // A run of any length writes the same era, as the range of DateTime starts at year
                // 1.
                out += "A.D.";
                break;
            case 'z':
                n = RepeatCount(format, i);
                AppendOffset(out, OffsetOf(value), n);
                break;
            case 'K':
                // An unspecified value writes nothing here, which is how it stays distinguishable
                // when the text is read back. n stays 1, so each K is handled by itself.
                if (value.Kind() == DateTimeKind::Utc)
                    out += 'Z';
                else if (value.Kind() == DateTimeKind::Local)
                    AppendOffset(out, OffsetOf(value), 3);
                break;
            case '\'':
            case '"': {
                // The literal ends at the same quote character that opened it, so a double quote
                // may stand inside single quotes and the other way round. A backslash has no
                // special meaning in between.
                const size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) BadFormat();
                out.append(format.substr(i + 1, end - i - 1));
                // Counts both quotes as well: for 'T' the closing quote is at i + 2 and n is 3.
                n = end - i + 1;
                break;
            }
            case '\\':
                if (i + 1 >= format.size()) BadFormat();
                out += format[i + 1];
                n = 2;
                break;
            case '%':
                // The percent sign writes nothing and the next character is handled on the next
                // pass. It makes a lone custom letter possible: "%d" has two characters, so
                // ToString does not take it for the standard format 'd'.
                if (i + 1 >= format.size() || format[i + 1] == '%') BadFormat();
                break;
            default:
                out += c;  // ':' and '/' are the invariant separators themselves
                break;
        }
        i += n;
    }
    return out;
}

// ---- Parsing ----

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// What the parsers collect before anything is checked as a date. -1 marks a part that the text did
// not give, which Assemble fills in or ignores; time parts default to zero, so a date alone means
// midnight.
struct Fields {
    int year = -1, month = -1, day = -1;
    int hour = 0, minute = 0, second = 0;
    // Rounding in Reader::Fraction can make this 10,000,000, a full second, so it is added as
    // ticks and never treated as a sub-second field.
    int64_t fraction = 0;  // ticks
    int ampm = -1;         // 0 AM, 1 PM
    int dayOfWeek = -1;
    enum class Zone { None, Utc, Offset } zone = Zone::None;
    // Local time minus UTC, signed; it has a meaning only when zone is Offset.
    int64_t offsetTicks = 0;
};

// A cursor over the text. It keeps a view, so the characters must outlive it. The position never
// passes the end, which the subtractions of pos_ from the size rely on. Most readers leave the
// position alone when they fail, but Zone may already have moved past a sign, so its callers give
// up on failure.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}
    bool AtEnd() const { return pos_ >= s_.size(); }
    char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
    size_t Pos() const { return pos_; }
    bool Take(char c) {
        // Peek answers '\0' at the end, so the AtEnd test keeps a request for a NUL character from
        // succeeding there and moving past the end.
        if (Peek() != c || AtEnd()) return false;
        ++pos_;
        return true;
    }
    // Between min and max digits (as many as there are, up to max).
    bool Digits(size_t minDigits, size_t maxDigits, int64_t& value, size_t* count = nullptr) {
        // Takes digits greedily up to the maximum: with a maximum of 2, "1234" yields 12 and
        // leaves "34". With too few digits both the position and the value stay untouched, which
        // Zone relies on for its optional minutes.
        size_t n = 0;
        int64_t v = 0;
        while (n < maxDigits && pos_ + n < s_.size() && IsDigit(s_[pos_ + n])) {
            v = v * 10 + (s_[pos_ + n] - '0');
            ++n;
        }
        if (n < minDigits) return false;
        pos_ += n;
        value = v;
        if (count) *count = n;
        return true;
    }
    bool Digits(size_t minDigits, size_t maxDigits, int& value) {
        int64_t v = 0;
        if (!Digits(minDigits, maxDigits, v)) return false;
        value = static_cast<int>(v);
        return true;
    }
    // One of the names, case-insensitive; answers its index.
    int Name(const char* const* names, int count) {
        // The longest matching name wins, so the result does not depend on the order of the table.
        // A name longer than the remaining text is skipped before any character is compared, which
        // keeps the indexing in bounds.
        int best = -1;
        size_t bestLength = 0;
        for (int k = 0; k < count; ++k) {
            const std::string_view name(names[k]);
            if (s_.size() - pos_ < name.size() || name.size() <= bestLength) continue;
            bool match = true;
            for (size_t j = 0; j < name.size() && match; ++j) match = Lower(s_[pos_ + j]) == Lower(name[j]);
            if (match) {
                best = k;
                bestLength = name.size();
            }
        }
        if (best >= 0) pos_ += bestLength;
        return best;
    }
    // Matches a prefix without regard to case and does not look at what follows. Extra letters
    // after the word are caught by the callers' later checks.
    bool Word(std::string_view word) {
        if (s_.size() - pos_ < word.size()) return false;
        for (size_t j = 0; j < word.size(); ++j)
            if (Lower(s_[pos_ + j]) != Lower(word[j])) return false;
        pos_ += word.size();
        return true;
    }
    // A fraction of a second: any number of digits, rounded to ticks.
    bool Fraction(size_t minDigits, size_t maxDigits, int64_t& ticks) {
        // The first seven digits form the ticks, the eighth decides the rounding and later ones
        // are read but ignored: "12345678" gives 1,234,568.
        size_t n = 0;
        int64_t v = 0;
        int roundDigit = -1;
        while (n < maxDigits && pos_ + n < s_.size() && IsDigit(s_[pos_ + n])) {
            const int digit = s_[pos_ + n] - '0';
            if (n < 7)
                v = v * 10 + digit;
            else if (n == 7)
                roundDigit = digit;
            ++n;
        }
        if (n < minDigits) return false;
        // Short fractions are scaled up to ticks, so "5" becomes 5,000,000. With a minimum of 0,
        // no digits at all give 0.
        for (size_t k = n; k < 7; ++k) v *= 10;
        if (roundDigit >= 5) ++v;  // may reach a whole second; added as ticks later
        pos_ += n;
        ticks = v;
        return true;
    }
    // "Z", or a sign, hours and optional minutes ("+hh:mm", "+hhmm", "+hh").
    bool Zone(Fields& f, bool requireColon) {
        if (Take('Z') || Take('z')) {
            f.zone = Fields::Zone::Utc;
            return true;
        }
        const char sign = Peek();
        if (sign != '+' && sign != '-') return false;
        ++pos_;
        int hours = 0, minutes = 0;
        // The strict form wants two hour digits and a colon; the loose form also takes "+5".
        if (!Digits(requireColon ? 2 : 1, 2, hours)) return false;
        if (Take(':')) {
            if (!Digits(2, 2, minutes)) return false;
        } else if (requireColon) {
            return false;
        } else {
            // The result is ignored on purpose: without two more digits, minutes stays 0. "+05"
            // and "+0530" both work, while "+053" leaves a "3" unread that the caller rejects.
            Digits(2, 2, minutes);  // optional "hhmm"
        }
        if (hours > 14 || minutes > 59) return false;
        const int64_t total = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
        f.zone = Fields::Zone::Offset;
        // "-05:30" gives -198,000,000,000 ticks.
        f.offsetTicks = sign == '-' ? -total : total;
        return true;
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

// Format and Range both end as a FormatException in the throwing methods; the distinction only
// selects the message in ThrowParse.
enum class Failure { None, Format, Range };

// Builds the value from the fields: checks the calendar, applies the zone.
Failure Assemble(Fields f, DateTime& result) {
    // The defaults must be filled in before the calendar check, which would reject -1. With no
    // date part at all the day is today, read once so that year, month and day belong together.
    if (f.year == -1 && f.month == -1 && f.day == -1) {
        const DateTime today = DateTime::Today();
        f.year = today.Year(), f.month = today.Month(), f.day = today.Day();
    } else if (f.month == -1 && f.day == -1) {
        f.month = 1, f.day = 1;
    } else {
        // A text with a month or day but no year, such as "March 05", falls in the current year. A
        // missing month or day becomes 1.
        if (f.year == -1) f.year = DateTime::Today().Year();
        if (f.month == -1) f.month = 1;
        if (f.day == -1) f.day = 1;
    }
    // Turns the 12-hour clock into 24 hours: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    // Without a marker the hour is kept as written, even if the pattern used 'h'.
    if (f.ampm >= 0) {
        if (f.hour > 12) return Failure::Format;
        if (f.ampm == 1 && f.hour < 12) f.hour += 12;
        if (f.ampm == 0 && f.hour == 12) f.hour = 0;
    }
    // Checked here because the DateTime constructor throws ArgumentOutOfRangeException, while the
    // parsers must answer with a Failure. The month test comes before DaysInMonth, so that call
    // sees a valid year and month.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > DateTime::DaysInMonth(f.year, f.month) || f.hour > 23 || f.minute > 59 || f.second > 59)
        return Failure::Format;
    const DateTime wall(f.year, f.month, f.day, f.hour, f.minute, f.second);
    // A weekday in the text must agree with the date: 1 January 2024 passes with "Mon" and fails
    // with any other day.
    if (f.dayOfWeek >= 0 && static_cast<int>(wall.DayOfWeek()) != f.dayOfWeek) return Failure::Format;
    // A rounded-up fraction may carry over to the next second.
    int64_t ticks = wall.Ticks() + f.fraction;
    // A text of 9999-12-31 23:59:59.99999999 rounds up to one tick past the maximum and ends here.
    if (ticks > DateTime::MaxTicks) return Failure::Range;
    switch (f.zone) {
        case Fields::Zone::None:
            result = DateTime(ticks, DateTimeKind::Unspecified);
            return Failure::None;
        case Fields::Zone::Utc:
            result = DateTime(ticks, DateTimeKind::Utc);
            return Failure::None;
        case Fields::Zone::Offset: {
            // The instant may lie just outside the range while its local time does not.
            const int64_t utc = ticks - f.offsetTicks;
            // The clamped value serves only to ask the clock for an offset, since the constructor
            // refuses ticks out of range; the sum below uses the true instant.
            // 0001-01-01T00:00:00+02:00 lies two hours before the range, yet on a clock at +02:00
            // its local time is exactly tick 0 and is accepted.
            const int64_t probe = utc < 0 ? 0 : (utc > DateTime::MaxTicks ? DateTime::MaxTicks : utc);
            const int64_t local =
                utc + WallClock::Current()->LocalOffsetAt(DateTime(probe, DateTimeKind::Utc)).Ticks();
            if (local < 0 || local > DateTime::MaxTicks) return Failure::Range;
            result = DateTime(local, DateTimeKind::Local);
            return Failure::None;
        }
    }
    return Failure::Format;
}

// The ISO 8601 forms and the invariant general form "M/d/yyyy[ h:mm[:ss[.f]][ AM|PM]]".
Failure ParseGeneral(std::string_view text, DateTime& result) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    Reader r(text.substr(b, e - b));
    Fields f;
    int64_t first = 0;
    size_t firstDigits = 0;
    // The length of the first number and the separator after it pick the form: four digits and '-'
    // mean year first, one or two digits and '/' mean month first. Anything else is refused.
    if (!r.Digits(1, 4, first, &firstDigits)) return Failure::Format;
    bool iso = false;
    if (firstDigits == 4 && r.Take('-')) {
        iso = true;
        f.year = static_cast<int>(first);
        if (!r.Digits(1, 2, f.month) || !r.Take('-') || !r.Digits(1, 2, f.day)) return Failure::Format;
    } else if (firstDigits <= 2 && r.Take('/')) {
        f.month = static_cast<int>(first);
        if (!r.Digits(1, 2, f.day) || !r.Take('/') || !r.Digits(4, 4, f.year)) return Failure::Format;
    } else {
        return Failure::Format;
    }
    bool timePart = false;
    // Only an upper-case T after a year-first date is accepted; the other form needs at least one
    // space. Once a separator is taken, a time must follow. Without one the zone is not looked
    // for, so "2024-01-05Z" is refused.
    if (iso && r.Take('T')) {
        timePart = true;
    } else if (r.Take(' ')) {
        while (r.Take(' ')) {
        }
        timePart = true;
    }
    if (timePart) {
        if (!r.Digits(1, 2, f.hour) || !r.Take(':') || !r.Digits(1, 2, f.minute)) return Failure::Format;
        if (r.Take(':')) {
            if (!r.Digits(1, 2, f.second)) return Failure::Format;
            // A point needs at least one digit after it. Digits beyond the 64th stay unread and
            // make the text fail.
            if (r.Take('.') && !r.Fraction(1, 64, f.fraction)) return Failure::Format;
        }
        if (!iso) {
            // Remembers where the time ended. Spaces are allowed only in front of AM or PM, so
            // "1/5/2024 3:04 +02:00" fails while "1/5/2024 3:04+02:00" is read.
            const size_t before = r.Pos();
            while (r.Take(' ')) {
            }
            if (r.Word("AM"))
                f.ampm = 0;
            else if (r.Word("PM"))
                f.ampm = 1;
            else if (r.Pos() != before && !r.AtEnd())
                return Failure::Format;
        }
        if (!r.AtEnd() && !r.Zone(f, false)) return Failure::Format;
    }
    if (!r.AtEnd()) return Failure::Format;
    return Assemble(f, result);
}

// Moves through pattern and text side by side, with n counting pattern characters as in
// FormatCustom. Unlike ParseGeneral it trims nothing, so spaces around the text must be in the
// pattern.
Failure ParseCustom(std::string_view text, std::string_view format, DateTime& result) {
    Reader r(text);
    Fields f;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        size_t n = RepeatCount(format, i);
        bool ok = true;
        switch (c) {
            case 'd':
                // "d" takes one or two digits, "dd" exactly two.
                if (n <= 2)
                    ok = r.Digits(n, 2, f.day);
                else
                    ok = (f.dayOfWeek = r.Name(n == 3 ? kDayAbbreviations : kDayNames, 7)) >= 0;
                break;
            case 'M':
                if (n <= 2) {
                    ok = r.Digits(n, 2, f.month);
                } else {
                    const int m = r.Name(n == 3 ? kMonthAbbreviations : kMonthNames, 12);
                    ok = m >= 0;
                    // A name that is not found makes this 0, but ok is then false and the fields
                    // are dropped before Assemble sees them.
                    f.month = m + 1;
                }
                break;
            case 'y': {
                int year = 0;
                if (n <= 2) {
                    ok = r.Digits(n, 2, year);
                    // Two-digit years: 00-49 are 2000s, 50-99 the 1900s.
                    if (ok) year += year < 50 ? 2000 : 1900;
                } else {
                    // Three or more letters require exactly as many digits as letters.
                    ok = r.Digits(n, n, year);
                }
                f.year = year;
                break;
            }
            case 'h':
            case 'H':
                // 'h' and 'H' fill the same field; only an AM or PM marker makes Assemble treat it
                // as a 12-hour value.
                ok = r.Digits(n >= 2 ? 2 : 1, 2, f.hour);
                break;
            case 'm':
                ok = r.Digits(n >= 2 ? 2 : 1, 2, f.minute);
                break;
            case 's':
                ok = r.Digits(n >= 2 ? 2 : 1, 2, f.second);
                break;
            case 'f':
            case 'F': {
                if (n > 7) return Failure::Format;
                // 'f' requires all n digits, 'F' takes from none up to n. As n is at most 7, no
                // rounding happens here.
                ok = r.Fraction(c == 'f' ? n : 0, n, f.fraction);
                break;
            }
            case 't':
                if (n == 1) {
                    if (r.Word("A"))
                        f.ampm = 0;
                    else if (r.Word("P"))
                        f.ampm = 1;
                    else
                        ok = false;
                } else {
                    if (r.Word("AM"))
                        f.ampm = 0;
                    else if (r.Word("PM"))
                        f.ampm = 1;
                    else
                        ok = false;
                }
                break;
            case 'g':
                ok = r.Word("A.D.") || r.Word("AD");
                break;
            case 'z':
                // Zone would also accept a "Z", so it is ruled out first: 'z' stands for a numeric
                // offset only.
                ok = r.Peek() != 'Z' && r.Peek() != 'z' && r.Zone(f, n >= 3);
                break;
            case 'K':
                n = 1;
                // A text without a zone is fine here and gives an unspecified value, which lets
                // the "o" pattern read back what it wrote for every kind.
                if (!r.AtEnd() && (r.Peek() == 'Z' || r.Peek() == '+' || r.Peek() == '-'))
                    ok = r.Zone(f, true);
                break;
            case '\'':
            case '"': {
                const size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) return Failure::Format;
                // Literals must match exactly, including case.
                for (size_t k = i + 1; k < end && ok; ++k) ok = r.Take(format[k]);
                n = end - i + 1;
                break;
            }
            case '\\':
                if (i + 1 >= format.size()) return Failure::Format;
                ok = r.Take(format[i + 1]);
                n = 2;
                break;
            case '%':
                n = 1;
                break;
            case '.':
                n = 1;
                // A point before an optional fraction is optional too.
                if (i + 1 < format.size() && format[i + 1] == 'F' && r.Peek() != '.') {
                    // Steps over the point and the whole F run together, and continue skips the
                    // usual advance. "ss.FFF" thus reads both "05" and "05.12"; in the first case
                    // the fraction stays 0.
                    i += 1 + RepeatCount(format, i + 1);
                    continue;
                }
                ok = r.Take('.');
                break;
            default:
                n = 1;
                ok = r.Take(c);
                break;
        }
        if (!ok) return Failure::Format;
        i += n;
    }
    if (!r.AtEnd()) return Failure::Format;
    return Assemble(f, result);
}

// Reports an unusable format as a Failure and does not throw, which TryParseExact depends on. A
// single character is taken as a standard format, so a lone custom letter needs the '%' prefix.
Failure ParseWithFormat(std::string_view text, std::string_view format, DateTime& result) {
    if (format.empty()) return Failure::Format;
    if (format.size() == 1) {
        const char* pattern = StandardPattern(format[0]);
        if (!pattern) return Failure::Format;
        if (format[0] == 'U') return Failure::Format;
        return ParseCustom(text, pattern, result);
    }
    return ParseCustom(text, format, result);
}

[[noreturn]] void ThrowParse(std::string_view text, Failure failure) {
    if (failure == Failure::Range)
        throw FormatException("The DateTime represented by the string '" + std::string(text) +
                              "' is out of range.");
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

}  // namespace

std::string DateTime::ToString() const {
    return FormatCustom(*this, "MM/dd/yyyy HH:mm:ss");
}

std::string DateTime::ToString(std::string_view format) const {
    // An empty format means the general form here, whereas ParseExact rejects it.
    if (format.empty()) return ToString();
    if (format.size() == 1) {
        const char* pattern = StandardPattern(format[0]);
        if (!pattern) BadFormat();
        if (format[0] == 'U') return FormatCustom(ToUniversalTime(), pattern);
        return FormatCustom(*this, pattern);
    }
    return FormatCustom(*this, format);
}

DateTime DateTime::Parse(std::string_view text) {
    DateTime result;
    const Failure failure = ParseGeneral(text, result);
    if (failure != Failure::None) ThrowParse(text, failure);
    return result;
}

bool DateTime::TryParse(std::string_view text, DateTime& result) {
    DateTime parsed;
    // The caller's result is assigned only after success, so it keeps its old value when the text
    // is bad.
    if (ParseGeneral(text, parsed) != Failure::None) return false;
    result = parsed;
    return true;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format) {
    if (format.empty()) throw FormatException("Format specifier was invalid.");
    // Tests the format ahead of the text so that the message can name the format. ParseWithFormat
    // refuses the same letters, so the two checks must be changed together.
    if (format.size() == 1 && (!StandardPattern(format[0]) || format[0] == 'U'))
        throw FormatException("Format specifier '" + std::string(format) + "' is not supported for parsing.");
    DateTime result;
    const Failure failure = ParseWithFormat(text, format, result);
    if (failure != Failure::None) ThrowParse(text, failure);
    return result;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& result) {
    DateTime parsed;
    if (ParseWithFormat(text, format, parsed) != Failure::None) return false;
    result = parsed;
    return true;
}

}  // namespace Engine
