#include "framework/Utilities/Extension/Sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <numeric>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "engine/Kernel/Log.h"
#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using Testing::Drain;
using ::testing::ElementsAre;
using Testing::Probe;
using Testing::ProbeError;
using Testing::ProbeLog;

static_assert(std::ranges::input_range<Sequence<int>>);
static_assert(std::ranges::input_range<const Sequence<int>&>);

TEST(SequenceTest, WorksWithRangeForAndTheStandardAlgorithms) {
    std::vector<int> items{3, 1, 2};
    const Sequence<int> sequence = AsSequence(items);

    int sum = 0;
    for (int x : sequence) sum += x;
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(std::accumulate(sequence.begin(), sequence.end(), 10), 16);
    EXPECT_EQ(std::ranges::count_if(sequence, [](int x) { return x > 1; }), 2);
    EXPECT_EQ(*std::ranges::find(sequence, 1), 1);
    std::vector<int> copy;
    std::ranges::copy(sequence, std::back_inserter(copy));
    EXPECT_EQ(copy, items);
}

TEST(SequenceTest, ALvalueContainerIsReReadByEveryEnumeration) {
    std::vector<int> items{1, 2};
    auto sequence = AsSequence(items);
    EXPECT_THAT(Drain(sequence), ElementsAre(1, 2));
    items.push_back(3);
    EXPECT_THAT(Drain(sequence), ElementsAre(1, 2, 3));
}

TEST(SequenceTest, AnRvalueContainerIsOwned) {
    Sequence<std::string> sequence;
    {
        std::vector<std::string> items{"x", "y"};
        sequence = AsSequence(std::move(items));
    }
    EXPECT_THAT(Drain(sequence), ElementsAre("x", "y"));
    EXPECT_THAT(Drain(sequence), ElementsAre("x", "y"));
}

TEST(SequenceTest, MapEntriesLoseTheConstOfTheirKey) {
    std::map<std::string, int> map{{"a", 1}, {"b", 2}};
    Sequence<std::pair<std::string, int>> entries = AsSequence(map);
    EXPECT_THAT(Drain(entries),
                ElementsAre(std::pair<std::string, int>{"a", 1}, std::pair<std::string, int>{"b", 2}));
}

// Changing a container that is being walked must fail clearly, never walk freed memory.
TEST(SequenceTest, ChangingASizedContainerDuringAWalkFailsWithInvalidOperation) {
    std::vector<int> vector{1, 2, 3};
    std::list<int> list{1, 2, 3};
    std::set<int> set{1, 2, 3};
    auto walkAndGrow = [](auto& container, auto grow) {
        for ([[maybe_unused]] int x : AsSequence(container)) grow(container);
    };
    EXPECT_THROW(walkAndGrow(vector, [](auto& c) { c.push_back(9); }), Engine::InvalidOperationException);
    EXPECT_THROW(walkAndGrow(list, [](auto& c) { c.erase(c.begin()); }), Engine::InvalidOperationException);
    EXPECT_THROW(walkAndGrow(set, [](auto& c) { c.insert(static_cast<int>(c.size()) + 10); }),
                 Engine::InvalidOperationException);
    try {
        walkAndGrow(vector, [](auto& c) { c.pop_back(); });
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Collection was modified; enumeration operation may not execute.");
    }
}

TEST(SequenceTest, EnumeratorLifeCycle) {
    auto e = AsSequence(std::vector<int>{7}).GetEnumerator();
    EXPECT_THROW(e->Current(), Engine::InvalidOperationException);  // before the first advance
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(e->Current(), 7);
    EXPECT_THROW(e->Reset(), Engine::NotSupportedException);
    EXPECT_FALSE(e->MoveNext());
    EXPECT_THROW(e->Current(), Engine::InvalidOperationException);  // after the end
    EXPECT_FALSE(e->MoveNext());
    e->Dispose();
    e->Dispose();
}

TEST(SequenceTest, AnEmptySequenceGivesNothing) {
    EXPECT_TRUE(Drain(Sequence<int>()).empty());
}

TEST(SequenceTest, AnIteratorDisposesItsEnumerationWhenTheLastCopyGoes) {
    auto log = std::make_shared<ProbeLog>();
    auto sequence = Probe<int>(log, "a", {1, 2, 3});
    {
        auto it = sequence.begin();
        auto copy = it;
        EXPECT_EQ(*copy, 1);
        EXPECT_EQ(log->Count("a.dispose"), 0);
    }
    EXPECT_EQ(log->Count("a.dispose"), 1);
    for (int x : sequence)
        if (x == 2) break;
    EXPECT_EQ(log->Count("a.dispose"), 2);
}

TEST(SequenceTest, AFailingDisposalInAnIteratorIsLoggedNotThrown) {
    Engine::LogCapture capture;
    auto log = std::make_shared<ProbeLog>();
    auto sequence = Probe<int>(log, "a", {1}, {.failOnDispose = true});
    { auto it = sequence.begin(); }
    EXPECT_TRUE(capture.Contains(Engine::LogType::Exception, "a dispose failed"));
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
