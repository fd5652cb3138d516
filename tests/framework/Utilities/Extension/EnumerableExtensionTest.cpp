/*
 * Checks the sequence helpers: loops, copies, random picks, numbering, repeating and cycling. Many
 * of these are lazy, so the tests look at when the input is read as well as at the result. Probe
 * sequences log their start, advance and dispose steps for that purpose. The random tests script
 * the GUIDs and numbers to be drawn, which makes orders and picks predictable.
 */
#include "framework/Utilities/Extension/EnumerableExtension.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "tests/framework/Utilities/Extension/Probe.h"
#include "tests/framework/Utilities/Extension/RandomScript.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

namespace EE = EnumerableExtension;
using Testing::Drain;
using ::testing::ElementsAre;
using Testing::Probe;
using Testing::ProbeError;
using Testing::ProbeLog;
using ::testing::UnorderedElementsAre;

using Strings = std::vector<std::string>;

TEST(EnumerableLoopTest, ForEachDisposesTheInputAlsoWhenTheActionFails) {
    auto log = std::make_shared<ProbeLog>();
    std::vector<int> seen;
    EXPECT_THROW(EE::ForEach(Probe<int>(log, "a", {1, 2, 3}),
                             [&seen](int x) {
                                 seen.push_back(x);
                                 if (x == 2) throw ProbeError("stop");
                             }),
                 ProbeError);
    // The action fails on 2, so 3 is never visited. The input must still be released once while
    // the exception passes through.
    EXPECT_THAT(seen, ElementsAre(1, 2));
    EXPECT_EQ(log->Count("a.dispose"), 1);
}

TEST(EnumerableLoopTest, SafeForEachSeesTheItemsPresentAtTheCall) {
    std::vector<int> source{1, 2};
    std::vector<int> seen;
    // The action appends to the list being looped over. The loop ends only because it visits the
    // two items present at the call, while 10 and 20 still land in the source.
    EE::SafeForEach(source, [&](int x) {
        seen.push_back(x);
        source.push_back(x * 10);
    });
    EXPECT_THAT(seen, ElementsAre(1, 2));
    EXPECT_THAT(source, ElementsAre(1, 2, 10, 20));
    // The plain loop walks the list itself and refuses to go on once it has grown.
    EXPECT_THROW(EE::ForEach(source, [&](int x) { source.push_back(x); }), Engine::InvalidOperationException);
}

TEST(EnumerableCopyTest, SplitAndReadOnlyCopies) {
    std::vector<int> items{1, 2, 3, 4};
    int calls = 0;
    auto [even, odd] = EE::Split(items, [&calls](int x) {
        ++calls;
        return x % 2 == 0;
    });
    EXPECT_THAT(even, ElementsAre(2, 4));
    EXPECT_THAT(odd, ElementsAre(1, 3));
    // One call per item shows that both halves come from a single pass, which matters when the
    // predicate is costly or has side effects.
    EXPECT_EQ(calls, 4);

    auto view = EE::ToReadOnlyCollection(items);
    // Clearing the source afterwards shows that the view owns its items.
    items.clear();
    EXPECT_THAT(view, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(view[3], 4);
    EXPECT_THROW(view[4], Engine::ArgumentOutOfRangeException);
}

TEST(EnumerableCopyTest, TakeLast) {
    struct Case {
        int count;
        std::vector<int> expected;
    };
    const std::vector<int> items{1, 2, 3, 4};
    // Counts above the size give the whole list, and zero or less gives nothing. INT_MIN is
    // included because 4 - INT_MIN does not fit in a 32-bit int.
    for (const Case& c : {Case{2, {3, 4}}, Case{4, {1, 2, 3, 4}}, Case{10, {1, 2, 3, 4}}, Case{0, {}},
                          Case{-1, {}}, Case{INT_MIN, {}}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Drain(EE::TakeLast(items, c.count)), c.expected);
    }
}

TEST(EnumerableCopyTest, TakeLastCountsACollectionAtTheCallAndCopiesOtherSequences) {
    std::vector<int> items{1, 2, 3, 4};
    auto last = EE::TakeLast(items, 2);
    items.push_back(5);
    // The number to skip, 4 - 2 = 2, is fixed at the call, but the items are read from the live
    // list. With 5 appended, three items come out instead of two.
    EXPECT_THAT(Drain(last), ElementsAre(3, 4, 5)) << "two skipped, as counted at the call";

    auto log = std::make_shared<ProbeLog>();
    // The probe is not a collection with a known size, so its last item can be found only by
    // reading it through. Both drains below then use the copy.
    auto fromSequence = EE::TakeLast(Probe<int>(log, "a", {1, 2, 3}), 1);
    EXPECT_EQ(log->Count("a.start"), 1) << "copied at the call";
    EXPECT_THAT(Drain(fromSequence), ElementsAre(3));
    EXPECT_THAT(Drain(fromSequence), ElementsAre(3));
    EXPECT_EQ(log->Count("a.start"), 1);
}

using EnumerableRandomTest = Testing::RandomFixture;

TEST_F(EnumerableRandomTest, ShuffleOrdersByAFreshGuidPerItemAndEnumeration) {
    const Strings items{"x", "y", "z"};
    auto shuffled = EE::Shuffle(items);
    // Sorted by key, the first pass with x=3, y=1, z=2 gives y, z, x. The second pass draws new
    // keys, x=1, y=2, z=3, and gives x, y, z.
    ScriptGuids({3, 1, 2, 1, 2, 3});
    EXPECT_EQ(*guidsDrawn, 0) << "nothing is drawn before the first advance";
    EXPECT_THAT(Drain(shuffled), ElementsAre("y", "z", "x"));
    EXPECT_THAT(Drain(shuffled), ElementsAre("x", "y", "z"));
    EXPECT_EQ(*guidsDrawn, 6);
}

TEST_F(EnumerableRandomTest, SampleAndChoiceKeyTheWholeInput) {
    const std::vector<int> items{1, 2, 3};
    ScriptGuids({2, 3, 1});
    EXPECT_THAT(Drain(EE::Sample(items, 1)), ElementsAre(3));
    // One item is wanted, yet three keys are drawn, since the smallest is known only once the
    // whole input has its keys.
    EXPECT_EQ(*guidsDrawn, 3);
    ScriptGuids({2, 3, 1});
    // Asking for more than there is returns the whole input in key order: 3 has key 1, 1 has key 2
    // and 2 has key 3.
    EXPECT_THAT(Drain(EE::Sample(items, 5)), ElementsAre(3, 1, 2));
    EXPECT_TRUE(Drain(EE::Sample(items, 0)).empty());

    ScriptGuids({9, 4, 7});
    // The item with the smallest key is chosen: 2, with key 4.
    EXPECT_EQ(EE::Choice(items), 2);
    EXPECT_THROW(EE::Choice(std::vector<int>{}), Engine::InvalidOperationException);
}

TEST_F(EnumerableRandomTest, ShuffleWithTheDefaultGuidsKeepsEveryItem) {
    const std::vector<int> items{1, 2, 3, 4, 5};
    // The default keys are not scripted, so the order is unknown and only the contents can be
    // checked.
    EXPECT_THAT(Drain(EE::Shuffle(items)), UnorderedElementsAre(1, 2, 3, 4, 5));
}

// The integer-weighted choice: the draw comes from [0, sum) and the item whose weight takes it
// below zero is the pick.
TEST_F(EnumerableRandomTest, IntegerWeightedChoice) {
    struct Case {
        const char* name;
        Strings items;
        std::vector<int> weights;
        int draw;
        const char* expected;  // null: fails with `error`
        const char* error;
    };
    // Traced for SecondOfTwoAtItsStart: 2 - 2 = 0 is not below zero, then 0 - 3 = -3 is, so y is
    // picked. In MoreWeightsPastTheItems the draw of 2 falls to 0 after both items, and the third
    // weight has no item to go with. In MoreItemsPickedBeforeTheEnd 9 - 5 = 4 and 4 - 5 = -1 pick
    // y before the lengths are seen to differ.
    const Case cases[] = {
        {"FirstOfTwoLow", {"x", "y"}, {2, 3}, 1, "x", nullptr},
        {"SecondOfTwoAtItsStart", {"x", "y"}, {2, 3}, 2, "y", nullptr},
        {"SecondOfTwoAtTheTop", {"x", "y"}, {2, 3}, 4, "y", nullptr},
        {"ZeroWeightsAreNeverPicked", {"x", "y", "z"}, {0, 1, 0}, 0, "y", nullptr},
        {"SumZero", {"x"}, {0}, 0, nullptr, "Sequence contains no matching element"},
        {"MoreWeightsPickedEarly", {"x", "y"}, {1, 1, 100}, 1, "y", nullptr},
        {"MoreWeightsPastTheItems", {"x", "y"}, {1, 1, 100}, 2, nullptr, "The number of items is different"},
        {"MoreItemsPickedBeforeTheEnd", {"x", "y", "z"}, {5, 5}, 9, "y", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        random->ints = {c.draw};
        // Cleared for each case, because the check at the end of the loop expects exactly one
        // recorded range.
        random->intRanges.clear();
        if (c.expected) {
            EXPECT_EQ(EE::Choice(c.items, c.weights), c.expected);
        } else {
            try {
                EE::Choice(c.items, c.weights);
                ADD_FAILURE() << "no error";
            } catch (const Engine::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
        }
        int sum = 0;
        for (int w : c.weights) sum += w;
        // The range covers the full list of weights, including those without an item: {1, 1, 100}
        // draws from 0 to 102. It is recorded for failing cases too, so the draw comes before the
        // failure.
        EXPECT_THAT(random->intRanges, ElementsAre(std::pair<int, int>{0, sum}));
    }
}

TEST_F(EnumerableRandomTest, IntegerWeightsBeyondThe32BitRangeFailWithOverflow) {
    EXPECT_THROW(EE::Choice(Strings{"x", "y"}, std::vector<int>{INT_MAX, 1}), Engine::OverflowException);
    // The sum overflows before a number is drawn, so no range has been recorded.
    EXPECT_TRUE(random->intRanges.empty());
}

TEST_F(EnumerableRandomTest, ComputedWeightsAreReadOnce) {
    auto probes = std::make_shared<ProbeLog>();
    random->ints = {1};
    // The weights are needed twice, for the sum and for the walk. A computed sequence must be kept
    // after its first reading, or it would be started again.
    EXPECT_EQ(EE::Choice(Strings{"x", "y"}, Probe<int>(probes, "w", {1, 1})), "y");
    EXPECT_EQ(probes->Count("w.start"), 1);
}

// With real weights the draw includes the sum; such a draw used to fail with no pick and now
// gives the last item with a positive weight.
TEST_F(EnumerableRandomTest, RealWeightedChoice) {
    struct Case {
        const char* name;
        std::vector<float> weights;
        float draw;
        const char* expected;
    };
    // The weights and draws are exact in binary, so the subtractions do not round. With a draw of
    // 1.0, 1.0 - 0.5 - 0.5 is 0 and never drops below zero. The pick then falls back to y, because
    // z has weight zero.
    const Case cases[] = {
        {"Low", {0.5f, 0.5f, 0.0f}, 0.25f, "x"},
        {"High", {0.5f, 0.5f, 0.0f}, 0.75f, "y"},
        {"DrawEqualsTheSum", {0.5f, 0.5f, 0.0f}, 1.0f, "y"},
        {"DrawEqualsTheSumWithALeadingZero", {0.0f, 2.0f, 0.0f}, 2.0f, "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        random->reals = {c.draw};
        EXPECT_EQ(EE::Choice(Strings{"x", "y", "z"}, c.weights), c.expected);
    }
    random->reals = {0.0f};
    // With no positive weight there is nothing to fall back to, so the choice fails.
    EXPECT_THROW(EE::Choice(Strings{"x"}, std::vector<float>{0.0f}), Engine::InvalidOperationException);
}

TEST(EnumerableNumberingTest, EnumerateCountsFromStartInEveryEnumeration) {
    const Strings items{"x", "y"};
    auto numbered = EE::Enumerate(items, 5);
    using P = std::pair<int, std::string>;
    EXPECT_THAT(Drain(numbered), ElementsAre(P{5, "x"}, P{6, "y"}));
    EXPECT_THAT(Drain(numbered), ElementsAre(P{5, "x"}, P{6, "y"}));
    EXPECT_THAT(Drain(EE::Enumerate(items)), ElementsAre(P{0, "x"}, P{1, "y"}));

    auto e = EE::Enumerate(items, INT_MAX).GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    // The largest index is still handed out. The failure comes only on the next advance, when the
    // counter would have to go past it.
    EXPECT_EQ(e->Current().first, INT_MAX);
    EXPECT_THROW(e->MoveNext(), Engine::OverflowException);
}

TEST(EnumerableValuesTest, ToEnumerableOfAnItemAndOfATuple) {
    EXPECT_THAT(Drain(EE::ToEnumerable(std::string("x"))), ElementsAre("x"));

    // The members have different types, so each is wrapped in an any and keeps its own type.
    auto members = Drain(EE::ToEnumerable(std::make_tuple(1, std::string("x"), 2.5)));
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(std::any_cast<int>(members[0]), 1);
    EXPECT_EQ(std::any_cast<std::string>(members[1]), "x");
    EXPECT_EQ(std::any_cast<double>(members[2]), 2.5);

    auto typed = EE::ToEnumerable<int>(std::make_tuple(1, std::string("x"), 2.5)).GetEnumerator();
    ASSERT_TRUE(typed->MoveNext());
    EXPECT_EQ(typed->Current(), 1);
    // Members are converted one by one while advancing, so the int comes out before the string
    // fails. After the failure the enumeration is over, and 2.5 is not reached.
    EXPECT_THROW(typed->MoveNext(), Engine::InvalidCastException);
    EXPECT_FALSE(typed->MoveNext());
}

TEST(EnumerableValuesTest, RepeatGivesTheItemCountTimesPerEnumeration) {
    EXPECT_THAT(Drain(EE::Repeat(std::string("x"), 3)), ElementsAre("x", "x", "x"));
    EXPECT_TRUE(Drain(EE::Repeat(1, 0)).empty());
    // A negative count behaves like zero instead of failing.
    EXPECT_TRUE(Drain(EE::Repeat(1, -1)).empty());
    auto twice = EE::Repeat(7, 2);
    EXPECT_EQ(Drain(twice).size(), 2u);
    EXPECT_EQ(Drain(twice).size(), 2u);
}

TEST(EnumerableCycleTest, ReadsTheInputOnceAndRepeatsItsItems) {
    auto log = std::make_shared<ProbeLog>();
    auto e = EE::Cycle(Probe<int>(log, "a", {1, 2, 3})).GetEnumerator();
    std::vector<int> taken;
    // The cycle does not end by itself, so the loop stops after seven items.
    for (int i = 0; i < 7 && e->MoveNext(); ++i) taken.push_back(e->Current());
    EXPECT_THAT(taken, ElementsAre(1, 2, 3, 1, 2, 3, 1));
    EXPECT_EQ(log->Count("a.start"), 1);
    // Three advances give the items and a fourth finds the end. The items after that come from the
    // stored copy.
    EXPECT_EQ(log->Count("a.next"), 4);
    EXPECT_EQ(log->Count("a.dispose"), 1) << "released when the input ended";
    // Disposing after the input has already been released must not release it a second time.
    e->Dispose();
    EXPECT_EQ(log->Count("a.dispose"), 1);

    // An empty input ends the cycle at once. Going round without items would never produce one.
    EXPECT_TRUE(Drain(EE::Cycle(std::vector<int>{})).empty());

    auto early = EE::Cycle(Probe<int>(log, "b", {1, 2})).GetEnumerator();
    ASSERT_TRUE(early->MoveNext());
    // Stopped before the input has ended, the enumerator still holds it, so here Dispose must
    // release it.
    early->Dispose();
    EXPECT_EQ(log->Count("b.dispose"), 1);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
