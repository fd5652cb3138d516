/*
 * Checks random picking, insertion and searching on lists. The random tests share a fixture that
 * replaces the sources of randomness: scripted integers are handed out in order with the requested
 * ranges recorded, and scripted guids decide the order of a shuffle. A script has to be set before
 * the draw that consumes it, and lazy picks draw when they are drained, not when they are made.
 * Where the default guids are in use, the tests compare contents without regard to order.
 */
#include "framework/Utilities/Extension/ListExtension.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/framework/Utilities/Extension/Probe.h"
#include "tests/framework/Utilities/Extension/RandomScript.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

namespace LX = ListExtension;
using Testing::Drain;
using ::testing::ElementsAre;
using Testing::Probe;
using Testing::ProbeError;
using Testing::ProbeLog;
using ::testing::UnorderedElementsAre;

using Strings = std::vector<std::string>;
using ListRandomTest = Testing::RandomFixture;

TEST_F(ListRandomTest, GetListRandomTakesDistinctPositionsInTheOrderDrawn) {
    random->ints = {2, 2, 0, 2, 1};
    // The draws run 2, 2, 0, 2, 1. The first 2 takes 30, the second is refused, 0 takes 10, the
    // third 2 is refused and 1 takes 20: five draws for three items.
    EXPECT_THAT(LX::GetListRandom(std::vector<int>{10, 20, 30}, 3), ElementsAre(30, 10, 20));
    EXPECT_EQ(random->intRanges.size(), 5u) << "a position already taken is drawn again";
    EXPECT_EQ(random->intRanges.front(), (std::pair<int, int>{0, 3}));
    EXPECT_TRUE(LX::GetListRandom(std::vector<int>{10}, 0).empty());
    // A count of zero or less gives an empty result even for an empty list, so it must not be
    // refused as too many items.
    EXPECT_TRUE(LX::GetListRandom(std::vector<int>{}, -1).empty());
}

// More items than the list holds could never be drawn and used to redraw for ever.
TEST_F(ListRandomTest, GetListRandomRefusesMoreItemsThanTheListHolds) {
    EXPECT_THROW(LX::GetListRandom(std::vector<int>{10, 20}, 3), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(LX::GetListRandom(std::vector<int>{}, 1), Engine::ArgumentOutOfRangeException);
    EXPECT_TRUE(random->intRanges.empty()) << "nothing drawn";
}

TEST_F(ListRandomTest, IntegersAndElementsFromTheSharedSource) {
    random->ints = {4, 4, 4};
    // The second argument is the count and the last two are the bounds, so three draws are made,
    // each asking for the range 4 to 5.
    EXPECT_THAT(LX::GetRandomListInt(0, 3, 4, 5), ElementsAre(4, 4, 4));
    EXPECT_THAT(random->intRanges,
                ElementsAre(std::pair<int, int>{4, 5}, std::pair<int, int>{4, 5}, std::pair<int, int>{4, 5}));
    random->ints = {99};
    random->intRanges.clear();
    EXPECT_THAT(LX::GetRandomListInt(nullptr, 1), ElementsAre(99));
    // Without bounds the range asked for is 0 to 100.
    EXPECT_THAT(random->intRanges, ElementsAre(std::pair<int, int>{0, 100}));
    EXPECT_TRUE(LX::GetRandomListInt(0, 0).empty());

    random->ints = {1};
    EXPECT_EQ(LX::RandomElement(Strings{"x", "y"}), "y");
    random->ints = {0};
    EXPECT_THROW(LX::RandomElement(Strings{}), Engine::ArgumentOutOfRangeException);
}

TEST_F(ListRandomTest, PickRandomCountsPositions) {
    const Strings xxy{"x", "x", "y"};
    // Each position gets one guid and the smallest comes first. With 3, 2, 1 that is y; with 1, 2,
    // 3 it is the first x. The duplicate x has a position, and so a guid, of its own.
    ScriptGuids({3, 2, 1});
    EXPECT_EQ(LX::PickRandom(xxy), "y");
    ScriptGuids({1, 2, 3});
    EXPECT_EQ(LX::PickRandom(xxy), "x");
    EXPECT_THROW(LX::PickRandom(Strings{}), Engine::InvalidOperationException);

    auto two = LX::PickRandom(xxy, 2);
    // The pick was made before this script existed, which works because it draws only while
    // drained. The first three guids rank y, x, x and give y, x; the next three, 1, 3, 2, rank x,
    // y, x and give x, y.
    ScriptGuids({3, 2, 1, 1, 3, 2});
    EXPECT_THAT(Drain(two), ElementsAre("y", "x"));
    EXPECT_THAT(Drain(two), ElementsAre("x", "y")) << "every enumeration draws anew";
    EXPECT_TRUE(Drain(LX::PickRandom(xxy, 0)).empty());
    UseDefaultGuids();
    EXPECT_THAT(Drain(LX::ShuffleSource(Strings{"a", "b", "c"})), UnorderedElementsAre("a", "b", "c"));
}

TEST_F(ListRandomTest, PickRandomOrDefaultCountsDistinctValues) {
    struct Case {
        const char* name;
        Strings source;
        int count;
        Strings pool;  // the distinct values the pick draws from
    };
    // Duplicates are merged before the count is applied, and so is the padding: asking for 4 from
    // x and y adds d just once, giving three results. If d is already in the source, the padding
    // adds nothing.
    const Case cases[] = {
        {"DuplicatesCountOnce", {"x", "x", "y"}, 2, {"x", "y"}},
        {"PaddedOnce", {"x", "y"}, 4, {"x", "y", "d"}},
        {"PaddingEqualToAnItem", {"d", "y"}, 3, {"d", "y"}},
        {"EmptyGivesTheDefaultOnce", {}, 3, {"d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(Drain(LX::PickRandomOrDefault(c.source, c.count, std::string("d"))),
                    ::testing::UnorderedElementsAreArray(c.pool));
    }
    EXPECT_EQ(LX::PickRandomOrDefault(Strings{}, std::string("d")), "d");
    EXPECT_EQ(LX::PickRandomOrDefault(Strings{}), "");
    // Two guids are enough for three items because the duplicate x is merged first. Then x gets 2
    // and y gets 1, so y wins.
    ScriptGuids({2, 1});
    EXPECT_EQ(LX::PickRandomOrDefault(Strings{"x", "x", "y"}), "y");
    UseDefaultGuids();
    // With no default given, the padding is the empty string, and it appears once although two
    // items were asked for.
    EXPECT_THAT(Drain(LX::PickRandomOrDefault(Strings{}, 2)), ElementsAre(""));
    // For number items a second argument is the default value, as in the single-item form.
    EXPECT_EQ(LX::PickRandomOrDefault(std::vector<int>{}, 3), 3);
}

TEST(ListInsertTest, TryInsertNeverFailsOnItsPosition) {
    struct Case {
        int index;
        std::vector<int> expected;
    };
    // Position 3 is one past the last item and appends, as do the positions outside the list, -1
    // and 10.
    const Case cases[] = {
        {1, {1, 9, 2, 3}}, {0, {9, 1, 2, 3}}, {3, {1, 2, 3, 9}}, {-1, {1, 2, 3, 9}}, {10, {1, 2, 3, 9}}};
    for (const Case& c : cases) {
        std::vector<int> list{1, 2, 3};
        LX::TryInsert(list, 9, c.index);
        EXPECT_EQ(list, c.expected) << c.index;
    }
}

TEST(ListSearchTest, TryGetItem) {
    struct Case {
        const char* name;
        std::vector<int> source;
        int wanted;
        bool found;
        int item, index;
    };
    // When nothing matches, the item falls back to its default 0 and the index is the number of
    // items passed over: 3 for the full list and 0 for the empty one.
    const Case cases[] = {
        {"Found", {10, 20, 30}, 30, true, 30, 2},
        {"NotFound", {10, 20, 30}, 7, false, 0, 3},
        {"Empty", {}, 7, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start at -1, a value no row expects, so a call that failed to write its outputs
        // would be noticed.
        int item = -1, index = -1;
        EXPECT_EQ(LX::TryGetItem(
                      c.source, [&c](int x) { return x == c.wanted; }, item, index),
                  c.found);
        EXPECT_EQ(item, c.item);
        EXPECT_EQ(index, c.index);
    }
}

TEST(ListSearchTest, TryGetItemNamesAMissingArgument) {
    int item = 0, index = 0;
    std::shared_ptr<std::vector<int>> none;
    try {
        LX::TryGetItem(
            none, [](int) { return true; }, item, index);
        // Reached only when nothing was thrown; without it a missing exception would let the test
        // pass.
        FAIL();
    } catch (const Engine::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "source");
    }
    try {
        // An empty std::function counts as a missing predicate and is reported by name instead of
        // being called.
        LX::TryGetItem(std::vector<int>{1}, std::function<bool(int)>(), item, index);
        FAIL();
    } catch (const Engine::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "predicate");
    }
    auto log = std::make_shared<ProbeLog>();
    // An error thrown by the predicate passes through unchanged, but the source has to be released
    // first.
    EXPECT_THROW(LX::TryGetItem(
                     Probe<int>(log, "a", {1}), [](int) -> bool { throw ProbeError("no"); }, item, index),
                 ProbeError);
    EXPECT_EQ(log->Count("a.dispose"), 1);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
