/*
 * Checks helpers over the standard containers: taking an item or a default, turning sequences into
 * stacks and queues, clearing, reshaping arrays, and adding or looking up by position. A recurring
 * rule is that a refused request leaves the container as it was, so several tests look at the
 * contents after an exception too. Vectors, sets and lists are mixed because helpers accept more
 * than one container type. Stacks and queues cannot be iterated, so two local helpers empty copies
 * of them into vectors for comparison.
 */
#include "framework/Utilities/Extension/CollectionExtensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <queue>
#include <set>
#include <stack>
#include <string>
#include <vector>

#include "tests/framework/Utilities/Extension/Probe.h"
#include "tests/framework/Utilities/Extension/RandomScript.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

namespace CE = CollectionExtensions;
namespace CX = CollectionExtension;
using ::testing::ElementsAre;
using Testing::ProbeError;

// Takes the stack by value, so the caller's keeps its items; the result lists the top first.
template <class T>
std::vector<T> PopAll(std::stack<T> stack) {
    std::vector<T> out;
    for (; !stack.empty(); stack.pop()) out.push_back(stack.top());
    return out;
}
// Works on a copy as well; the oldest item, at the front, comes first.
template <class T>
std::vector<T> DequeueAll(std::queue<T> queue) {
    std::vector<T> out;
    for (; !queue.empty(); queue.pop()) out.push_back(queue.front());
    return out;
}

TEST(CollectionDefaultsTest, PeekPopAndDequeueGiveADefaultWhenEmpty) {
    // Counts the runs of the factory: one for the empty stack and one more for the empty queue, so
    // 2 at the end.
    int calls = 0;
    auto seven = [&calls] {
        ++calls;
        return 7;
    };
    std::stack<int> stack;
    // Without a factory the default is a value-initialised int, 0.
    EXPECT_EQ(CE::PopOrDefault(stack), 0);
    EXPECT_EQ(CE::PeekOrDefault(stack), 0);
    EXPECT_EQ(CE::PopOrDefault(stack, seven), 7);
    EXPECT_EQ(calls, 1);
    // The default is handed back but not stored.
    EXPECT_TRUE(stack.empty());
    stack.push(1);
    stack.push(2);
    EXPECT_EQ(CE::PeekOrDefault(stack, seven), 2);
    EXPECT_EQ(CE::PopOrDefault(stack, seven), 2);
    EXPECT_EQ(calls, 1) << "the factory runs only for an empty container";
    EXPECT_THAT(PopAll(stack), ElementsAre(1));

    std::queue<int> queue;
    EXPECT_EQ(CE::DequeueOrDefault(queue), 0);
    EXPECT_EQ(CE::PeekOrDefault(queue, seven), 7);
    queue.push(5);
    queue.push(6);
    EXPECT_EQ(CE::PeekOrDefault(queue), 5);
    EXPECT_EQ(CE::DequeueOrDefault(queue, seven), 5);
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(DequeueAll(queue), ElementsAre(6));
}

TEST(CollectionDefaultsTest, StacksAndQueuesFromSequences) {
    const std::vector<int> items{1, 2, 3};
    // Items are pushed in sequence order, so the last one, 3, ends up on top.
    EXPECT_THAT(PopAll(CE::ToStack(items)), ElementsAre(3, 2, 1));
    EXPECT_THAT(DequeueAll(CE::ToQueue(items)), ElementsAre(1, 2, 3));

    std::stack<int> stack;
    stack.push(0);
    StackExtensions::PushRange(stack, items);
    EXPECT_THAT(PopAll(stack), ElementsAre(3, 2, 1, 0));

    std::queue<int> queue;
    queue.push(0);
    QueueExtensions::AddRange(queue, std::list<int>{1, 2});
    EXPECT_THAT(DequeueAll(queue), ElementsAre(0, 1, 2));
}

TEST(CollectionDefaultsTest, DequeueIntoList) {
    std::queue<int> queue;
    for (int i : {1, 2, 3}) queue.push(i);
    EXPECT_THAT(QueueExtensions::DequeueIntoList(queue, 2), ElementsAre(1, 2));
    EXPECT_TRUE(QueueExtensions::DequeueIntoList(queue, 0).empty());
    EXPECT_EQ(queue.size(), 1u);
    // Two are asked for and one is left. The request fails before anything is removed, so the 3 is
    // still queued afterwards.
    EXPECT_THROW(QueueExtensions::DequeueIntoList(queue, 2), Engine::InvalidOperationException);
    ASSERT_EQ(queue.size(), 1u) << "a request for more than is queued takes nothing";
    EXPECT_EQ(queue.front(), 3);
}

using CollectionChoiceTest = Testing::RandomFixture;

TEST_F(CollectionChoiceTest, ChoiceDrawsAPositionFromTheSharedSource) {
    // The random source is scripted to answer 2, which picks the third item. The recorded range
    // runs from 0 to the item count, 3, so its upper bound is exclusive.
    random->ints = {2};
    EXPECT_EQ(CE::Choice(std::vector<std::string>{"x", "y", "z"}), "z");
    EXPECT_THAT(random->intRanges, ElementsAre(std::pair<int, int>{0, 3}));
    // A number is ready to be drawn, and the empty collection is refused all the same.
    random->ints = {0};
    EXPECT_THROW(CE::Choice(std::vector<int>{}), Engine::ArgumentOutOfRangeException);
}

TEST(CollectionClearTest, ClearVisitsEveryItemThenClears) {
    // A std::set iterates in ascending order, which makes the order of the visits certain.
    std::set<int> set{1, 2, 3};
    std::vector<int> seen;
    CE::Clear(set, [&seen](int x) { seen.push_back(x); });
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
    EXPECT_TRUE(set.empty());

    std::vector<int> kept{1, 2};
    // The action throws on the first item, before any clearing, so both items remain.
    EXPECT_THROW(CE::Clear(kept, [](int) { throw ProbeError("no"); }), ProbeError);
    EXPECT_EQ(kept.size(), 2u) << "a failing action leaves the collection uncleared";
}

TEST(CollectionArrayTest, AsReadOnlyShowsLaterChanges) {
    std::vector<int> array{1, 2};
    // The view refers to the array's own storage instead of copying it, so the array has to
    // outlive the view.
    auto view = CE::AsReadOnly(array);
    array[0] = 9;
    EXPECT_EQ(view[0], 9);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(view[0])>>, "the view cannot write");
}

TEST(CollectionArrayTest, JaggedAndTwoDimensionalArrays) {
    // Each inner vector becomes one index of dimension 0: three rows of two, with 6 at (2, 1).
    auto grid = CE::To2DArray(std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 6}});
    EXPECT_EQ(grid.GetLength(0), 3);
    EXPECT_EQ(grid.GetLength(1), 2);
    EXPECT_EQ(grid(2, 1), 6);
    EXPECT_THAT(CE::ToJaggedArray(grid),
                ElementsAre(ElementsAre(1, 2), ElementsAre(3, 4), ElementsAre(5, 6)));

    // Two empty rows have equal lengths and count as rectangular, while an outer array with no
    // rows at all is refused below.
    auto flat = CE::To2DArray(std::vector<std::vector<int>>{{}, {}});
    EXPECT_EQ(flat.GetLength(0), 2);
    EXPECT_EQ(flat.GetLength(1), 0);

    for (const auto& jagged : {std::vector<std::vector<int>>{{1, 2}, {3}}, std::vector<std::vector<int>>{}}) {
        // The message is checked along with the type, hence the try block; without ADD_FAILURE a
        // call that threw nothing would pass.
        try {
            CE::To2DArray(jagged);
            ADD_FAILURE() << "no error";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "The given jagged array is not rectangular");
        }
    }
}

TEST(CollectionAddTest, AddNotNullAndAddUnique) {
    std::vector<std::shared_ptr<int>> list;
    EXPECT_FALSE(CX::AddNotNull(list, std::shared_ptr<int>()));
    EXPECT_TRUE(CX::AddNotNull(list, std::make_shared<int>(1)));
    EXPECT_EQ(list.size(), 1u);

    std::set<std::string> set{"x"};
    // The result tells whether the item was added. A vector would accept a second 1, so there the
    // helper has to look for it first.
    EXPECT_FALSE(CX::AddUnique(set, std::string("x")));
    EXPECT_TRUE(CX::AddUnique(set, std::string("y")));
    std::vector<int> numbers{1};
    EXPECT_FALSE(CX::AddUnique(numbers, 1));
    EXPECT_THAT(numbers, ElementsAre(1));
}

TEST(CollectionAddTest, ContainsAllAndAny) {
    const std::set<int> source{1, 2, 3};
    const std::vector<int> none;
    // With nothing asked for, "all" holds and "any" does not.
    EXPECT_TRUE(CX::ContainsAll(source, none));
    EXPECT_FALSE(CX::ContainsAny(source, none));
    EXPECT_TRUE(CX::ContainsAll(source, std::vector<int>{1, 3}));
    EXPECT_FALSE(CX::ContainsAll(source, std::vector<int>{1, 4}));
    EXPECT_TRUE(CX::ContainsAny(std::vector<int>{4, 5, 1}, std::vector<int>{9, 1}));
}

TEST(CollectionAddTest, PositionsWithDefaults) {
    const std::vector<int> list{10, 20, 30};
    const std::set<int> set{10, 20, 30};
    // 0 and 2 are the ends of the three items; -1 and 3 lie just outside.
    for (int index : {-1, 0, 2, 3}) {
        const bool valid = index == 0 || index == 2;
        EXPECT_EQ(CX::HasIndex(list, index), valid) << index;
        EXPECT_EQ(CX::HasIndex(set, index), valid) << index;
    }
    EXPECT_EQ(CX::IndexOrDefault(list, 1), 20);
    // A set has no index operator, so position 2 means the third item in iteration order, 30.
    EXPECT_EQ(CX::IndexOrDefault(set, 2), 30);
    EXPECT_EQ(CX::IndexOrDefault(list, 3), 0);
    EXPECT_EQ(CX::IndexOrDefault(set, -1, 5), 5);
}

TEST(CollectionAddTest, InsertAtIndexGrowsTheListAndOverwrites) {
    struct Case {
        std::vector<std::string> list;
        int index;
        std::vector<std::string> expected;
    };
    // An index inside the list replaces: b becomes x and the size stays 3. Past the end, the gap
    // is filled with default items: index 5 on three items adds two empty strings and then x, for
    // a size of 6.
    const Case cases[] = {
        {{"a", "b", "c"}, 1, {"a", "x", "c"}},
        {{"a", "b", "c"}, 5, {"a", "b", "c", "", "", "x"}},
        {{}, 2, {"", "", "x"}},
    };
    // Copied for each case, because the call changes the list and the table is const.
    for (Case c : cases) {
        CX::InsertAtIndex(c.list, c.index, std::string("x"));
        EXPECT_EQ(c.list, c.expected);
    }
    std::vector<int> list{1};
    // A negative index is refused before the list is touched.
    EXPECT_THROW(CX::InsertAtIndex(list, -1, 5), Engine::ArgumentOutOfRangeException);
    EXPECT_THAT(list, ElementsAre(1));
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
