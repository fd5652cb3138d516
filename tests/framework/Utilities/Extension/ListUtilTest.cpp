/*
 * Checks the lazy sequence helpers of ListUtil by draining their results into vectors and, where
 * laziness matters, by counting what they read. Probe sources record their advances and disposals
 * in a shared log, while counters captured by the key and child callbacks show how often those
 * run. Tests that stop part-way or expect a failure step an enumerator by hand instead of draining
 * it.
 */
#include "framework/Utilities/Extension/ListUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using Testing::Drain;
using ::testing::ElementsAre;
using Testing::Probe;
using Testing::ProbeError;
using Testing::ProbeLog;

using Strings = std::vector<std::string>;

TEST(TakeSameTest, TakesTheLeadingRunAndReadsNoFurther) {
    auto log = std::make_shared<ProbeLog>();
    int keys = 0;
    auto firstLetter = [&keys](const std::string& s) {
        ++keys;
        return s.front();
    };
    // Three reads settle the run: apple sets the key 'a', avocado matches it, and banana gives 'b'
    // and ends it. The key function runs once per item read, so it is also called three times.
    auto run = ListUtil::TakeSame(Probe<std::string>(log, "a", {"apple", "avocado", "banana", "apricot"}),
                                  firstLetter);
    EXPECT_THAT(Drain(run), ElementsAre("apple", "avocado"));
    EXPECT_EQ(log->Count("a.next"), 3) << "apricot is never read";
    EXPECT_EQ(keys, 3);
    // The source has to be released exactly once even though the run ends before the source does.
    EXPECT_EQ(log->Count("a.dispose"), 1);

    EXPECT_TRUE(Drain(ListUtil::TakeSame(Strings{}, firstLetter)).empty());
    EXPECT_THAT(Drain(ListUtil::TakeSame(Strings{"x"}, firstLetter)), ElementsAre("x"));
    // Both items have an equal, empty key, yet the run stops after "x": an empty first key matches
    // nothing, not even another empty key.
    auto noKey = [](const std::string&) { return std::optional<int>(); };
    EXPECT_THAT(Drain(ListUtil::TakeSame(Strings{"x", "y"}, noKey)), ElementsAre("x")) << "a none first key";
}

TEST(IsSortedAscendingTest, PassesForSequencesThatNeverRise) {
    struct Case {
        std::vector<int> items;
        bool expected;
    };
    // Equal neighbours and falls pass, and a single rise fails: {3, 2, 2, 1} is accepted, while
    // {2, 1, 3} is rejected at the step from 1 to 3.
    const Case cases[] = {{{}, true},         {{5}, true},      {{3, 2, 2, 1}, true}, {{1, 2}, false},
                          {{2, 1, 3}, false}, {{-1, -2}, true}, {{5, 3}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ListUtil::IsSortedAscending(c.items), c.expected) << ::testing::PrintToString(c.items);

    // The address order of two allocations is unspecified, so these results are only dependable
    // when the pointed-to values 1 and 2 are compared.
    auto one = std::make_shared<int>(1), two = std::make_shared<int>(2);
    EXPECT_TRUE(ListUtil::IsSortedAscending(std::vector<std::shared_ptr<int>>{nullptr, two, one}))
        << "an item after a none item is not compared";
    EXPECT_FALSE(ListUtil::IsSortedAscending(std::vector<std::shared_ptr<int>>{one, two}));
}

TEST(PrevAndCurrentTest, PairsEveryItemWithTheOneBefore) {
    using P = PrevAndCurrent<std::string>;
    // The first item is paired with a default-constructed value, here "", so three items give
    // three pairs. An empty source gives no pair at all.
    EXPECT_THAT(Drain(ListUtil::GetPrevAndCurrentPairs(Strings{"a", "b", "c"})),
                ElementsAre(P{"", "a"}, P{"a", "b"}, P{"b", "c"}));
    EXPECT_TRUE(Drain(ListUtil::GetPrevAndCurrentPairs(Strings{})).empty());
}

TEST(DepthFirstTest, WalksInPreOrderWithDepth) {
    const std::map<std::string, Strings> tree{{"r", {"a", "b"}}, {"a", {"c"}}};
    using NL = NodeAndLevel<std::string>;
    int asked = 0;
    // A null pointer stands for "no children". The returned pointers refer into the map, which
    // outlives the walk.
    auto children = [&](const std::string& node) -> const Strings* {
        ++asked;
        auto it = tree.find(node);
        return it == tree.end() ? nullptr : &it->second;
    };
    auto walk = ListUtil::DepthFirstTraversal(std::string("r"), children);
    EXPECT_THAT(Drain(walk), ElementsAre(NL{"r", 0}, NL{"a", 1}, NL{"c", 2}, NL{"b", 1}));

    // The same walk must result when the children come back by value and a leaf is an empty list
    // instead of null.
    auto emptyLeaves = [&](const std::string& node) {
        auto it = tree.find(node);
        return it == tree.end() ? Strings{} : it->second;
    };
    EXPECT_THAT(Drain(ListUtil::DepthFirstTraversal(std::string("r"), emptyLeaves)),
                ElementsAre(NL{"r", 0}, NL{"a", 1}, NL{"c", 2}, NL{"b", 1}));

    // The drain above already ran the callback, so the counter starts again. A new enumerator of
    // the same walk begins at the root and hands it out without asking for its children.
    asked = 0;
    auto e = walk.GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    e->Dispose();
    EXPECT_EQ(asked, 0) << "children are asked for only when the walk moves past a node";
}

TEST(DepthFirstTest, ACycleGoesOnUntilTheConsumerStops) {
    // Each node is its own only child and visited nodes are not remembered, so every advance goes
    // one level deeper. Draining this walk would never return.
    auto self = [](int node) { return std::vector<int>{node}; };
    auto e = ListUtil::DepthFirstTraversal(7, self).GetEnumerator();
    for (int level = 0; level < 100; ++level) {
        ASSERT_TRUE(e->MoveNext());
        EXPECT_EQ(e->Current().Level, level);
    }
    e->Dispose();
}

TEST(DepthFirstTest, AFailingChildFunctionFinishesTheWalk) {
    auto e = ListUtil::DepthFirstTraversal(1, [](int) -> std::vector<int> {
                 throw ProbeError("no children");
             }).GetEnumerator();
    // The root comes out before its children are needed, so the failure surfaces on the second
    // advance. The third reports the end instead of calling the function again.
    ASSERT_TRUE(e->MoveNext());
    EXPECT_THROW(e->MoveNext(), ProbeError);
    EXPECT_FALSE(e->MoveNext());
}

TEST(ListAndNonNullTest, ItemsOneByOneOrAsAnArray) {
    EXPECT_THAT(Drain(ListUtil::List(std::string("x"), std::string("y"), std::string("z"))),
                ElementsAre("x", "y", "z"));
    EXPECT_THAT(Drain(ListUtil::List(std::string("only"))), ElementsAre("only"));
    const Strings array{"x", "y"};
    // A vector argument supplies the items themselves; it is not taken as one item of vector type.
    EXPECT_THAT(Drain(ListUtil::List(array)), ElementsAre("x", "y"));

    auto x = std::make_shared<int>(1), y = std::make_shared<int>(2);
    EXPECT_THAT(Drain(ListUtil::NonNull(x, nullptr, y)), ElementsAre(x, y));
    EXPECT_THAT(Drain(ListUtil::NonNull(std::vector<std::shared_ptr<int>>{nullptr, y})), ElementsAre(y));
    EXPECT_TRUE(Drain(ListUtil::NonNull(std::vector<std::shared_ptr<int>>{})).empty());
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
