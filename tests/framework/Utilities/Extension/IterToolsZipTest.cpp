/*
 * Checks how zipped sequences end, fail and release their inputs, using probes that log their
 * starts, advances and disposals. A parameterized test puts the three end rules for two inputs
 * through one table, and the tests after it cover lists of inputs, triples, selectors, early
 * disposal and errors. Inputs given as separate arguments are released last to first, while a list
 * of inputs is released in input order. Nothing is read until the first advance, and a finished
 * enumeration stays finished.
 */
#include "framework/Utilities/Extension/IterToolsZip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using Testing::Drain;
using ::testing::ElementsAre;
using Testing::Probe;
using Testing::ProbeError;
using Testing::ProbeLog;

using Pairs = std::vector<std::pair<int, int>>;

enum class Op { Zip, Strict, Longest };

// One row of the end-rule table. The advance counts include the advance that finds an end: reading
// three items to the end costs four. For a failing row, expected holds the pairs handed out before
// the failure.
struct EndRuleCase {
    const char* name;
    Op op;
    std::vector<int> first, second;
    Pairs expected;
    bool fails;  // the advance after the last expected pair fails
    int firstAdvances, secondAdvances;
};

// Gives the three operations one signature, so that a single test body can run the whole table.
Sequence<std::pair<int, int>> ZipOf(Op op, const Sequence<int>& a, const Sequence<int>& b) {
    switch (op) {
        case Op::Zip:
            return IterTools::Zip(a, b);
        case Op::Strict:
            return IterTools::StrictZip(a, b);
        case Op::Longest:
            break;
    }
    // Longest leaves the switch and returns here, which also gives the function a return on every
    // path.
    return IterTools::ZipLongest(a, b);
}

class ZipEndRuleTest : public ::testing::TestWithParam<EndRuleCase> {};

// The end rule of each operation, the number of advances of each input (the shortest-input rule
// stops at the first input that has ended) and the release of both inputs, second then first.
TEST_P(ZipEndRuleTest, EndsByItsRuleAndReleasesTheInputsInReverse) {
    const auto& c = GetParam();
    auto log = std::make_shared<ProbeLog>();
    auto result = ZipOf(c.op, Probe(log, "a", c.first), Probe(log, "b", c.second));
    EXPECT_TRUE(log->events.empty()) << "making the result reads nothing";

    auto e = result.GetEnumerator();
    Pairs got;
    bool failed = false;
    // The loop runs until the end or the failure; pairs collected before a throw stay in got and
    // are compared below.
    try {
        while (e->MoveNext()) got.push_back(e->Current());
    } catch (const Engine::InvalidOperationException& ex) {
        failed = true;
        EXPECT_STREQ(ex.what(), "The number of items is different");
        EXPECT_EQ(log->Count("a.dispose"), 1) << "released before the error reaches the consumer";
        EXPECT_EQ(log->Count("b.dispose"), 1);
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(failed, c.fails);
    EXPECT_EQ(log->Count("a.next"), c.firstAdvances);
    EXPECT_EQ(log->Count("b.next"), c.secondAdvances);
    // Stops the test if the log is too short, because the end() - 2 iterators below would then
    // point before its beginning.
    ASSERT_GE(log->events.size(), 2u);
    EXPECT_THAT(std::vector<std::string>(log->events.end() - 2, log->events.end()),
                ElementsAre("b.dispose", "a.dispose"));

    // A finished enumeration touches no input.
    const auto before = log->events.size();
    EXPECT_FALSE(e->MoveNext());
    e->Dispose();
    EXPECT_EQ(log->events.size(), before);
}

// In ZipFirstLonger the third step takes 3 from the first input and then finds the second ended,
// hence 3 and 3. In ZipSecondLonger it finds the first ended and leaves the second alone, so 30 is
// never read: 3 and 2. The strict rule must ask both inputs to compare their ends. In
// LongestFillsDefaults the second input is still advanced after it has ended, hence 4 and 4. The
// name of each row becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZipEndRuleTest,
    ::testing::Values(
        EndRuleCase{"ZipFirstLonger", Op::Zip, {1, 2, 3}, {10, 20}, {{1, 10}, {2, 20}}, false, 3, 3},
        EndRuleCase{"ZipSecondLonger", Op::Zip, {1, 2}, {10, 20, 30}, {{1, 10}, {2, 20}}, false, 3, 2},
        EndRuleCase{"ZipBothEmpty", Op::Zip, {}, {}, {}, false, 1, 0},
        EndRuleCase{"StrictEqual", Op::Strict, {1, 2}, {10, 20}, {{1, 10}, {2, 20}}, false, 3, 3},
        EndRuleCase{"StrictFirstLonger", Op::Strict, {1, 2, 3}, {10, 20}, {{1, 10}, {2, 20}}, true, 3, 3},
        EndRuleCase{"StrictSecondEmpty", Op::Strict, {1}, {}, {}, true, 1, 1},
        EndRuleCase{"StrictBothEmpty", Op::Strict, {}, {}, {}, false, 1, 1},
        EndRuleCase{
            "LongestFillsDefaults", Op::Longest, {1, 2, 3}, {10}, {{1, 10}, {2, 0}, {3, 0}}, false, 4, 4},
        EndRuleCase{"LongestBothEmpty", Op::Longest, {}, {}, {}, false, 1, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// The filler is the default value of the item type, so a missing text becomes an empty string,
// where the table above got 0 for a missing number.
TEST(ZipTest, LongestFillsTextsWithTheEmptyText) {
    std::vector<std::string> a{"x"}, b{"y", "w"};
    EXPECT_THAT(Drain(IterTools::ZipLongest(a, b)),
                ElementsAre(std::pair<std::string, std::string>{"x", "y"},
                            std::pair<std::string, std::string>{"", "w"}));
}

TEST(ZipTest, ListShapesFollowTheSameRulesAndReleaseInInputOrder) {
    auto log = std::make_shared<ProbeLog>();
    std::vector<Sequence<int>> inputs{Probe<int>(log, "a", {1, 2, 3}), Probe<int>(log, "b", {4, 5})};

    EXPECT_THAT(Drain(IterTools::Zip(inputs)), ElementsAre(std::vector<int>{1, 4}, std::vector<int>{2, 5}));
    // The two full steps and the third, in which b ends, make three advances of each input; the 3
    // taken from a is dropped.
    EXPECT_EQ(log->Count("a.next"), 3);
    EXPECT_EQ(log->Count("b.next"), 3) << "every input is advanced in every step";
    EXPECT_THAT(std::vector<std::string>(log->events.end() - 2, log->events.end()),
                ElementsAre("a.dispose", "b.dispose"));

    // The same probes serve again, because each enumeration starts them afresh. The log keeps
    // growing, so the counts above have to be read before this.
    EXPECT_THAT(Drain(IterTools::ZipLongest(inputs)),
                ElementsAre(std::vector<int>{1, 4}, std::vector<int>{2, 5}, std::vector<int>{3, 0}));

    auto strict = IterTools::StrictZip(inputs).GetEnumerator();
    ASSERT_TRUE(strict->MoveNext());
    ASSERT_TRUE(strict->MoveNext());
    // The third step gets 3 from a and nothing from b, which is the mismatch. It is reported once;
    // the next advance simply says that the enumeration is over.
    EXPECT_THROW(strict->MoveNext(), Engine::InvalidOperationException);
    EXPECT_FALSE(strict->MoveNext());
}

TEST(ZipTest, ListShapeOverOneInputGivesOneElementArrays) {
    std::vector<std::vector<int>> inputs{{7, 8}};
    EXPECT_THAT(Drain(IterTools::ZipLongest(inputs)), ElementsAre(std::vector<int>{7}, std::vector<int>{8}));
    // A braced list holding one sequence must also select the list shape and give one-element
    // rows, not the bare items.
    EXPECT_THAT(Drain(IterTools::Zip({AsSequence(inputs[0])})),
                ElementsAre(std::vector<int>{7}, std::vector<int>{8}));
}

// Zipping no inputs used to hand out empty arrays without end.
TEST(ZipTest, ListShapesOverNoInputsEndAtOnce) {
    const std::vector<std::vector<int>> none;
    EXPECT_TRUE(Drain(IterTools::Zip(none)).empty());
    EXPECT_TRUE(Drain(IterTools::StrictZip(none)).empty());
    EXPECT_TRUE(Drain(IterTools::ZipLongest(none)).empty());
}

TEST(ZipTest, ThreeInputsWithASelector) {
    auto log = std::make_shared<ProbeLog>();
    int calls = 0;
    auto sum = [&calls](int a, int b, int c) {
        ++calls;
        return a + b + c;
    };
    // The third input is the shortest: the third step reads 3 and 30 before it finds c ended, so
    // each input shows three advances and those two items are dropped.
    auto result = IterTools::Zip(Probe<int>(log, "a", {1, 2, 3}), Probe<int>(log, "b", {10, 20, 30}),
                                 Probe<int>(log, "c", {100, 200}), sum);
    auto e = result.GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(e->Current(), 111);
    // Reading Current twice must not run the selector again, which the counter below confirms.
    EXPECT_EQ(e->Current(), 111);
    EXPECT_EQ(calls, 1) << "the element is computed once, during the advance";
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(e->Current(), 222);
    EXPECT_FALSE(e->MoveNext());
    EXPECT_EQ(log->Count("a.next"), 3);
    EXPECT_EQ(log->Count("b.next"), 3);
    EXPECT_EQ(log->Count("c.next"), 3);
    EXPECT_THAT(std::vector<std::string>(log->events.end() - 3, log->events.end()),
                ElementsAre("c.dispose", "b.dispose", "a.dispose"));
}

TEST(ZipTest, TriplesAndLongestTriples) {
    std::vector<int> a{1, 2};
    std::vector<std::string> b{"x"};
    std::vector<double> c{0.5, 1.5};
    EXPECT_THAT(Drain(IterTools::Zip(a, b, c)),
                ElementsAre(std::tuple<int, std::string, double>{1, "x", 0.5}));
    // The text input has ended after "x", so the second triple carries an empty string between 2
    // and 1.5; each position is filled with the default of its own type.
    EXPECT_THAT(Drain(IterTools::ZipLongest(a, b, c)),
                ElementsAre(std::tuple<int, std::string, double>{1, "x", 0.5},
                            std::tuple<int, std::string, double>{2, "", 1.5}));
}

TEST(ZipTest, EveryEnumerationReadsTheInputsAnew) {
    auto log = std::make_shared<ProbeLog>();
    auto result = IterTools::Zip(Probe<int>(log, "a", {1, 2}), Probe<int>(log, "b", {3, 4}));
    // Both drains finish before the comparison, and each starts both inputs once, hence the two
    // starts counted below.
    EXPECT_EQ(Drain(result), Drain(result));
    EXPECT_EQ(log->Count("a.start"), 2);
    EXPECT_EQ(log->Count("b.start"), 2);
}

TEST(ZipTest, AConsumerThatStopsEarlyReleasesTheInputs) {
    auto log = std::make_shared<ProbeLog>();
    // The lengths differ, but the mismatch would show only at the second advance. Disposing after
    // the first means that it is never reported.
    auto result = IterTools::StrictZip(Probe<int>(log, "a", {1, 2, 3}), Probe<int>(log, "b", {1}));
    auto e = result.GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    e->Dispose();
    // Both inputs are started before either is advanced, and the release runs in reverse.
    EXPECT_THAT(log->events, ElementsAre("a.start", "b.start", "a.next", "b.next", "b.dispose", "a.dispose"));
    EXPECT_FALSE(e->MoveNext());
    EXPECT_THROW(e->Reset(), Engine::NotSupportedException);
}

// Errors from the inputs or the selector reach the consumer unchanged, after the started inputs
// have been released; an input that never started is not disposed.
TEST(ZipTest, ErrorsPassThroughAfterTheInputsAreReleased) {
    // The disposals are the expected dispose events in order, including one that is logged and
    // then throws.
    struct Case {
        const char* name;
        Testing::ProbeOptions a, b;
        bool selectorFails;
        std::vector<std::string> disposals;
    };
    // When b fails to start, only a has something to release. When the disposal of b fails, a must
    // still be released afterwards. A selector failure comes after both inputs were advanced, so
    // both are released.
    const Case cases[] = {
        {"SecondFailsToStart", {}, {.failOnStart = true}, false, {"a.dispose"}},
        {"SecondFailsToAdvance", {}, {.failAtAdvance = 2}, false, {"b.dispose", "a.dispose"}},
        {"SelectorFails", {}, {}, true, {"b.dispose", "a.dispose"}},
        {"DisposalOfTheLaterInputFails", {}, {.failOnDispose = true}, false, {"b.dispose", "a.dispose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<ProbeLog>();
        auto selector = [&c](int x, int y) {
            if (c.selectorFails) throw ProbeError("selector failed");
            return x + y;
        };
        auto result =
            IterTools::Zip(Probe<int>(log, "a", {1, 2}, c.a), Probe<int>(log, "b", {1, 2}, c.b), selector);
        // This stands outside EXPECT_THROW, so even the failure to start may surface only at the
        // first MoveNext.
        auto e = result.GetEnumerator();
        EXPECT_THROW(
            {
                while (e->MoveNext()) {
                }
            },
            ProbeError);
        std::vector<std::string> disposals;
        // Starts and advances differ from case to case, so the disposals alone are picked out for
        // the comparison.
        for (auto& ev : log->events)
            if (ev.ends_with(".dispose")) disposals.push_back(ev);
        EXPECT_EQ(disposals, c.disposals);
        EXPECT_FALSE(e->MoveNext());
    }
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
