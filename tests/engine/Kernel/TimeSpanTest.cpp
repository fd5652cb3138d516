/*
 * Pins down TimeSpan as a count of 100-nanosecond ticks, from construction and component splitting
 * to arithmetic, text and JSON. Table-driven tests loop over named cases, and SCOPED_TRACE puts
 * the case name into any failure message. The constant text form links the parts: ToString writes
 * it, Parse must read it back to the same value, and JSON carries it. Exception types matter,
 * since overflow, malformed text and bad arguments are expected separately.
 */
#include "engine/Kernel/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Kernel/Errors.h"

namespace Engine {
namespace {

TEST(TimeSpanTest, ComponentsAndTotals) {
    // The argument count decides the meaning: five are days to milliseconds, four are days to
    // seconds, three are hours to seconds, and one is raw ticks.
    const TimeSpan t(1, 2, 3, 4, 5);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Minutes(), 3);
    EXPECT_EQ(t.Seconds(), 4);
    EXPECT_EQ(t.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(1.5).TotalMinutes(), 90.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromDays(2).TotalHours(), 48.0);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 0, 90).TotalSeconds(), 90.0);

    // Components of a negative duration carry its sign.
    const TimeSpan negative = TimeSpan::FromMinutes(-90.5);
    // -90.5 minutes splits into -1 hour, -30 minutes and -30 seconds, so the parts still add up to
    // the whole.
    EXPECT_EQ(negative.Hours(), -1);
    EXPECT_EQ(negative.Minutes(), -30);
    EXPECT_EQ(negative.Seconds(), -30);
    // Out-of-range components spill over.
    EXPECT_EQ(TimeSpan(0, 90, 0), TimeSpan(1, 30, 0));
}

// The factories that take a double round to whole milliseconds before converting to ticks: 1.4 ms
// gives 10,000 ticks, and 59.9996 s (59,999.6 ms) becomes a full minute. FromTicks keeps finer
// values.
TEST(TimeSpanTest, FromTakesTheNearestMillisecond) {
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 20'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-1.5).Ticks(), -20'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.4).Ticks(), 10'000);
    EXPECT_EQ(TimeSpan::FromSeconds(0.0004), TimeSpan::Zero);
    EXPECT_EQ(TimeSpan::FromSeconds(59.9996).ToString(), "00:01:00");
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), TimeSpan::TicksPerDay);
    EXPECT_EQ(TimeSpan::FromTicks(7).Ticks(), 7);
}

TEST(TimeSpanTest, ArithmeticAndOrder) {
    const TimeSpan a = TimeSpan::FromSeconds(90);
    const TimeSpan b = TimeSpan::FromSeconds(30);
    EXPECT_EQ(a + b, TimeSpan(0, 2, 0));
    EXPECT_EQ(b - a, TimeSpan(0, -1, 0));
    EXPECT_EQ(-a, TimeSpan::FromSeconds(-90));
    EXPECT_EQ((b - a).Duration(), TimeSpan(0, 1, 0));
    EXPECT_EQ(a * 2.0, TimeSpan(0, 3, 0));
    EXPECT_EQ(a / 3.0, b);
    EXPECT_DOUBLE_EQ(a / b, 3.0);
    EXPECT_LT(b, a);
    EXPECT_EQ(TimeSpan::Compare(a, b), 1);
    EXPECT_EQ(TimeSpan::Compare(b, b), 0);
}

// The range is one tick longer below zero: MinValue ends in 5808 and MaxValue in 5807. Negating
// MinValue or taking its Duration therefore has no representable result and must throw.
TEST(TimeSpanTest, LeavingTheRangeThrows) {
    const struct {
        const char* name;
        std::function<void()> act;
    } overflows[] = {
        {"FromDays past the range", [] { TimeSpan::FromDays(1e8); }},
        {"FromSeconds far below", [] { TimeSpan::FromSeconds(-1e20); }},
        {"FromMilliseconds infinite",
         [] { TimeSpan::FromMilliseconds(std::numeric_limits<double>::infinity()); }},
        {"max plus a tick", [] { (void)(TimeSpan::MaxValue + TimeSpan(1)); }},
        {"min minus a tick", [] { (void)(TimeSpan::MinValue - TimeSpan(1)); }},
        {"negating min", [] { (void)(-TimeSpan::MinValue); }},
        {"duration of min", [] { (void)TimeSpan::MinValue.Duration(); }},
        {"multiplying past the range", [] { (void)(TimeSpan::FromDays(1) * 1e30); }},
        {"dividing by zero", [] { (void)(TimeSpan::FromDays(1) / 0.0); }},
    };
    for (const auto& c : overflows) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.act(), OverflowException);
    }
    // NaN is a bad argument, whereas infinity in the table above counts as overflow.
    EXPECT_THROW(TimeSpan::FromHours(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan(std::numeric_limits<int>::max(), 0, 0, 0), ArgumentOutOfRangeException);
    // MaxValue is this many days plus 02:48:05.4775807, so it is the largest whole number of days
    // that fits.
    EXPECT_NO_THROW(TimeSpan::FromDays(10'675'199));
}

TEST(TimeSpanTest, ConstantFormText) {
    const struct {
        const char* name;
        TimeSpan value;
        // Both the expected output and the Parse input. The min row has a magnitude one tick above
        // MaxValue, so Parse cannot build it as a positive TimeSpan and negate it afterwards.
        const char* text;
    } cases[] = {
        {"zero", TimeSpan::Zero, "00:00:00"},
        {"fraction", TimeSpan::FromMilliseconds(1500), "00:00:01.5000000"},
        {"single tick", TimeSpan(1), "00:00:00.0000001"},
        {"days", TimeSpan(1, 2, 3, 4), "1.02:03:04"},
        {"negative", TimeSpan::FromSeconds(-90), "-00:01:30"},
        {"max", TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
        {"min", TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.ToString(), c.text);
        EXPECT_EQ(c.value.ToString("c"), c.text);
        EXPECT_EQ(TimeSpan::Parse(c.text), c.value);
    }
}

TEST(TimeSpanTest, OtherFormats) {
    const TimeSpan t = TimeSpan(1, 2, 3, 4, 560);
    const struct {
        const char* name;
        TimeSpan value;
        // Literals need a backslash (doubled for C++) or single quotes. F drops trailing zeros but
        // not the literal before it, so a whole second under ss\.F leaves "05." with its dot.
        const char* format;
        const char* text;
    } cases[] = {
        {"hh:mm:ss", t, "hh\\:mm\\:ss", "02:03:04"},
        {"mm:ss", t, "mm\\:ss", "03:04"},
        {"days", t, "d", "1"},
        {"two-digit days", t, "dd", "01"},
        {"percent marks a lone specifier", t, "%h", "2"},
        {"hh", t, "hh", "02"},
        {"ff truncates", t, "ff", "56"},
        {"FFF trims zeros", t, "FFF", "56"},
        {"F of a whole second is nothing", TimeSpan(0, 0, 5), "ss\\.F", "05."},
        {"day and time", t, "d\\.hh\\:mm", "1.02:03"},
        {"quoted literal", t, "hh'h 'mm'm'", "02h 03m"},
        {"no sign in custom formats", -t, "hh\\:mm", "02:03"},
        {"g", TimeSpan(1, 2, 3, 4, 500), "g", "1:2:03:04.5"},
        {"g without days", TimeSpan(0, 2, 3, 4), "g", "2:03:04"},
        {"G", t, "G", "1:02:03:04.5600000"},
        {"negative G", -t, "G", "-1:02:03:04.5600000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.ToString(c.format), c.text);
    }
    // In order: unescaped colon, too many h, unknown specifier, eight f where ticks give seven
    // digits, unclosed quote, trailing backslash, and a percent sign without a specifier.
    for (const char* bad : {"hh:mm", "hhh", "x", "ffffffff", "'open", "hh\\", "%%"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(t.ToString(bad), FormatException);
    }
}

TEST(TimeSpanTest, Parse) {
    const struct {
        const char* name;
        const char* text;
        TimeSpan value;
    } cases[] = {
        {"h:m:s", "00:01:30", TimeSpan(0, 1, 30)},
        {"d.h:m:s.f", "1.02:03:04.5", TimeSpan(1, 2, 3, 4, 500)},
        {"negative", "-00:00:01", TimeSpan(0, 0, -1)},
        {"days alone", "5", TimeSpan(5, 0, 0, 0)},
        {"h:m", "1:2", TimeSpan(1, 2, 0)},
        {"d.h:m", "3.4:05", TimeSpan(3, 4, 5, 0)},
        {"d:h:m:s", "1:02:03:04", TimeSpan(1, 2, 3, 4)},
        {"blanks", "  01:02:03 ", TimeSpan(1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeSpan::Parse(c.text), c.value);
        TimeSpan parsed;
        EXPECT_TRUE(TimeSpan::TryParse(c.text, parsed));
        EXPECT_EQ(parsed, c.value);
    }
    for (const char* bad : {"", "abc", "1:", "1::2", ":1", "1:2:3:4:5", "1.2", "- 1", "01:02:03 x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TimeSpan::Parse(bad), FormatException);
        // A marker value: a failed TryParse must leave its output argument alone, so the 42 ticks
        // have to survive.
        TimeSpan untouched(42);
        EXPECT_FALSE(TimeSpan::TryParse(bad, untouched));
        EXPECT_EQ(untouched.Ticks(), 42);
    }
    // Well-formed text with a part beyond its limit is overflow, not a format error. The
    // constructor lets 90 minutes spill into hours, but Parse stops at 23 hours, 59 minutes, 59
    // seconds and seven fraction digits.
    for (const char* outOfRange :
         {"24:00:00", "00:60:00", "00:00:60", "10675200", "01:02:03.12345678", "10675199.02:48:05.4775808"}) {
        SCOPED_TRACE(outOfRange);
        EXPECT_THROW(TimeSpan::Parse(outOfRange), OverflowException);
    }
}

TEST(TimeSpanTest, JsonIsTheConstantText) {
    const nlohmann::json j = TimeSpan(1, 2, 3);
    EXPECT_EQ(j, "01:02:03");
    EXPECT_EQ(j.get<TimeSpan>(), TimeSpan(1, 2, 3));
    EXPECT_EQ(nlohmann::json(TimeSpan::MinValue).get<TimeSpan>(), TimeSpan::MinValue);
    // Reading goes through the text parser, so a bad string surfaces as FormatException and not as
    // a JSON library error.
    EXPECT_THROW(nlohmann::json("soon").get<TimeSpan>(), FormatException);
}

}  // namespace
}  // namespace Engine
