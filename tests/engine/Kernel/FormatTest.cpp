/*
 * Checks composite formatting, where numbered items in braces are replaced by arguments, with an
 * optional width and format. Format splits the text into items and passes each item's format on to
 * the argument's own conversion, so numbers, dates, GUIDs, enums and types with a ToString member
 * are all reached through one call. Mistakes in the outer text and in an inner format both surface
 * as FormatException. These tests use no fixture, so the one that needs a fixed clock installs and
 * removes it itself.
 */
#include "engine/Kernel/Format.h"

#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <functional>

#include "engine/Kernel/WallClock.h"

namespace Engine {
namespace {

enum class BannerPosition { Top, Bottom };
// Makes the enumerator names available at run time, so Bottom can be written as a word. Plain has
// no such description and is written as its number.
BOOST_DESCRIBE_ENUM(BannerPosition, Top, Bottom)

enum class Plain : uint8_t { A = 1, B = 200 };

// Covers types whose ToString takes no format.
struct Point {
    int x, y;
    std::string ToString() const { return Engine::Format("({0}, {1})", x, y); }
};

// Covers types whose ToString wants the item's format, so the text after the colon has to reach
// it.
struct Money {
    double amount;
    std::string ToString(std::string_view format) const {
        // The namespace has to be spelled out: inside the class, the member ToString hides the
        // free function of the same name.
        return Engine::ToString(amount, format) + " coins";
    }
};

TEST(FormatTest, CompositeItems) {
    // The texts are built while the table is initialised, so an exception here would end the test
    // before any row is named. A positive width pads on the left and a negative one on the right,
    // and longer text is not cut. Width counts characters: the accented sample is three characters
    // in five bytes, so a width of 4 adds one blank. In the last row the doubled brace inside the
    // format stands for one brace, which the quotes make literal.
    const struct {
        const char* name;
        std::string actual;
        const char* expected;
    } cases[] = {
        {"in order", Format("{0}/{1}", 3, 10), "3/10"},
        {"any order and repeated", Format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {"right aligned", Format("[{0,5}]", 42), "[   42]"},
        {"left aligned", Format("[{0,-5}]", 42), "[42   ]"},
        {"alignment narrower than the text", Format("[{0,2}]", "wide"), "[wide]"},
        {"alignment with format", Format("[{0,8:F2}]", 3.14159), "[    3.14]"},
        {"alignment counts characters, not bytes", Format("[{0,4}]", "\xC3\xA9t\xC3\xA9"),
         "[ \xC3\xA9t\xC3\xA9]"},
        {"escaped braces", Format("{{{0}}}", 7), "{7}"},
        {"escaped braces alone", Format("{{}}"), "{}"},
        {"no items", Format("plain text"), "plain text"},
        {"unused arguments", Format("{1}", 1, 2, 3), "2"},
        {"blanks after the index", Format("{0 ,3}", 1), "  1"},
        {"brace inside a format", Format("{0:0'}}'}", 5), "5}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FormatTest, MistakesInTheFormatAreFormatErrors) {
    // Calls are deferred so that each one throws inside EXPECT_THROW. The last two rows have sound
    // braces but a format the argument refuses, such as D2 on a floating-point number.
    const struct {
        const char* name;
        std::function<std::string()> format;
    } cases[] = {
        {"unclosed brace", [] { return Format("value {0", 1); }},
        {"unclosed after a format", [] { return Format("value {0:00", 1); }},
        {"lone closing brace", [] { return Format("a } b", 1); }},
        {"index past the arguments", [] { return Format("{0} {1}", 1); }},
        {"index with no arguments", [] { return Format("{0}"); }},
        {"no index", [] { return Format("{}", 1); }},
        {"negative index", [] { return Format("{-1}", 1); }},
        {"alignment without a number", [] { return Format("{0,}", 1); }},
        {"junk in the item", [] { return Format("{0x}", 1); }},
        {"bad number format inside", [] { return Format("{0:D2}", 1.5); }},
        {"bad date format inside", [] { return Format("{0:Q}", DateTime(2024, 1, 1)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.format(), FormatException);
    }
    try {
        // Two arguments allow indexes 0 and 1, and the message has to name both the item and the
        // argument count.
        Format("{2}", 1, 2);
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("{2} with 2 argument(s)"), std::string::npos) << e.what();
    }
    try {
        // Positions count from zero, so the opening brace after "ab " is at 3. The message points
        // at that brace and not at the end of the text.
        Format("ab {0", 1);
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("never closed at position 3"), std::string::npos) << e.what();
    }
}

// The formats the game's texts use, with the values they are given.
TEST(FormatTest, GameTexts) {
    const DateTime install(2024, 6, 5, 9, 7, 3);
    // One frame at 60 per second: 16.67 ms is shown as 16.7, and the inverse is shown as 60 with
    // no decimal point.
    const float deltaTime = 1.0f / 60.0f;
    const float lowestRank = 68365.0f;
    // Places a rank on a scale that ends at one and a half times the lowest rank, 102,547.5. The
    // lowest rank itself gives 34,182.5 / 102,547.5, or 33.33%, so it still shows a score above
    // zero.
    auto betterThan = [&](float rank) { return (1.5f * lowestRank - rank) / (1.5f * lowestRank) * 100.0f; };
    // X2 keeps two digits for small channels, 10 becoming 0A, which a colour tag needs to stay six
    // digits long. Hours are plain numbers here and do not wrap at 24. N0 rounds to a whole number
    // and groups by thousands: 1234.5 becomes 1,235.
    const struct {
        const char* name;
        std::string actual;
        const char* expected;
    } cases[] = {
        {"colour tag", Format("<color=#{0:X2}{1:X2}{2:X2}>{3}</color>", 255, 128, 0, "hi"),
         "<color=#FF8000>hi</color>"},
        {"colour tag of small channels", Format("<color=#{0:X2}{1:X2}{2:X2}>{3}</color>", 0, 10, 1, ""),
         "<color=#000A01></color>"},
        {"frame rate overlay", Format("{0:0.0} ms ({1:0.} fps)", deltaTime * 1000.0f, 1.0f / deltaTime),
         "16.7 ms (60 fps)"},
        {"countdown", Format("{0:00}:{1:00}:{2:00}", 1, 2, 3), "01:02:03"},
        {"countdown with units", Format("{0:00}h:{1:00}m:{2:00}s", 26, 0, 9), "26h:00m:09s"},
        {"countdown with delimiters", Format("{0:00}{1}{2:00}{3}{4:00}", 5, ":", 7, ":", 9), "05:07:09"},
        {"days countdown", Format("{0}{1:00}d:{2:00}h:{3:00}m:{4:00}s", "Ends in ", 1, 2, 3, 4),
         "Ends in 01d:02h:03m:04s"},
        {"coins gained", Format("+{0:N0}", 1234567), "+1,234,567"},
        {"coins gained from a float", Format("+{0:N0}", 1234.5f), "+1,235"},
        {"unlock progress", Format("{0:N0}%", 0.456f * 100.0f), "46%"},
        {"better than, lowest rank", Format("{0:F2}%", betterThan(68365.0f)), "33.33%"},
        {"better than, highest rank", Format("{0:F2}%", betterThan(156.0f)), "99.85%"},
        {"date", Format("{0:dd/MM/yyyy}", install), "05/06/2024"},
        {"install date", install.ToString("yyyyMMdd"), "20240605"},
        {"level", Format("Level {0}", 12), "Level 12"},
        {"singular and plural", Format("{0} day", 1) + ", " + Format("{0} days", 3), "1 day, 3 days"},
        {"endpoint", Format("/api/v1/projects/duskhollow-development/blueprints/{0}/info", "v1.2"),
         "/api/v1/projects/duskhollow-development/blueprints/v1.2/info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FormatTest, ValueTexts) {
    const Guid id = Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    const std::string text = "str";
    const std::string_view view = "view";
    // A null C string is written as empty text, like the empty optional below.
    const char* none = nullptr;
    const std::optional<int> missing;
    // A described enum is written by name, or as its number when the value has no name. X pads to
    // the width of the underlying type: eight digits for the int behind BannerPosition, two for
    // the byte behind Plain, four for a short. Plain::B must come out as 200 and not as a
    // character, although its type is a byte. Money's 2.25 with F1 rounds its half up to 2.3.
    const struct {
        const char* name;
        std::string actual;
        const char* expected;
    } cases[] = {
        {"true", ToString(true), "True"},
        {"false in a format", Format("{0}", false), "False"},
        {"bool ignores a format", Format("{0:X2}", true), "True"},
        {"char", Format("{0}{1}", 'a', 'b'), "ab"},
        {"std::string", Format("{0}", text), "str"},
        {"string_view", Format("{0}", view), "view"},
        {"null text", Format("[{0}]", none), "[]"},
        {"guid", Format("{0}", id), "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"guid N", Format("{0:N}", id), "0f8fad5bd9cb469fa16570867728950e"},
        {"date default", Format("{0}", DateTime(2024, 6, 5, 9, 7, 3)), "06/05/2024 09:07:03"},
        {"date round trip", Format("{0:o}", DateTime(2024, 6, 5, 9, 7, 3, DateTimeKind::Utc)),
         "2024-06-05T09:07:03.0000000Z"},
        {"time span", Format("{0}", TimeSpan(1, 2, 3)), "01:02:03"},
        {"time span custom", Format("{0:mm\\:ss}", TimeSpan(1, 2, 3)), "02:03"},
        {"described enum", Format("{0}", BannerPosition::Bottom), "Bottom"},
        {"described enum D", Format("{0:D}", BannerPosition::Bottom), "1"},
        {"enum X over its width", Format("{0:X}", BannerPosition::Bottom), "00000001"},
        {"plain enum is its number", Format("{0}", Plain::B), "200"},
        {"plain enum X", ToString(Plain::B, "x"), "c8"},
        {"enum value without a name", ToString(static_cast<BannerPosition>(7)), "7"},
        {"member ToString", Format("{0}", Point{1, -2}), "(1, -2)"},
        {"member ToString with a format", Format("{0:F1}", Money{2.25}), "2.3 coins"},
        {"optional with a value", Format("{0:00}", std::optional<int>(5)), "05"},
        {"empty optional", Format("[{0}]", missing), "[]"},
        {"unsigned long long", Format("{0}", 18446744073709551615ull), "18446744073709551615"},
        {"short X", ToString(static_cast<short>(-1), "X"), "FFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    // N is valid for numbers and GUIDs but not for enums, even though an enum can be written as a
    // number.
    EXPECT_THROW(ToString(BannerPosition::Top, "N"), FormatException);
}

TEST(FormatTest, LocalDateTextsUseTheWallClocksOffset) {
    // 11:30 UTC with a seven-hour offset should read 18:30 in the text below.
    WallClock::Set(std::make_shared<ManualWallClock>(DateTime(2024, 6, 20, 11, 30, 50, DateTimeKind::Utc),
                                                     TimeSpan(7, 0, 0)));
    EXPECT_EQ(Format("{0:HH:mm zzz}", DateTime::Now()), "18:30 +07:00");
    // Without a fixture the clock has to be removed by hand, or later tests in the same process
    // would keep this fixed time. A failed EXPECT_EQ does not leave the function, so a mismatch
    // above still gets here.
    WallClock::Set(nullptr);
}

}  // namespace
}  // namespace Engine
