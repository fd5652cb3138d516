/*
 * Checks helpers that walk, search, hash, compare and fill arrays and two-dimensional grids. Small
 * inputs with known answers cover ties, empty arrays and bad indices. Results that come as a walk
 * are collected by Drain and compared whole, order included. The grid walks use a 2 x 3 grid whose
 * values spell out their own coordinates.
 */
#include "framework/Utilities/Extension/ArrayExtensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Utilities/Extension/ArrayUtil.h"
#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

namespace AE = ArrayExtensions;
using Testing::Drain;
using ::testing::ElementsAre;

// A 2 x 3 grid whose cell (x, y) holds 10 * x + y.
Array2D<int> Grid23() {
    Array2D<int> grid(2, 3);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y) grid(x, y) = 10 * x + y;
    return grid;
}

TEST(ArrayWalkTest, CurveOrder) {
    struct Case {
        std::vector<std::string> items;
        std::vector<std::string> expected;
    };
    // Items at even positions come first in order, then those at odd positions backwards: a, c, e,
    // then d, b. With six items the way back starts at f.
    const Case cases[] = {{{}, {}},
                          {{"a"}, {"a"}},
                          {{"a", "b"}, {"a", "b"}},
                          {{"a", "b", "c", "d", "e"}, {"a", "c", "e", "d", "b"}},
                          {{"a", "b", "c", "d", "e", "f"}, {"a", "c", "e", "f", "d", "b"}}};
    for (const Case& c : cases) EXPECT_EQ(Drain(AE::CurveOrder(c.items)), c.expected);
}

TEST(ArrayWalkTest, GridWalks) {
    const Array2D<int> grid = Grid23();
    // x is the outer loop and y the inner one, so the values come as 0, 1, 2 and then 10, 11, 12.
    EXPECT_THAT(Drain(AE::XYIter(grid)), ElementsAre(0, 1, 2, 10, 11, 12));
    EXPECT_THAT(Drain(ArrayUtil::ValuesAtX(grid, 1)), ElementsAre(10, 11, 12));
    EXPECT_THAT(Drain(ArrayUtil::ValuesAtY(grid, 2)), ElementsAre(2, 12));
    // The grid has x values 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(Drain(ArrayUtil::ValuesAtX(grid, 2)), Engine::IndexOutOfRangeException);
    // A side of length zero leaves no cells, and the walk ends at once instead of failing.
    EXPECT_TRUE(Drain(AE::XYIter(Array2D<int>(2, 0))).empty());
    // The walk outlives the statement that made its grid, so it has to own the grid; a reference
    // would dangle by the next line.
    auto fromTemporary = AE::XYIter(Grid23());
    EXPECT_THAT(Drain(fromTemporary), ElementsAre(0, 1, 2, 10, 11, 12))
        << "a temporary grid is kept by the result";

    Array2D<int> filled = Grid23();
    // Cell (0, 2) is written twice, first 7 and then 8, and shows the later value.
    ArrayUtil::SetValuesAtX(filled, 0, 7);
    ArrayUtil::SetValuesAtY(filled, 2, 8);
    EXPECT_THAT(Drain(AE::XYIter(filled)), ElementsAre(7, 7, 8, 10, 11, 8));
}

TEST(ArrayBestTest, ExtremesAndMinIndex) {
    const std::vector<std::string> items{"a", "b", "c"};
    auto distance = [](const std::string& s) { return s == "a" ? 2.0 : 5.0; };
    // b and c both score 5, and the first of them wins.
    EXPECT_EQ(AE::MaxObj(items, distance), "b");
    EXPECT_EQ(AE::MaxObj(items, [](const std::string& s) { return s == "a" ? 2.0f : 5.0f; }), "b");
    // With nothing to choose from, the default of the item type comes back, here a null pointer.
    EXPECT_EQ(
        AE::MinObj(std::vector<std::shared_ptr<int>>{}, [](const std::shared_ptr<int>&) { return 0.0f; }),
        nullptr);
    // The smallest value, 1, stands at positions 1 and 2; the lower position is given.
    EXPECT_EQ(AE::MinIndex(std::array<int, 3>{3, 1, 1}), 1);

    std::vector<std::pair<std::string, int>> visited;
    AE::ForEachIndex(items, [&visited](const std::string& s, int i) { visited.emplace_back(s, i); });
    EXPECT_EQ(visited.size(), 3u);
    EXPECT_EQ(visited[2], (std::pair<std::string, int>{"c", 2}));
}

TEST(ArrayContentTest, HashAndEquality) {
    EXPECT_EQ(AE::GetArrayHashCode(std::vector<int>{}), 0);
    // An empty array gives 0 outright, while a single 5 gives 314164.
    EXPECT_EQ(AE::GetArrayHashCode(std::vector<int>{5}), 314159 + 5);
    // Sums of values this large pass INT_MAX, which would be undefined behaviour in plain signed
    // arithmetic.
    const std::vector<int> big{INT_MAX, INT_MAX, INT_MAX};
    EXPECT_EQ(AE::GetArrayHashCode(big), AE::GetArrayHashCode(std::vector<int>(big)))
        << "wraps without overflow";
    EXPECT_NE(AE::GetArrayHashCode(std::vector<int>{1, 2}), AE::GetArrayHashCode(std::vector<int>{2, 1}));

    EXPECT_TRUE(AE::ArrayEquals(std::vector<int>{}, std::vector<int>{}));
    // The two sides may be different container types.
    EXPECT_TRUE(AE::ArrayEquals(std::vector<int>{1, 2}, std::array<int, 2>{1, 2}));
    EXPECT_FALSE(AE::ArrayEquals(std::vector<int>{1, 2}, std::vector<int>{1, 3}));
    // Comparing just the common length would call these equal, so the sizes have to count as well.
    EXPECT_FALSE(AE::ArrayEquals(std::vector<int>{1}, std::vector<int>{1, 1}));
}

// SecondLast used to give the last element.
TEST(ArrayUtilTest, SecondLastIsTheElementBeforeTheLast) {
    EXPECT_EQ(ArrayUtil::SecondLast(std::vector<std::string>{"a", "b", "c"}), "b");
    EXPECT_EQ(ArrayUtil::SecondLast(std::vector<std::string>{"a", "b"}), "a");
    // The wanted index is size - 2, which is below zero for one element or none.
    EXPECT_THROW(ArrayUtil::SecondLast(std::vector<std::string>{"a"}), Engine::IndexOutOfRangeException);
    EXPECT_THROW(ArrayUtil::SecondLast(std::vector<std::string>{}), Engine::IndexOutOfRangeException);
}

TEST(ArrayUtilTest, MakeNewMakesAnObjectPerSlot) {
    auto objects = ArrayUtil::MakeNew<std::shared_ptr<std::string>>(2);
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_NE(objects[0], nullptr);
    // Copies of one pointer in both slots would make them share an object.
    EXPECT_NE(objects[0], objects[1]);
    EXPECT_THAT(ArrayUtil::MakeNew<int>(3), ElementsAre(0, 0, 0));
    EXPECT_TRUE(ArrayUtil::MakeNew<int>(0).empty());
    EXPECT_THROW(ArrayUtil::MakeNew<int>(-1), Engine::OverflowException);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
