/*
 * Pins down the order, laziness and release of Cartesian products by draining them over probes
 * that write their starts, advances and disposals into a shared log. Inputs passed as separate
 * arguments nest, so a later input is enumerated anew for each element of an earlier one. A list
 * of inputs, or one input with a repeat count, gives rows instead, and the list shape buffers its
 * inputs at the first advance. The tests clear the log where only the events of the next phase are
 * to be counted.
 */
#include "framework/Utilities/Extension/IterToolsProduct.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using Testing::Drain;
using ::testing::ElementsAre;
using Testing::Probe;
using Testing::ProbeError;
using Testing::ProbeLog;

using Rows = std::vector<std::vector<int>>;

TEST(ProductTest, PairsNestAFreshEnumerationOfTheSecondInputPerElementOfTheFirst) {
    auto log = std::make_shared<ProbeLog>();
    auto product = IterTools::Product(Probe<int>(log, "a", {1, 2}), Probe<std::string>(log, "b", {"x", "y"}));
    EXPECT_TRUE(log->events.empty());
    using P = std::pair<int, std::string>;
    EXPECT_THAT(Drain(product), ElementsAre(P{1, "x"}, P{1, "y"}, P{2, "x"}, P{2, "y"}));
    // Each round over b takes three advances, two that give an item and one that finds the end,
    // and b is disposed before a moves on. The third advance of a ends the product without
    // starting b again.
    EXPECT_THAT(log->events, ElementsAre("a.start", "a.next", "b.start", "b.next", "b.next", "b.next",
                                         "b.dispose", "a.next", "b.start", "b.next", "b.next", "b.next",
                                         "b.dispose", "a.next", "a.dispose"));
}

TEST(ProductTest, ThreeInputsWithASelectorReleaseInnerFirstOnEarlyDisposal) {
    auto log = std::make_shared<ProbeLog>();
    auto product =
        IterTools::Product(Probe<int>(log, "a", {1, 2}), Probe<int>(log, "b", {10, 20}),
                           Probe<int>(log, "c", {100, 200}), [](int a, int b, int c) { return a + b + c; });
    auto e = product.GetEnumerator();
    std::vector<int> got;
    // The bound is tested before MoveNext, so three advances are made and all three inputs are
    // still open afterwards. The sums are 1+10+100, 1+10+200 and 1+20+100: the last input turns
    // fastest.
    for (int i = 0; i < 3 && e->MoveNext(); ++i) got.push_back(e->Current());
    EXPECT_THAT(got, ElementsAre(111, 211, 121));
    // Clearing here leaves just the events that Dispose itself causes.
    log->Clear();
    e->Dispose();
    EXPECT_THAT(log->events, ElementsAre("c.dispose", "b.dispose", "a.dispose"));

    std::vector<int> one{1}, two{2};
    EXPECT_THAT(Drain(IterTools::Product(one, two, one)), ElementsAre(std::tuple<int, int, int>{1, 2, 1}));
}

TEST(ProductTest, ListShapesStepAnOdometer) {
    struct Case {
        const char* name;
        Rows inputs;
        Rows expected;
    };
    // No inputs give one empty row, written {{}}, whereas an empty input among others gives no
    // rows, written {}.
    const Case cases[] = {
        {"ThreeInputs",
         {{1, 2}, {3, 4}, {5, 6}},
         {{1, 3, 5}, {1, 3, 6}, {1, 4, 5}, {1, 4, 6}, {2, 3, 5}, {2, 3, 6}, {2, 4, 5}, {2, 4, 6}}},
        {"OneInput", {{7, 8}}, {{7}, {8}}},
        {"NoInputs", {}, {{}}},
        {"AnEmptyInput", {{1, 2}, {}, {3}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Drain(IterTools::Product(c.inputs)), c.expected);
    }
}

TEST(ProductTest, RepeatUsesTheSameInputRepeatTimes) {
    std::vector<int> items{1, 2};
    EXPECT_EQ(Drain(IterTools::Product(items, 2)), (Rows{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_EQ(Drain(IterTools::Product(items, 1)), (Rows{{1}, {2}}));
    EXPECT_EQ(Drain(IterTools::Product(items, 0)), (Rows{{}}));
    // A negative count acts like 0 and gives the single empty row.
    EXPECT_EQ(Drain(IterTools::Product(items, -3)), (Rows{{}}));

    auto log = std::make_shared<ProbeLog>();
    auto cubed = IterTools::Product(Probe<int>(log, "a", {1, 2}), 3);
    EXPECT_EQ(log->Count("a.start"), 0) << "the input is read only when the result is enumerated";
    EXPECT_EQ(Drain(cubed).size(), 8u);
    // Each of the three positions enumerates the input for itself, so the 2*2*2 = 8 rows cost
    // three starts.
    EXPECT_EQ(log->Count("a.start"), 3);
}

TEST(ProductTest, TheListShapeReadsEveryInputInFullAtItsFirstAdvance) {
    auto log = std::make_shared<ProbeLog>();
    std::vector<Sequence<int>> inputs{Probe<int>(log, "a", {1, 2}), Probe<int>(log, "b", {}),
                                      Probe<int>(log, "c", {3, 4, 5})};
    EXPECT_TRUE(Drain(IterTools::Product(inputs)).empty());
    EXPECT_EQ(log->Count("c.next"), 4) << "read although an earlier input was empty";

    log->Clear();
    inputs[1] = Probe<int>(log, "b", {9});
    auto e = IterTools::Product(inputs).GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(e->Current(), (std::vector<int>{1, 9, 3}));
    // A single advance has already read and released the three inputs, before the consumer
    // disposes of anything; the four advances of c are its three items and the one that finds the
    // end.
    EXPECT_EQ(log->Count("a.dispose") + log->Count("b.dispose") + log->Count("c.dispose"), 3);
    EXPECT_EQ(log->Count("c.next"), 4);
    e->Dispose();
}

TEST(ProductTest, OnlyTheListShapeBuffersAnInputThatYieldsOnce) {
    auto log = std::make_shared<ProbeLog>();
    auto once = Probe<int>(log, "b", {10, 20}, {.onlyFirstEnumeration = true});
    std::vector<int> first{1, 2};
    // Nesting enumerates the second input again for the element 2, and this time it yields
    // nothing, so only 1+10 and 1+20 come out.
    EXPECT_EQ(Drain(IterTools::Product(first, once, [](int a, int b) { return a + b; })),
              (std::vector<int>{11, 21}));

    auto again = Probe<int>(log, "c", {10, 20}, {.onlyFirstEnumeration = true});
    std::vector<Sequence<int>> inputs{AsSequence(first), again};
    EXPECT_EQ(Drain(IterTools::Product(inputs)), (Rows{{1, 10}, {1, 20}, {2, 10}, {2, 20}}));
}

TEST(ProductTest, AFailingInputReachesTheConsumerAndFinishesTheEnumeration) {
    auto log = std::make_shared<ProbeLog>();
    std::vector<Sequence<int>> inputs{Probe<int>(log, "a", {1}),
                                      Probe<int>(log, "b", {1, 2}, {.failAtAdvance = 2})};
    auto e = IterTools::Product(inputs).GetEnumerator();
    // Reading in full comes before the first row, so the failure at b's second advance surfaces
    // here and the row {1, 1} is never handed out.
    EXPECT_THROW(e->MoveNext(), ProbeError);
    EXPECT_EQ(log->Count("b.dispose"), 1);
    EXPECT_FALSE(e->MoveNext());
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
