/*
 * Checks the counting range and both forms of repetition at their limits. A range and a repeated
 * factory are drained as sequences, with the factory called during each advance, while a repeated
 * action has no result to enumerate and runs inside the call itself. Counters captured by
 * reference show when and how often the callbacks ran.
 */
#include "framework/Utilities/Extension/IterToolsRange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using Testing::Drain;
using ::testing::ElementsAre;
using Testing::ProbeError;

TEST(RangeTest, CountsUpToTheStopWithoutOverflow) {
    struct Case {
        int start, stop;
        std::vector<int> expected;
    };
    // The stop is excluded, and a stop at or below the start gives nothing. The last two rows
    // touch both ends of int: from INT_MAX - 1 to INT_MAX one item is due, and stepping beyond the
    // stop would overflow.
    const Case cases[] = {
        {0, 5, {0, 1, 2, 3, 4}},
        {3, 6, {3, 4, 5}},
        {6, 3, {}},
        {4, 4, {}},
        {-3, 0, {-3, -2, -1}},
        {INT_MAX - 1, INT_MAX, {INT_MAX - 1}},
        {INT_MIN, INT_MIN + 2, {INT_MIN, INT_MIN + 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.stop));
        EXPECT_EQ(Drain(IterTools::Range(c.start, c.stop)), c.expected);
    }
    EXPECT_THAT(Drain(IterTools::Range(5)), ElementsAre(0, 1, 2, 3, 4));
    EXPECT_TRUE(Drain(IterTools::Range(0)).empty());
    EXPECT_TRUE(Drain(IterTools::Range(-2)).empty());
}

TEST(RepeatTest, TheFactoryIsCalledOncePerAdvanceOfEveryEnumeration) {
    int calls = 0;
    auto repeated = IterTools::Repeat([&calls] { return ++calls; }, 3);
    EXPECT_EQ(calls, 0);
    auto e = repeated.GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e->Current(), 1);
    e->Dispose();
    // The enumeration disposed early used up call 1. A new one still gets its full three calls, 2
    // to 4, so the remaining count belongs to the enumeration and not to the sequence.
    EXPECT_THAT(Drain(repeated), ElementsAre(2, 3, 4));
    EXPECT_TRUE(Drain(IterTools::Repeat([&calls] { return ++calls; }, 0)).empty());
    EXPECT_TRUE(Drain(IterTools::Repeat([&calls] { return ++calls; }, -1)).empty());
    EXPECT_EQ(calls, 4);
}

TEST(RepeatTest, AFailingFactoryFinishesTheEnumeration) {
    int calls = 0;
    auto e = IterTools::Repeat(
                 [&calls] {
                     if (++calls == 2) throw ProbeError("second");
                     return calls;
                 },
                 5)
                 .GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    EXPECT_THROW(e->MoveNext(), ProbeError);
    EXPECT_FALSE(e->MoveNext());
    // The throw at call 2 ends the enumeration although five items were asked for, so the last
    // MoveNext makes no further call.
    EXPECT_EQ(calls, 2);
}

TEST(RepeatTest, TheActionFormRunsAtOnce) {
    int calls = 0;
    // A callable that returns nothing selects the action form.
    IterTools::Repeat([&calls] { ++calls; }, 3);
    EXPECT_EQ(calls, 3);
    IterTools::Repeat([&calls] { ++calls; }, 0);
    IterTools::Repeat([&calls] { ++calls; }, -1);
    EXPECT_EQ(calls, 3);
    EXPECT_THROW(IterTools::Repeat(
                     [&calls] {
                         if (++calls == 4) throw ProbeError("stop");
                     },
                     5),
                 ProbeError);
    // The exception leaves at the first failing call, so the remaining four of the five runs do
    // not happen.
    EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
