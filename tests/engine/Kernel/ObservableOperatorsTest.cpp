/*
 * Observable operators are tested by subscribing to chains built on a Subject or a
 * ReactiveProperty, pushing values in and recording what reaches the end. Values, errors and
 * completion often go into one list of strings, so a single comparison covers content, order and
 * how the sequence ended. Other tests read the source's observer count to see when a chain lets go
 * of it. The fixture supplies the log in which exceptions thrown by callbacks are looked up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/ReactiveProperty.h"
#include "engine/Kernel/Subject.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ObservableOperatorsTest = Testing::RuntimeFixture;

// Runs one chain from start to end and returns its trace, with "error" or "done" marking the end.
// Because the end is recorded like a value, a second completion or a value arriving after the end
// would show up as an extra entry.
std::vector<std::string> Feed(const std::function<AnyObservable<std::string>(const Subject<int>&)>& build,
                              const std::vector<int>& inputs) {
    Subject<int> source;
    std::vector<std::string> seen;
    // Subscribing has to come before the first OnNext, since the inputs are pushed only once. The
    // returned handle is not kept, and the chain stays attached without it.
    build(source).Subscribe([&](const std::string& v) { seen.push_back(v); },
                            [&](std::exception_ptr) { seen.push_back("error"); },
                            [&] { seen.push_back("done"); });
    for (int v : inputs) source.OnNext(v);
    // Chains that ended early, such as Take(3), also meet this completion and must not report
    // "done" again.
    source.OnCompleted();
    return seen;
}

// A plain function can be passed to Select by name, whereas std::to_string is a set of overloads
// and would be ambiguous there.
std::string Text(int v) {
    return std::to_string(v);
}

TEST_F(ObservableOperatorsTest, EachOperatorPassesOnWhatItShould) {
    struct Case {
        const char* name;
        // Each row gets its own Subject from Feed, so the rows share no state. The chain has to
        // end in strings, which is why most rows finish with Select(Text).
        std::function<AnyObservable<std::string>(const Subject<int>&)> build;
        std::vector<std::string> expected;  // for the inputs 1 2 2 3 4 4 5, then the end
    };
    // In the last row the parities of the inputs are 1 0 0 1 0 0 1. Dropping repeats in a row
    // leaves 1 0 1 0 1, while an operator that remembered all earlier values would give just 1 0.
    const std::vector<Case> cases = {
        {"Where keeps matching values",
         [](auto& s) { return s.Where([](int v) { return v % 2 == 0; }).Select(Text); },
         {"2", "2", "4", "4", "done"}},
        {"Select maps to another type",
         [](auto& s) { return s.Select([](int v) { return "#" + Text(v); }); },
         {"#1", "#2", "#2", "#3", "#4", "#4", "#5", "done"}},
        {"Skip leaves out the first values",
         [](auto& s) { return s.Skip(5).Select(Text); },
         {"4", "5", "done"}},
        {"Skip past the end leaves only the end", [](auto& s) { return s.Skip(100).Select(Text); }, {"done"}},
        {"Take ends early", [](auto& s) { return s.Take(3).Select(Text); }, {"1", "2", "2", "done"}},
        {"Take more than there is",
         [](auto& s) { return s.Take(100).Select(Text); },
         {"1", "2", "2", "3", "4", "4", "5", "done"}},
        {"Take none ends at once", [](auto& s) { return s.Take(0).Select(Text); }, {"done"}},
        {"First",
         [](auto& s) { return s.Where([](int v) { return v > 2; }).First().Select(Text); },
         {"3", "done"}},
        {"First of nothing is an error",
         [](auto& s) { return s.Where([](int v) { return v > 9; }).First().Select(Text); },
         {"error"}},
        {"DistinctUntilChanged drops repeats in a row",
         [](auto& s) { return s.DistinctUntilChanged().Select(Text); },
         {"1", "2", "3", "4", "5", "done"}},
        {"DistinctUntilChanged compares with the last value only",
         [](auto& s) { return s.Select([](int v) { return v % 2; }).DistinctUntilChanged().Select(Text); },
         {"1", "0", "1", "0", "1", "done"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(Feed(tc.build, {1, 2, 2, 3, 4, 4, 5}), tc.expected);
    }
}

TEST_F(ObservableOperatorsTest, FirstOfNothingCarriesAnInvalidOperation) {
    Subject<int> source;
    std::string error;
    // The second callback takes an exception_ptr and so receives the error; in the tests below
    // where it takes no argument, it receives the completion.
    source.First().Subscribe([](int) {}, [&](std::exception_ptr e) { error = DescribeException(e); });
    source.OnCompleted();
    EXPECT_EQ(error, "InvalidOperationException: Sequence contains no elements.");
}

// An error is not a value, so Skip(1) must not swallow it, and it ends the sequence, so no "done"
// may follow. No value is sent first, which means the error passes operators that have not yet
// seen anything.
TEST_F(ObservableOperatorsTest, ErrorsPassThroughTheChain) {
    Subject<int> source;
    std::vector<std::string> seen;
    source.Where([](int) { return true; })
        .Select([](int v) { return v; })
        .Skip(1)
        .DistinctUntilChanged()
        .Take(5)
        .Subscribe([](int) {}, [&](std::exception_ptr e) { seen.push_back(DescribeException(e)); },
                   [&] { seen.push_back("done"); });
    source.OnError(std::make_exception_ptr(IOException("disk gone")));
    EXPECT_THAT(seen, ElementsAre("IOException: disk gone"));
}

TEST_F(ObservableOperatorsTest, TakeAndFirstLeaveTheSourceAtOnce) {
    ReactiveProperty<int> level(1);
    std::vector<std::string> seen;
    // The property hands its value over inside Subscribe, before the subscription exists.
    auto first = level.First().Subscribe([&](int v) { seen.push_back("first " + Text(v)); },
                                         [&] { seen.push_back("first done"); });
    // First got its one value, the 1 held by the property, during Subscribe and has already
    // detached.
    EXPECT_EQ(level.ObserverCount(), 0u);

    auto two = level.Take(2).Subscribe([&](int v) { seen.push_back("take " + Text(v)); },
                                       [&] { seen.push_back("take done"); });
    // The current value 1 used up one of the two places, so the chain is still waiting for
    // another.
    EXPECT_EQ(level.ObserverCount(), 1u);
    // This is the second value: Take completes and leaves the source here, so the 3 that follows
    // reaches nobody.
    level.SetValue(2);
    level.SetValue(3);
    EXPECT_EQ(level.ObserverCount(), 0u);
    EXPECT_THAT(seen, ElementsAre("first 1", "first done", "take 1", "take 2", "take done"));
    first.Dispose();  // already over: nothing happens
    two.Dispose();
}

// Take(10) is far from used up after one value, so the observer count can fall to zero only
// through Dispose. The 2 sent afterwards would appear as 20 if the chain were still attached.
TEST_F(ObservableOperatorsTest, DisposingAChainLeavesTheSource) {
    Subject<int> source;
    std::vector<int> seen;
    auto s = source.Where([](int v) { return v > 0; })
                 .Select([](int v) { return v * 10; })
                 .Take(10)
                 .Subscribe([&](int v) { seen.push_back(v); });
    source.OnNext(1);
    EXPECT_EQ(source.ObserverCount(), 1u);
    s.Dispose();
    source.OnNext(2);
    EXPECT_EQ(source.ObserverCount(), 0u);
    EXPECT_THAT(seen, ElementsAre(10));
}

TEST_F(ObservableOperatorsTest, AChainThatIsNotDisposedLivesAsLongAsItsSource) {
    // Declared outside the block because the subscriber holds a reference to it and must not
    // outlive it.
    std::vector<int> seen;
    {
        Subject<int> source;
        // The subscription handle is dropped at once; the chain keeps running.
        source.Take(3).Take(2).Select([](int v) { return v; }).Subscribe([&](int v) { seen.push_back(v); });
        // One value exhausts neither Take, so the chain has not detached itself when the source is
        // destroyed.
        source.OnNext(1);
        // The source goes away with the chain still attached: nothing may be left behind.
    }
    EXPECT_THAT(seen, ElementsAre(1));
}

// A property hands its current value to a new subscriber, so here Skip(1) uses up the initial
// false and the first entry is the change to true.
TEST_F(ObservableOperatorsTest, SkipOneOnAPropertyWaitsForTheFirstChange) {
    ReactiveProperty<bool> muted(false);
    std::vector<bool> seen;
    muted.Skip(1).Subscribe([&](bool v) { seen.push_back(v); });
    EXPECT_THAT(seen, IsEmpty());
    muted.SetValue(true);
    EXPECT_THAT(seen, ElementsAre(true));
}

TEST_F(ObservableOperatorsTest, EachSubscriptionOfAChainKeepsItsOwnCount) {
    Subject<int> source;
    // The chain is stored and subscribed twice; the count of skipped values must belong to each
    // subscription, not to this object.
    auto skipped = source.Skip(1);
    std::vector<std::string> seen;
    skipped.Subscribe([&](int v) { seen.push_back("a" + Text(v)); });
    source.OnNext(1);
    // The second subscriber joins after 1 and has its own value to skip, which is 2. With a shared
    // count, already used up by the first subscriber, "b2" would appear as well.
    skipped.Subscribe([&](int v) { seen.push_back("b" + Text(v)); });
    source.OnNext(2);
    source.OnNext(3);
    EXPECT_THAT(seen, ElementsAre("a2", "a3", "b3"));
}

// The throw neither escapes from OnNext nor ends the sequence: 2 is lost in the filter, 3 in the
// selector, and 4 still arrives through the same subscription. Both exceptions end up in the log
// instead of an error callback.
TEST_F(ObservableOperatorsTest, APredicateOrSelectorThatThrowsDropsOnlyThatValue) {
    Subject<int> source;
    std::vector<int> seen;
    source
        .Where([](int v) {
            if (v == 2) throw std::runtime_error("bad filter");
            return true;
        })
        .Select([](int v) {
            if (v == 3) throw std::runtime_error("bad map");
            return v;
        })
        .Subscribe([&](int v) { seen.push_back(v); });
    for (int v : {1, 2, 3, 4}) source.OnNext(v);
    EXPECT_THAT(seen, ElementsAre(1, 4));
    EXPECT_TRUE(log.Contains(LogType::Exception, "bad filter"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "bad map"));
}

// The count is checked when the operator is called, so the exception comes while the chain is
// being built and no Subscribe is needed.
TEST_F(ObservableOperatorsTest, NegativeCountsAreRejected) {
    Subject<int> source;
    EXPECT_THROW(source.Skip(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(source.Take(-1), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Engine
