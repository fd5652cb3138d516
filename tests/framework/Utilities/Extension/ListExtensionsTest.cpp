/*
 * Exercises the general list helpers in groups: lookups, changes in place, iteration, best-item
 * searches and reshaping. Most helpers are tried on plain vectors, and probes take over where the
 * number of advances or the moment of release matters. Two themes recur: a lookup that finds
 * nothing gives the default value of the item type or -1 instead of failing, and an empty pointer
 * is either skipped or reported as an error, depending on the helper. Tests of helpers that change
 * a list set up their own items.
 */
#include "framework/Utilities/Extension/ListExtensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

namespace LE = ListExtensions;
using Testing::Drain;
using ::testing::ElementsAre;
using Testing::Probe;
using Testing::ProbeLog;

// The virtual destructor makes the type polymorphic, so that typeid and dynamic casts see the
// run-time type behind a Base pointer.
struct Base {
    virtual ~Base() = default;
    int value = 0;
};
struct Derived : Base {};

TEST(ListLookupTest, PositionsAndTests) {
    const std::vector<std::string> ab{"a", "b"};
    // Positions on either side of the list, -1 and 2, give the empty string instead of an error.
    EXPECT_EQ(LE::GetAtIndexOrDefault(ab, -1), "");
    EXPECT_EQ(LE::GetAtIndexOrDefault(ab, 2), "");
    EXPECT_EQ(LE::GetAtIndexOrDefault(ab, 1), "b");
    EXPECT_EQ(LE::GetAtIndexOrDefault(std::array<int, 2>{4, 5}, 1), 5);

    int tested = 0;
    auto isFive = [&tested](int x) {
        ++tested;
        return x == 5;
    };
    EXPECT_EQ(LE::FirstIndex(std::vector<int>{}, isFive), -1);
    EXPECT_EQ(LE::FirstIndex(std::vector<int>{3, 5, 5}, isFive), 1);
    // The empty list contributes no test; in {3, 5, 5} only 3 and the first 5 are looked at, which
    // makes two.
    EXPECT_EQ(tested, 2) << "items after the first match are not tested";

    auto log = std::make_shared<ProbeLog>();
    EXPECT_EQ(LE::IndexOf(Probe<int>(log, "a", {3, 5, 5}), [](int x) { return x == 5; }), 1);
    // The search stops at its match, so the second 5 is never read, and the unfinished input must
    // still be disposed.
    EXPECT_EQ(log->Count("a.next"), 2);
    EXPECT_EQ(log->Count("a.dispose"), 1);
}

TEST(ListLookupTest, CountUsesTheReportedSizeOrCountsAdvances) {
    auto log = std::make_shared<ProbeLog>();
    EXPECT_EQ(LE::Count(std::set<int>{1, 2, 3}), 3);
    EXPECT_EQ(LE::Count(Probe<int>(log, "a", {1, 2})), 2);
    // The probe is counted by walking it: two items and the advance that finds the end.
    EXPECT_EQ(log->Count("a.next"), 3);
}

TEST(ListLookupTest, FirstOfTypeOrDefault) {
    auto derived = std::make_shared<Derived>();
    // The search has to pass a plain Base and an empty pointer, and then return the first of two
    // Derived objects, so comparing pointers tells which one was chosen.
    std::vector<std::shared_ptr<Base>> items{std::make_shared<Base>(), nullptr, derived,
                                             std::make_shared<Derived>()};
    EXPECT_EQ(LE::FirstOfTypeOrDefault<Derived>(items), derived);
    EXPECT_EQ(LE::FirstOfTypeOrDefault<Derived>(std::vector<std::shared_ptr<Base>>{std::make_shared<Base>()}),
              nullptr);
}

TEST(ListLookupTest, GetOrDefaultNeverFails) {
    const std::map<std::string, int> map{{"a", 1}};
    EXPECT_EQ(LE::GetOrDefault(map, "a"), 1);
    EXPECT_EQ(LE::GetOrDefault(map, "b"), 0);
    const std::map<std::shared_ptr<int>, std::string> byPointer{{std::make_shared<int>(1), "x"}};
    // An empty pointer is looked up like any other key; it is absent here, so the default text
    // comes back.
    EXPECT_EQ(LE::GetOrDefault(byPointer, nullptr), "");
}

TEST(ListLookupTest, AllSame) {
    struct Case {
        std::vector<int> items;
        std::pair<bool, int> expected;
    };
    // The flag is true only for a non-empty list of equal items, and the value is meaningful only
    // then: {4, 4, 5} gives false and 0, as the empty list does.
    for (const Case& c : {Case{{}, {false, 0}}, Case{{4}, {true, 4}}, Case{{4, 4, 4}, {true, 4}},
                          Case{{4, 4, 5}, {false, 0}}})
        EXPECT_EQ(LE::AllSame(c.items), c.expected);
    auto log = std::make_shared<ProbeLog>();
    LE::AllSame(Probe<int>(log, "a", {1, 1}));
    EXPECT_EQ(log->Count("a.start"), 1) << "a lazy input is read once";
}

// A generator whose answer is fixed beforehand and which remembers the bound it was asked for. The
// using declaration keeps the other Next overloads visible, which the override would hide
// otherwise.
struct ScriptedGenerator : Engine::SystemRandom {
    using Engine::SystemRandom::Next;
    int next = 0;
    // Stays at -1 until the first request, so a missing call could not pass for a bound of 0.
    int askedMax = -1;
    int Next(int maxExclusive) override {
        askedMax = maxExclusive;
        return next;
    }
};

TEST(ListLookupTest, RandomUsesTheCallersGenerator) {
    ScriptedGenerator generator;
    generator.next = 2;
    // The scripted 2 is used as a position, which gives 30, and the excluded upper bound must be
    // the list size, 3.
    EXPECT_EQ(LE::Random(std::vector<int>{10, 20, 30}, generator), 30);
    EXPECT_EQ(generator.askedMax, 3);
    Engine::SystemRandom seeded(7);
    // With a single item the result is the same whatever the seed yields.
    EXPECT_EQ(LE::Random(std::vector<int>{10}, seeded), 10);
    EXPECT_THROW(LE::Random(std::vector<int>{}, seeded), Engine::ArgumentOutOfRangeException);
}

TEST(ListChangeTest, AddingWithoutNoneOrDuplicates) {
    std::set<std::shared_ptr<int>> set;
    LE::AddNonNull(set, std::shared_ptr<int>());
    LE::AddNonNull(set, std::make_shared<int>(1));
    EXPECT_EQ(set.size(), 1u);

    std::map<std::shared_ptr<int>, int> dict;
    LE::AddNonNullKey(dict, nullptr, 1);
    EXPECT_TRUE(dict.empty());
    auto key = std::make_shared<int>(1);
    LE::AddNonNullKey(dict, key, 1);
    // The second add of the same key must throw and leave the first value in place.
    EXPECT_THROW(LE::AddNonNullKey(dict, key, 2), Engine::DuplicateKeyException);
    EXPECT_EQ(dict.at(key), 1);

    std::vector<int> list{1, 2};
    // The result tells whether the item was added.
    EXPECT_FALSE(LE::AddOnce(list, 2));
    EXPECT_TRUE(LE::AddOnce(list, 3));
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
}

TEST(ListChangeTest, ReplaceAndRemoveTheFirstMatch) {
    struct Case {
        const char* name;
        int match;
        std::vector<int> replaced;
        std::vector<int> removed;
        bool removedAny;
    };
    // Only the first 2 of {1, 2, 2} is touched: replaced, it gives {1, 9, 2}; removed, {1, 2}.
    // Without a match, 9 is appended, and the removal changes nothing and returns false.
    const Case cases[] = {
        {"Present", 2, {1, 9, 2}, {1, 2}, true},
        {"Absent", 7, {1, 2, 2, 9}, {1, 2, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto matches = [&c](int x) { return x == c.match; };
        std::vector<int> list{1, 2, 2};
        LE::AddOrReplace(list, 9, matches);
        EXPECT_EQ(list, c.replaced);
        // The replacement has changed the list, so it is set back before the removal is tried.
        list = {1, 2, 2};
        EXPECT_EQ(LE::RemoveFirst(list, matches), c.removedAny);
        EXPECT_EQ(list, c.removed);
    }
}

TEST(ListChangeTest, GetOrAddCreatesOnlyWhenNothingUsableMatches) {
    std::vector<std::shared_ptr<Base>> list;
    int created = 0;
    auto make = [&created] {
        ++created;
        auto item = std::make_shared<Base>();
        item->value = 7;
        return item;
    };
    // Accepts an empty pointer as well, so that a list further down can contain a match that is
    // not usable.
    auto isSeven = [](const std::shared_ptr<Base>& b) { return !b || b->value == 7; };
    auto first = LE::GetOrAdd(list, isSeven, make);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(LE::GetOrAdd(list, isSeven, make), first);
    EXPECT_EQ(created, 1);

    // A none item that matches does not count: a new one is made.
    std::vector<std::shared_ptr<Base>> withNone{nullptr};
    EXPECT_NE(LE::GetOrAdd(withNone, isSeven, make), nullptr);
    EXPECT_EQ(withNone.size(), 2u);

    // Without a factory the new object is default-constructed. Its value is 0, which does not
    // satisfy the predicate, yet it is added and returned: the new item is not tested against the
    // predicate.
    auto made = LE::GetOrAdd(withNone, [](const std::shared_ptr<Base>& b) { return b && b->value == 3; });
    ASSERT_NE(made, nullptr) << "a new object by parameterless construction";
    EXPECT_EQ(withNone.size(), 3u);
}

// For plain values a missing match used to give the default value and never add anything.
TEST(ListChangeTest, GetOrAddOfPlainValuesAddsTheMissingItem) {
    std::vector<int> list{1, 2};
    EXPECT_EQ(LE::GetOrAdd(
                  list, [](int x) { return x == 5; }, [] { return 5; }),
              5);
    EXPECT_THAT(list, ElementsAre(1, 2, 5));
    // The factory offers 6, but the 5 added above now matches, so 5 comes back and the list does
    // not grow.
    EXPECT_EQ(LE::GetOrAdd(
                  list, [](int x) { return x == 5; }, [] { return 6; }),
              5);
    // With no factory, the default value 0 is what gets added.
    EXPECT_EQ(LE::GetOrAdd(list, [](int x) { return x == 0; }), 0);
    EXPECT_THAT(list, ElementsAre(1, 2, 5, 0));
}

TEST(ListIterationTest, ForEachWalksTheListItselfAndForEachIndexCountsFromZero) {
    std::vector<int> list{1, 2, 3};
    // The callback grows the list while it is being walked. This has to be reported, since
    // push_back may reallocate and leave iterators into the old storage dangling.
    EXPECT_THROW(LE::ForEach(list, [&list](int) { list.push_back(0); }), Engine::InvalidOperationException);

    std::vector<std::pair<std::string, int>> seen;
    LE::ForEachIndex(std::vector<std::string>{"a", "b"},
                     [&seen](const std::string& s, int i) { seen.emplace_back(s, i); });
    EXPECT_THAT(seen, ElementsAre(std::pair<std::string, int>{"a", 0}, std::pair<std::string, int>{"b", 1}));
}

TEST(ListIterationTest, ZipApplyAdvancesRightOnlyWhenLeftHadAnItem) {
    auto log = std::make_shared<ProbeLog>();
    std::vector<std::string> calls;
    LE::ZipApply(Probe<int>(log, "left", {1, 2, 3}), Probe<std::string>(log, "right", {"a", "b"}),
                 [&calls](int n, const std::string& s) { calls.push_back(s + std::to_string(n)); });
    EXPECT_THAT(calls, ElementsAre("a1", "b2"));
    // The third left item makes the right side advance once more, and there it finds its end.
    EXPECT_EQ(log->Count("right.next"), 3);

    log->Clear();
    LE::ZipApply(Probe<int>(log, "left", {1}), Probe<std::string>(log, "right", {"a", "b"}),
                 [](int, const std::string&) {});
    // The left side gives 1 and then ends, so the right side is asked only once and "b" is never
    // read. Both are released all the same.
    EXPECT_EQ(log->Count("left.next"), 2);
    EXPECT_EQ(log->Count("right.next"), 1);
    EXPECT_EQ(log->Count("left.dispose"), 1);
    EXPECT_EQ(log->Count("right.dispose"), 1);
}

TEST(ListBestTest, BestByScore) {
    const std::vector<int> items{1, 5, 6};
    const std::vector<float> scores{1, 5, 5};
    // Looks up the score by item: 1 scores 1, while 5 and 6 both score 5, which creates the tie.
    auto score = [&](int item) { return scores[static_cast<size_t>(item == 1 ? 0 : item == 5 ? 1 : 2)]; };
    EXPECT_EQ(LE::MaxObj(items, score), 5) << "ties keep the earlier item";
    EXPECT_EQ(LE::MinObj(items, score), 1);
    // An empty list gives the default value 0 without calling the score function.
    EXPECT_EQ(LE::MinObj(std::vector<int>{}, score), 0);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first item scores NaN, and since comparisons with NaN are false, it cannot become the
    // smallest; 2 wins with 3.0.
    EXPECT_EQ(LE::MinObj(std::vector<int>{1, 2}, [nan](int x) { return x == 1 ? nan : 3.0f; }), 2)
        << "NaN never wins";

    // Pointer items: the first item is always taken (the best is still none), a score equal to
    // the bound wins only then.
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
    // The negated maximum is the lowest finite double; min() would be the smallest positive one.
    const double lowest = -std::numeric_limits<double>::max();
    EXPECT_EQ(LE::MaxObj(std::vector<std::shared_ptr<int>>{a, b},
                         [&](const std::shared_ptr<int>&) { return lowest; }),
              a);
    EXPECT_EQ(LE::MaxObj(std::vector<std::shared_ptr<int>>{nullptr, b},
                         [&](const std::shared_ptr<int>&) { return 0.0f; }),
              b)
        << "a none item is replaced by the next whatever its score";
}

TEST(ListBestTest, MinIndexGivesTheItemOrThePosition) {
    // Without a comparer the result is the smallest item itself, here 2 and not its position 1; an
    // empty list gives the default 0.
    EXPECT_EQ(LE::MinIndex(std::vector<int>{4, 2, 7}), 2);
    EXPECT_EQ(LE::MinIndex(std::vector<int>{}), 0);
    auto one = std::make_shared<int>(1);
    // The pointers are ranked by the numbers they point to, so 1 wins over 3; for the same reason
    // an empty pointer cannot be ranked and is an error.
    EXPECT_EQ(LE::MinIndex(std::vector<std::shared_ptr<int>>{std::make_shared<int>(3), one}), one);
    EXPECT_THROW(LE::MinIndex(std::vector<std::shared_ptr<int>>{one, nullptr}),
                 Engine::NullReferenceException);

    // Negative when a comes first; the values here are small enough for the subtraction not to
    // overflow.
    auto ascending = [](int a, int b) { return a - b; };
    // With a comparer the result is a position. The value 2 stands at 1 and 3, and the earlier one
    // wins; -1 marks an empty list, as 0 would be a valid position.
    EXPECT_EQ(LE::MinIndex(std::vector<int>{4, 2, 7, 2}, ascending), 1);
    EXPECT_EQ(LE::MinIndex(std::vector<int>{}, ascending), -1);
}

TEST(ListBestTest, Median) {
    struct Case {
        const char* name;
        std::vector<int> items;
        bool sorted;
        int expected;
    };
    // The item at half the size is taken, rounded down. {5, 1, 4, 2} sorts to 1, 2, 4, 5, and
    // position 2 holds 4. When the caller says the list is sorted, it is used as it stands, so {3,
    // 1, 2} gives the 1 in its middle.
    const Case cases[] = {
        {"UnsortedEvenGivesTheUpperMiddle", {5, 1, 4, 2}, false, 4},
        {"SortedOdd", {1, 2, 3}, true, 2},
        {"SortedIsTrusted", {3, 1, 2}, true, 1},
        {"Empty", {}, false, 0},
        {"One", {9}, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> list = c.items;
        EXPECT_EQ(LE::Median(list, c.sorted), c.expected);
        EXPECT_EQ(list, c.items) << "the list is not reordered";
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The order is NaN, 1, 2, so the middle position holds 1. A plain less-than could not sort
    // this list, because NaN breaks the ordering that std::sort requires.
    EXPECT_EQ(LE::Median(std::vector<float>{2.0f, nan, 1.0f}), 1.0f) << "NaN sorts first";
}

TEST(ListShapeTest, SplitOnPredicate) {
    // The matching items come first in the result, and both halves keep the order of the source.
    auto [even, odd] = LE::SplitOnPredicate(std::vector<int>{1, 2, 3, 4}, [](int x) { return x % 2 == 0; });
    EXPECT_THAT(even, ElementsAre(2, 4));
    EXPECT_THAT(odd, ElementsAre(1, 3));
}

TEST(ListShapeTest, EveryNthElement) {
    const std::vector<std::string> items{"a", "b", "c", "d", "e"};
    struct Case {
        int n;
        std::vector<std::string> expected;
    };
    // The sign of the step is ignored, so -2 acts like 2. A step of 0 gives just the first item,
    // and so does the lowest int, which has no positive counterpart in int.
    for (const Case& c : {Case{2, {"a", "c", "e"}}, Case{1, {"a", "b", "c", "d", "e"}}, Case{0, {"a"}},
                          Case{-2, {"a", "c", "e"}}, Case{std::numeric_limits<int>::min(), {"a"}}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Drain(LE::EveryNthElement(items, c.n)), c.expected);
    }
}

TEST(ListShapeTest, TypesGivesTheRunTimeTypeOfEachItem) {
    std::vector<std::shared_ptr<Base>> items{std::make_shared<Base>(), std::make_shared<Derived>()};
    EXPECT_THAT(Drain(LE::Types(items)),
                ElementsAre(std::type_index(typeid(Base)), std::type_index(typeid(Derived))));
    items.push_back(nullptr);
    // An empty pointer has no object whose type could be read, so it is reported as an error.
    EXPECT_THROW(Drain(LE::Types(items)), Engine::NullReferenceException);
}

TEST(ListShapeTest, EnsureMinLengthPadsAfterReleasingTheInput) {
    auto log = std::make_shared<ProbeLog>();
    auto e = LE::EnsureMinLength(Probe<int>(log, "a", {7}), 3).GetEnumerator();
    std::vector<int> got;
    // Walked by hand instead of drained, so that the log can be examined between two advances.
    while (e->MoveNext()) {
        got.push_back(e->Current());
        // The second element is the first padded one, so by now the input must have ended and been
        // released.
        if (got.size() == 2) {
            EXPECT_EQ(log->Count("a.dispose"), 1) << "the input is released when it ends";
        }
    }
    EXPECT_THAT(got, ElementsAre(7, 0, 0));
    EXPECT_EQ(log->Count("a.dispose"), 1);
    // The length is a minimum only: a longer input passes through uncut.
    EXPECT_THAT(Drain(LE::EnsureMinLength(std::vector<int>{1, 2, 3, 4}, 2)), ElementsAre(1, 2, 3, 4));
}

TEST(ListShapeTest, NullIndices) {
    auto x = std::make_shared<int>(1);
    EXPECT_THAT(Drain(LE::NullIndices(std::vector<std::shared_ptr<int>>{x, nullptr, x, nullptr})),
                ElementsAre(1, 3));
    // Numbers cannot be null, so zeros give no positions.
    EXPECT_TRUE(Drain(LE::NullIndices(std::vector<int>{0, 0})).empty());
}

// A type with its own Clone, which copies the object into a new one with separate ownership.
struct Sheep {
    int wool = 0;
    std::shared_ptr<Sheep> Clone() const { return std::make_shared<Sheep>(*this); }
};

TEST(ListShapeTest, CloneClonesEveryItem) {
    auto dolly = std::make_shared<Sheep>(Sheep{3});
    auto clones = LE::Clone(std::vector<std::shared_ptr<Sheep>>{dolly});
    ASSERT_EQ(clones.size(), 1u);
    // Compares the pointers, not the contents: the clone must be a different object with the same
    // wool.
    EXPECT_NE(clones[0], dolly);
    EXPECT_EQ(clones[0]->wool, 3);
    // An empty pointer has nothing to clone, and it is reported instead of being carried over.
    EXPECT_THROW(LE::Clone(std::vector<std::shared_ptr<Sheep>>{nullptr}), Engine::NullReferenceException);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
