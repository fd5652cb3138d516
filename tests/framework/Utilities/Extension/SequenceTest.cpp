/*
 * Checks how a walk over a Sequence behaves, whether the elements come from a standard container,
 * a Dictionary or a probe. The same protocol is driven from both ends: range-for and the standard
 * algorithms go through begin() and end(), while the life cycle test calls MoveNext, Current,
 * Reset and Dispose by hand. A sequence over a named container reads that container live, so
 * changing it between walks is fine, but changing it during a walk must throw on the next advance.
 * Probes write to a shared log, which lets the last tests count disposals.
 */
#include "framework/Utilities/Extension/Sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <forward_list>
#include <functional>
#include <list>
#include <map>
#include <numeric>
#include <ranges>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Kernel/Log.h"
#include "framework/Utilities/Extension/Dictionary.h"
#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using Testing::Drain;
using ::testing::ElementsAre;
using Testing::Probe;
using Testing::ProbeError;
using Testing::ProbeLog;

static_assert(std::ranges::input_range<Sequence<int>>);
// The const form is checked separately because begin() and end() must also work on a const
// sequence, which is how the first test and many callers hold one.
static_assert(std::ranges::input_range<const Sequence<int>&>);

TEST(SequenceTest, WorksWithRangeForAndTheStandardAlgorithms) {
    std::vector<int> items{3, 1, 2};
    const Sequence<int> sequence = AsSequence(items);

    int sum = 0;
    for (int x : sequence) sum += x;
    EXPECT_EQ(sum, 6);
    // std::accumulate takes both iterators as one type, so this also needs begin() and end() to
    // return the same type. The start value is included: 10 + 3 + 1 + 2 = 16.
    EXPECT_EQ(std::accumulate(sequence.begin(), sequence.end(), 10), 16);
    EXPECT_EQ(std::ranges::count_if(sequence, [](int x) { return x > 1; }), 2);
    EXPECT_EQ(*std::ranges::find(sequence, 1), 1);
    std::vector<int> copy;
    std::ranges::copy(sequence, std::back_inserter(copy));
    EXPECT_EQ(copy, items);
}

TEST(SequenceTest, ALvalueContainerIsReReadByEveryEnumeration) {
    std::vector<int> items{1, 2};
    // The sequence refers to `items` and holds no copy, so the later push_back shows up in the
    // second walk. The vector therefore has to outlive the sequence.
    auto sequence = AsSequence(items);
    EXPECT_THAT(Drain(sequence), ElementsAre(1, 2));
    items.push_back(3);
    EXPECT_THAT(Drain(sequence), ElementsAre(1, 2, 3));
}

TEST(SequenceTest, AnRvalueContainerIsOwned) {
    Sequence<std::string> sequence;
    {
        std::vector<std::string> items{"x", "y"};
        // The moved vector dies at the end of this block, so both walks below can only read
        // storage that the sequence itself keeps alive. The second walk shows that reading does
        // not use the items up.
        sequence = AsSequence(std::move(items));
    }
    EXPECT_THAT(Drain(sequence), ElementsAre("x", "y"));
    EXPECT_THAT(Drain(sequence), ElementsAre("x", "y"));
}

TEST(SequenceTest, MapEntriesLoseTheConstOfTheirKey) {
    std::map<std::string, int> map{{"a", 1}, {"b", 2}};
    // The value type of a map is a pair with a const key. The element type here has a plain key,
    // so entries can be assigned and collected like other pairs.
    Sequence<std::pair<std::string, int>> entries = AsSequence(map);
    EXPECT_THAT(Drain(entries),
                ElementsAre(std::pair<std::string, int>{"a", 1}, std::pair<std::string, int>{"b", 2}));
}

// Changing a container that is being walked must fail clearly, never walk freed memory.
TEST(SequenceTest, ChangingASizedContainerDuringAWalkFailsWithInvalidOperation) {
    std::vector<int> vector{1, 2, 3};
    std::list<int> list{1, 2, 3};
    std::set<int> set{1, 2, 3};
    // The container comes in by reference, so the sequence walks the same object that `grow`
    // changes. The body changes it after an item was handed out, and the exception comes from the
    // advance that follows.
    auto walkAndGrow = [](auto& container, auto grow) {
        for ([[maybe_unused]] int x : AsSequence(container)) grow(container);
    };
    EXPECT_THROW(walkAndGrow(vector, [](auto& c) { c.push_back(9); }), Engine::InvalidOperationException);
    EXPECT_THROW(walkAndGrow(list, [](auto& c) { c.erase(c.begin()); }), Engine::InvalidOperationException);
    // The inserted value has to be new, or the set would stay unchanged: with three items it is 3
    // + 10 = 13, which is not among 1, 2 and 3.
    EXPECT_THROW(walkAndGrow(set, [](auto& c) { c.insert(static_cast<int>(c.size()) + 10); }),
                 Engine::InvalidOperationException);
    try {
        // The vector still holds the 9 from the first check, so this walk shrinks it from four
        // items to three. Shrinking must be noticed just as growing is.
        walkAndGrow(vector, [](auto& c) { c.pop_back(); });
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Collection was modified; enumeration operation may not execute.");
    }
}

// A change that keeps the size, the current element erased among them: the next advance fails,
// and the walk never steps on what the change freed.
template <class C, class F>
void ExpectTheChangeAfterTheFirstItemFails(C container, F change) {
    // `container` is a by-value parameter, so each case changes its own object. It is still an
    // lvalue inside, which makes the sequence read it live. The count must end at 1: the change
    // happens during the first item, and the next advance throws before a second one is handed
    // out.
    int seen = 0;
    try {
        for ([[maybe_unused]] const auto& item : AsSequence(container))
            if (++seen == 1) change(container);
        ADD_FAILURE() << "the walk ended without noticing the change";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), SequenceErrors::kCollectionModified);
    }
    EXPECT_EQ(seen, 1);
}

TEST(SequenceTest, AnyChangeOfAWalkedContainerFailsTheNextAdvance) {
    // std::function gives every case the same type although each one instantiates the helper with
    // a different container, so all of them fit in one array.
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"list: the front out, one more at the back",
         [] {
             // One item leaves and one arrives, so the size is 3 before and after. Comparing sizes
             // alone would miss this change.
             ExpectTheChangeAfterTheFirstItemFails(std::list<int>{1, 2, 3}, [](auto& c) {
                 c.pop_front();
                 c.push_back(9);
             });
         }},
        {"list: a later item replaced",
         [] {
             ExpectTheChangeAfterTheFirstItemFails(std::list<int>{1, 2, 3}, [](auto& c) {
                 c.pop_back();
                 c.push_back(9);
             });
         }},
        {"forward list: the front replaced",
         [] {
             ExpectTheChangeAfterTheFirstItemFails(std::forward_list<int>{1, 2, 3}, [](auto& c) {
                 c.pop_front();
                 c.push_front(9);
             });
         }},
        {"vector: the front out, one more at the back",
         [] {
             ExpectTheChangeAfterTheFirstItemFails(std::vector<int>{1, 2, 3}, [](auto& c) {
                 c.erase(c.begin());
                 c.push_back(9);
             });
         }},
        {"vector: an item overwritten",
         [] {
             // Overwriting an item changes neither the size nor the storage, and the iterators
             // stay valid. The next advance must fail all the same.
             ExpectTheChangeAfterTheFirstItemFails(std::vector<int>{1, 2, 3}, [](auto& c) { c[2] = 7; });
         }},
        {"deque: the front out, one more at the back",
         [] {
             ExpectTheChangeAfterTheFirstItemFails(std::deque<int>{1, 2, 3}, [](auto& c) {
                 c.pop_front();
                 c.push_back(9);
             });
         }},
        {"set: the current item replaced",
         [] {
             // A set is walked in ascending order, so 1 is the current item and erasing it frees
             // the node the walk stands on. Moving on from that node would read freed memory, so
             // the change has to be found first.
             ExpectTheChangeAfterTheFirstItemFails(std::set<int>{1, 2, 3}, [](auto& c) {
                 c.erase(1);
                 c.insert(9);
             });
         }},
        {"map: the current entry replaced",
         [] {
             ExpectTheChangeAfterTheFirstItemFails(std::map<int, int>{{1, 1}, {2, 2}}, [](auto& c) {
                 c.erase(1);
                 c.emplace(9, 9);
             });
         }},
        {"unordered map: an entry replaced",
         [] {
             ExpectTheChangeAfterTheFirstItemFails(std::unordered_map<int, int>{{1, 1}, {2, 2}}, [](auto& c) {
                 // The order of an unordered map is unspecified, so the key to erase is read from
                 // begin() instead of being written out.
                 c.erase(c.begin()->first);
                 c.emplace(9, 9);
             });
         }},
        {"dictionary: the current entry replaced",
         [] {
             ExpectTheChangeAfterTheFirstItemFails(Dictionary<int, int>{{1, 1}, {2, 2}, {3, 3}}, [](auto& c) {
                 c.Remove(1);
                 c.Add(9, 9);
             });
         }},
        {"dictionary: moved away",
         [] {
             ExpectTheChangeAfterTheFirstItemFails(Dictionary<int, int>{{1, 1}, {2, 2}}, [](auto& c) {
                 // `taken` is destroyed when the lambda returns, so the moved entries are already
                 // gone when the walk tries to advance.
                 Dictionary<int, int> taken = std::move(c);
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

TEST(SequenceTest, EnumeratorLifeCycle) {
    // The temporary vector and the temporary sequence both end with this statement, so the
    // enumerator must keep alive whatever it reads.
    auto e = AsSequence(std::vector<int>{7}).GetEnumerator();
    EXPECT_THROW(e->Current(), Engine::InvalidOperationException);  // before the first advance
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(e->Current(), 7);
    EXPECT_THROW(e->Reset(), Engine::NotSupportedException);
    EXPECT_FALSE(e->MoveNext());
    EXPECT_THROW(e->Current(), Engine::InvalidOperationException);  // after the end
    // Asking again after the end keeps giving false, and a repeated Dispose is harmless, so
    // callers need not track either.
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
        // Copies of an iterator share one enumeration. It stays open while either copy lives, and
        // is disposed once when the block ends.
        auto it = sequence.begin();
        auto copy = it;
        EXPECT_EQ(*copy, 1);
        EXPECT_EQ(log->Count("a.dispose"), 0);
    }
    EXPECT_EQ(log->Count("a.dispose"), 1);
    // Leaving the loop early destroys its hidden iterators, which disposes this second enumeration
    // too and brings the count to 2.
    for (int x : sequence)
        if (x == 2) break;
    EXPECT_EQ(log->Count("a.dispose"), 2);
}

TEST(SequenceTest, AFailingDisposalInAnIteratorIsLoggedNotThrown) {
    // The capture has to exist before the iterator is destroyed. The disposal runs in a
    // destructor, and an exception leaving a destructor would normally end the program, so the log
    // is where the failure can be seen.
    Engine::LogCapture capture;
    auto log = std::make_shared<ProbeLog>();
    auto sequence = Probe<int>(log, "a", {1}, {.failOnDispose = true});
    { auto it = sequence.begin(); }
    EXPECT_TRUE(capture.Contains(Engine::LogType::Exception, "a dispose failed"));
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
