/*
 * Checks query helpers for ranges of pairs, where each callback receives the two halves of a pair
 * as separate arguments. Where, Select, SelectMany, GroupBy and OrderBy give results that are read
 * with Drain, while the folds, picks and loops run at once. Callbacks count their calls, and
 * probes log how far an input was read and whether it was released. Missing matches, duplicate
 * keys and null keys are expected to throw, while the OrDefault picks return a default pair when
 * nothing matches.
 */
#include "framework/Utilities/Extension/TupleExtensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

namespace TE = TupleExtensions;
using Testing::Drain;
using ::testing::ElementsAre;
using Testing::Probe;
using Testing::ProbeError;
using Testing::ProbeLog;

using P = std::pair<int, std::string>;
// Shared by many tests and const, so none of them can change what another reads. The numbers
// ascend and differ, which makes the expected picks unambiguous.
const std::vector<P> kXyz{{1, "x"}, {2, "y"}, {3, "z"}};

bool OddFirst(int n, const std::string&) {
    return n % 2 == 1;
}

TEST(TupleLazyTest, WhereReadsTheInputAtEveryEnumeration) {
    int calls = 0;
    // Building the query calls nothing. Each walk then tests all three items anew, so two walks
    // give six calls and no result is cached.
    auto odd = TE::Where(kXyz, [&calls](int n, const std::string& s) {
        ++calls;
        return OddFirst(n, s);
    });
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(Drain(odd), ElementsAre(P{1, "x"}, P{3, "z"}));
    Drain(odd);
    EXPECT_EQ(calls, 6);
}

TEST(TupleLazyTest, SelectAndSelectMany) {
    EXPECT_THAT(Drain(TE::Select(kXyz, [](int n, const std::string& s) { return s + std::to_string(n); })),
                ElementsAre("x1", "y2", "z3"));
    // Each item gives n - 1 copies of n: none for 1, one for 2 and two for 3. The empty result in
    // front must be passed over without ending the walk.
    EXPECT_THAT(
        Drain(TE::SelectMany(kXyz, [](int n, const std::string&) { return std::vector<int>(n - 1, n); })),
        ElementsAre(2, 3, 3));
}

TEST(TupleLazyTest, GroupByKeepsFirstAppearanceAndInputOrder) {
    // Equal keys are not adjacent here, so a group must gather items from the whole input. Groups
    // come in the order in which their keys first appear: a, b, c.
    const std::vector<P> pairs{{1, "a"}, {2, "b"}, {3, "a"}, {4, "c"}, {5, "b"}};
    auto groups = Drain(TE::GroupBy(pairs, [](int, const std::string& s) { return s; }));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].Key(), "a");
    EXPECT_THAT(groups[0], ElementsAre(P{1, "a"}, P{3, "a"}));
    EXPECT_EQ(groups[1].Key(), "b");
    EXPECT_THAT(groups[1], ElementsAre(P{2, "b"}, P{5, "b"}));
    EXPECT_EQ(groups[2].Key(), "c");

    // Absent keys form one group of their own.
    auto byOptional = Drain(TE::GroupBy(pairs, [](int n, const std::string&) {
        // The keys for 1 to 5 are 1, 0, 1, absent, absent. The absent ones come last and hold the
        // items 4 and 5.
        return n > 3 ? std::optional<int>() : std::optional<int>(n % 2);
    }));
    ASSERT_EQ(byOptional.size(), 3u);
    EXPECT_EQ(byOptional[2].Key(), std::nullopt);
    EXPECT_EQ(byOptional[2].size(), 2u);
}

TEST(TupleLazyTest, OrderByIsStableAndComputesEachKeyOnce) {
    // Two items share the key 2 and differ only in their text, so the result shows whether equal
    // keys keep their input order.
    const std::vector<P> pairs{{2, "first two"}, {1, "one"}, {2, "second two"}};
    int calls = 0;
    auto ordered = TE::OrderBy(pairs, [&calls](int n, const std::string&) {
        ++calls;
        return n;
    });
    EXPECT_THAT(Drain(ordered), ElementsAre(P{1, "one"}, P{2, "first two"}, P{2, "second two"}));
    // Three items give three calls, so the keys are stored before sorting and not computed again
    // for each comparison.
    EXPECT_EQ(calls, 3);
}

TEST(TupleFoldTest, AggregateAnyAndAll) {
    auto sum = [](int acc, int n, const std::string&) { return acc + n; };
    const std::vector<P> none;
    // The fold starts from the seed: 10 + 1 + 2 = 13. With no items the seed comes back unchanged.
    EXPECT_EQ(TE::Aggregate(std::vector<P>{{1, "x"}, {2, "y"}}, 10, sum), 13);
    EXPECT_EQ(TE::Aggregate(none, 10, sum), 10);
    EXPECT_FALSE(TE::Any(none, OddFirst));
    // All holds for an empty input because no item breaks the condition, while Any needs at least
    // one match.
    EXPECT_TRUE(TE::All(none, OddFirst));
    EXPECT_TRUE(TE::Any(kXyz, OddFirst));
    EXPECT_FALSE(TE::All(kXyz, OddFirst));
}

TEST(TupleFoldTest, MinAndMax) {
    auto number = [](int n, const std::string&) { return n; };
    // An empty text becomes an absent value, so this selector covers results that can say
    // "nothing", unlike the plain int of `number`.
    auto text = [](int, const std::string& s) {
        return s.empty() ? std::optional<std::string>() : std::optional(s);
    };
    const std::vector<P> none;
    EXPECT_EQ(TE::Min(kXyz, number), 1);
    EXPECT_EQ(TE::Max(kXyz, number), 3);
    try {
        // An int has no way to express a missing result, so an empty input must throw. The
        // optional selector below gives std::nullopt for the same input.
        TE::Min(none, number);
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Sequence contains no elements");
    }
    EXPECT_EQ(TE::Min(none, text), std::nullopt);
    EXPECT_EQ(TE::Max(std::vector<P>{{1, ""}, {2, "b"}, {3, "a"}}, text), "b") << "absent values are skipped";
    // std::optional orders an absent value before any present one, so a plain comparison would
    // pick the first item here. Skipping absent values makes "a" the minimum.
    EXPECT_EQ(TE::Min(std::vector<P>{{1, ""}, {2, "b"}, {3, "a"}}, text), "a");
}

TEST(TuplePickTest, ElementPicks) {
    auto never = [](int, const std::string&) { return false; };
    auto big = [](int n, const std::string&) { return n >= 2; };
    auto two = [](int n, const std::string&) { return n == 2; };
    // A case either names the expected pair or leaves it empty and names the error text. The picks
    // are wrapped in functions so that they run inside the loop, where a throw can be caught.
    struct Case {
        const char* name;
        std::function<P()> pick;
        std::optional<P> expected;  // none: fails with `error`
        const char* error;
    };
    const char* kNoMatch = "Sequence contains no matching element";
    const char* kMany = "Sequence contains more than one matching element";
    // The default pair is a value-initialized P, that is 0 and an empty text. SingleOrDefault
    // falls back to it only when nothing matches; with `big`, both 2 and 3 match and it throws as
    // Single does.
    const Case cases[] = {
        {"First", [&] { return TE::First(kXyz, big); }, P{2, "y"}, nullptr},
        {"FirstNoMatch", [&] { return TE::First(kXyz, never); }, std::nullopt, kNoMatch},
        {"FirstOrDefaultNoMatch", [&] { return TE::FirstOrDefault(kXyz, never); }, P{0, ""}, nullptr},
        {"Last", [&] { return TE::Last(kXyz, big); }, P{3, "z"}, nullptr},
        {"LastNoMatch", [&] { return TE::Last(kXyz, never); }, std::nullopt, kNoMatch},
        {"LastOrDefaultNoMatch", [&] { return TE::LastOrDefault(kXyz, never); }, P{0, ""}, nullptr},
        {"Single", [&] { return TE::Single(kXyz, two); }, P{2, "y"}, nullptr},
        {"SingleNoMatch", [&] { return TE::Single(kXyz, never); }, std::nullopt, kNoMatch},
        {"SingleTwoMatches", [&] { return TE::Single(kXyz, big); }, std::nullopt, kMany},
        {"SingleOrDefaultNoMatch", [&] { return TE::SingleOrDefault(kXyz, never); }, P{0, ""}, nullptr},
        {"SingleOrDefaultTwoMatches", [&] { return TE::SingleOrDefault(kXyz, big); }, std::nullopt, kMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(c.pick(), *c.expected);
            continue;
        }
        try {
            c.pick();
            ADD_FAILURE() << "no error";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(TuplePickTest, FirstStopsReadingAtTheMatch) {
    auto log = std::make_shared<ProbeLog>();
    // The first item already matches, so one advance is enough and the input is disposed without
    // reading the other two. The expected pair is in parentheses because the macro would split it
    // at its comma.
    EXPECT_EQ(TE::First(Probe<P>(log, "a", kXyz), [](int n, const std::string&) { return n == 1; }),
              (P{1, "x"}));
    EXPECT_EQ(log->Count("a.next"), 1);
    EXPECT_EQ(log->Count("a.dispose"), 1);
}

TEST(TupleLoopTest, ForEachSafeForEachAndSplit) {
    std::vector<std::string> seen;
    TE::ForEach(kXyz, [&seen](int n, const std::string& s) { seen.push_back(s + std::to_string(n)); });
    EXPECT_THAT(seen, ElementsAre("x1", "y2", "z3"));

    std::vector<P> source{{1, "x"}, {2, "y"}};
    int calls = 0;
    // The action appends to the vector being walked, which may move its storage, so the loop has
    // to run over a copy. The two added items are not visited: two calls, four items at the end.
    TE::SafeForEach(source, [&](int n, const std::string& s) {
        ++calls;
        source.emplace_back(n + 10, s);
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(source.size(), 4u);

    // The matching items come first in the returned pair, and both halves keep the input order.
    auto [even, odd] = TE::Split(kXyz, [](int n, const std::string&) { return n % 2 == 0; });
    EXPECT_THAT(even, ElementsAre(P{2, "y"}));
    EXPECT_THAT(odd, ElementsAre(P{1, "x"}, P{3, "z"}));
}

TEST(TupleLoopTest, AnErrorOfTheActionReleasesTheInput) {
    auto log = std::make_shared<ProbeLog>();
    // The exception must reach the caller unchanged, and the input has to be disposed on the way
    // out although the walk did not finish.
    EXPECT_THROW(
        TE::ForEach(Probe<P>(log, "a", kXyz), [](int, const std::string&) { throw ProbeError("no"); }),
        ProbeError);
    EXPECT_EQ(log->Count("a.dispose"), 1);
}

TEST(TupleContainerTest, ToDictionaryAndUnzip) {
    // The keys are given as b, a to show that the dictionary keeps insertion order and does not
    // sort.
    auto dictionary = TE::ToDictionary(std::vector<std::pair<std::string, int>>{{"b", 2}, {"a", 1}});
    EXPECT_THAT(dictionary, ElementsAre(std::pair<const std::string, int>{"b", 2},
                                        std::pair<const std::string, int>{"a", 1}));
    // A repeated key is an error here; neither the first nor the last value wins silently.
    EXPECT_THROW(TE::ToDictionary(std::vector<std::pair<std::string, int>>{{"x", 1}, {"x", 2}}),
                 Engine::DuplicateKeyException);
    EXPECT_THROW(TE::ToDictionary(std::vector<std::pair<std::shared_ptr<int>, int>>{{nullptr, 1}}),
                 Engine::ArgumentNullException);

    // Both lists keep the input order, so equal positions still belong together. An empty input
    // gives two empty lists.
    auto [numbers, texts] = TE::Unzip(std::vector<P>{{1, "x"}, {2, "y"}});
    EXPECT_THAT(numbers, ElementsAre(1, 2));
    EXPECT_THAT(texts, ElementsAre("x", "y"));
    auto [noNumbers, noTexts] = TE::Unzip(std::vector<P>{});
    EXPECT_TRUE(noNumbers.empty());
    EXPECT_TRUE(noTexts.empty());
}

TEST(TupleContainerTest, MapEntriesArePairs) {
    // A map holds pairs with a const key, and the helpers must accept those as they accept the
    // plain pairs used above.
    const std::map<std::string, int> map{{"a", 1}, {"b", 2}};
    EXPECT_EQ(TE::First(map, [](const std::string&, int v) { return v == 2; }).first, "b");
    EXPECT_EQ(TE::ToDictionary(map).at("a"), 1);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
