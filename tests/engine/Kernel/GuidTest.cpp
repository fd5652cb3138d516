/*
 * Checks that a Guid keeps its value through text, bytes, hashing and JSON, and that new ones come
 * from a replaceable source. Parsing accepts several layouts in either case, while writing gives
 * lower-case digits in the layout asked for. NewGuid draws from a process-wide source, so the
 * fixture puts the default back after each test.
 */
#include "engine/Kernel/Guid.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/Kernel/Errors.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

// The dashed lower-case form, which is also what ToString gives without a format, so it serves as
// both input and expected output.
constexpr const char* kText = "0f8fad5b-d9cb-469f-a165-70867728950e";

class GuidTest : public Testing::RuntimeFixture {
protected:
    // Keeps a seeded source from making later tests' GUIDs predictable.
    ~GuidTest() override { Guid::SetSource(nullptr); }
};

TEST_F(GuidTest, ParsesEveryStandardFormInAnyCase) {
    const Guid expected = Guid::Parse(kText);
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"D lower", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"D upper", "0F8FAD5B-D9CB-469F-A165-70867728950E"},
        {"N", "0f8fad5bd9cb469fa16570867728950e"},
        {"B", "{0f8fad5b-d9cb-469f-a165-70867728950e}"},
        {"P", "(0F8FAD5B-D9CB-469F-A165-70867728950E)"},
        {"blanks around", "  0f8fad5b-d9cb-469f-a165-70867728950e\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Guid::Parse(c.text), expected);
        Guid parsed;
        EXPECT_TRUE(Guid::TryParse(c.text, parsed));
        EXPECT_EQ(parsed, expected);
    }
    // Bytes follow the order of the text: the leading pair 0f is byte 0 and the closing pair 0e is
    // byte 15. A layout with a little-endian first group would start with 5b.
    EXPECT_EQ(expected.ToBytes()[0], 0x0F);
    EXPECT_EQ(expected.ToBytes()[15], 0x0E);
}

TEST_F(GuidTest, RejectsMalformedTexts) {
    // Brackets are accepted only as a matching pair around the dashed form, and dashes only in
    // their standard places. The sign row guards against number parsing that would take a leading
    // plus.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"31 digits", "0f8fad5bd9cb469fa16570867728950"},
        {"33 digits", "0f8fad5bd9cb469fa16570867728950e0"},
        {"not hexadecimal", "0f8fad5b-d9cb-469f-a165-70867728950g"},
        {"dash misplaced", "0f8fad5bd-9cb-469f-a165-70867728950e"},
        {"mismatched brackets", "{0f8fad5b-d9cb-469f-a165-70867728950e)"},
        {"brackets around N", "{0f8fad5bd9cb469fa16570867728950e}"},
        {"sign inside", "+f8fad5b-d9cb-469f-a165-70867728950e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Guid::Parse(c.text), FormatException);
        // Filled with a real value first, so a failed TryParse that cleared its output would be
        // noticed.
        Guid untouched = Guid::Parse(kText);
        EXPECT_FALSE(Guid::TryParse(c.text, untouched));
        EXPECT_EQ(untouched, Guid::Parse(kText));
    }
}

TEST_F(GuidTest, WritesEveryStandardForm) {
    const Guid g = Guid::Parse(kText);
    EXPECT_EQ(g.ToString(), kText);
    // An empty format means D, and the format letter may be in either case.
    EXPECT_EQ(g.ToString(""), kText);
    EXPECT_EQ(g.ToString("D"), kText);
    EXPECT_EQ(g.ToString("d"), kText);
    EXPECT_EQ(g.ToString("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(g.ToString("B"), "{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(g.ToString("p"), "(0f8fad5b-d9cb-469f-a165-70867728950e)");
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid::Empty().IsEmpty());
    EXPECT_FALSE(g.IsEmpty());
    // A format is exactly one known letter, so a doubled D is refused too.
    for (const char* bad : {"X", "DD", "Q"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(g.ToString(bad), FormatException);
    }
}

TEST_F(GuidTest, OrdersByTheDigitsOfItsTextAndHashesByValue) {
    // The low value has ff in its last byte and the high one has 1 in its first group. Comparing
    // from the wrong end would reverse them.
    const Guid low = Guid::Parse("00000000-0000-0000-0000-0000000000ff");
    const Guid high = Guid::Parse("00000001-0000-0000-0000-000000000000");
    EXPECT_LT(low, high);
    EXPECT_LT(Guid::Empty(), low);
    EXPECT_EQ(Guid::Parse(kText), Guid::Parse("0F8FAD5BD9CB469FA16570867728950E"));
    std::unordered_set<Guid> set{low, high, Guid::Parse(kText)};
    // The key is parsed afresh, so finding it requires equal values to have equal hashes.
    EXPECT_EQ(set.count(Guid::Parse("00000001-0000-0000-0000-000000000000")), 1u);
    EXPECT_EQ(set.size(), 3u);
}

TEST_F(GuidTest, NewGuidIsRandomVersion4AndItsSourceCanBeReplaced) {
    const Guid a = Guid::NewGuid();
    const Guid b = Guid::NewGuid();
    EXPECT_NE(a, b);
    // In the dashed text, index 14 follows eight digits, a dash, four digits and a dash. Index 19
    // is five places on and holds the variant, whose top bits 10 leave only 8, 9, a or b.
    EXPECT_EQ(a.ToString()[14], '4');                                          // version digit
    EXPECT_NE(std::string("89ab").find(a.ToString()[19]), std::string::npos);  // RFC 4122 variant

    Guid::SetSource(std::make_shared<SeededGuidSource>(7));
    const Guid first = Guid::NewGuid();
    const Guid second = Guid::NewGuid();
    // A new source with the same seed starts the sequence again, so both GUIDs repeat in order.
    Guid::SetSource(std::make_shared<SeededGuidSource>(7));
    EXPECT_EQ(Guid::NewGuid(), first);
    EXPECT_EQ(Guid::NewGuid(), second);
    EXPECT_EQ(first.ToString()[14], '4');

    Guid::SetSource(nullptr);
    // A separate generator with seed 7 gives the value NewGuid would return if the seeded source
    // were still in place.
    SeededGuidSource sameSeed(7);
    EXPECT_NE(Guid::NewGuid(), sameSeed.Next());
}

TEST_F(GuidTest, JsonIsTheDText) {
    const Guid g = Guid::Parse(kText);
    const nlohmann::json j = g;
    EXPECT_EQ(j, kText);
    EXPECT_EQ(j.get<Guid>(), g);
    // Reading accepts the undashed upper-case form as well, although writing gives the dashed one.
    EXPECT_EQ(nlohmann::json("0F8FAD5BD9CB469FA16570867728950E").get<Guid>(), g);
    EXPECT_THROW(nlohmann::json("nope").get<Guid>(), FormatException);
    // A JSON number is refused by the library's type check before any GUID parsing, hence the
    // different exception.
    EXPECT_THROW(nlohmann::json(5).get<Guid>(), nlohmann::json::type_error);
}

}  // namespace
}  // namespace Engine
