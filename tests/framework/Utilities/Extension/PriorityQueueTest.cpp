/*
 * Pins the order in which PriorityQueue hands out its elements, how a custom comparison changes
 * that order, and what an empty queue or a failed Enqueue leaves behind. A comparison result above
 * zero puts its first argument ahead of the second, and ties keep insertion order.
 */
#include "framework/Utilities/Extension/PriorityQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using ::testing::ElementsAre;

// Empties the queue as a side effect, which lets a test refill the same object. Checking Count
// first keeps Dequeue from throwing at the end.
template <class E, class P>
std::vector<E> DequeueAll(PriorityQueue<E, P>& queue) {
    std::vector<E> out;
    while (queue.Count() > 0) out.push_back(queue.Dequeue());
    return out;
}

TEST(PriorityQueueTest, GreatestPriorityFirstAndFirstInFirstOutAmongEquals) {
    PriorityQueue<std::string, int> queue;
    queue.Enqueue("x", 1);
    queue.Enqueue("y", 3);
    queue.Enqueue("z", 2);
    EXPECT_THAT(DequeueAll(queue), ElementsAre("y", "z", "x"));

    // The three elements of priority 5 keep their insertion order although "a" was added between
    // them; "a" has priority 1 and leaves last.
    queue.Enqueue("x", 5);
    queue.Enqueue("y", 5);
    queue.Enqueue("a", 1);
    queue.Enqueue("z", 5);
    EXPECT_EQ(queue.Count(), 4);
    EXPECT_THAT(DequeueAll(queue), ElementsAre("x", "y", "z", "a"));
}

// The result is positive when a is the smaller, so small priorities win: Compare(1, 9) gives 8.
struct Reversed {
    int Compare(int a, int b) const { return b - a; }
};

TEST(PriorityQueueTest, AComparisonOrComparerSetsTheOrder) {
    PriorityQueue<std::string, int> byFunction([](const int& a, const int& b) { return b - a; });
    PriorityQueue<std::string, int> byComparer{Reversed{}};
    // Reversing the priorities must not reverse ties: low1 still leaves before low2.
    for (auto* queue : {&byFunction, &byComparer}) {
        queue->Enqueue("high", 9);
        queue->Enqueue("low1", 1);
        queue->Enqueue("low2", 1);
        EXPECT_THAT(DequeueAll(*queue), ElementsAre("low1", "low2", "high"));
    }
}

TEST(PriorityQueueTest, PeekAndTheEmptyQueue) {
    PriorityQueue<std::string, int> queue;
    EXPECT_THROW(queue.Peek(), Engine::IndexOutOfRangeException);
    EXPECT_THROW(queue.Dequeue(), Engine::IndexOutOfRangeException);
    EXPECT_EQ(queue.Count(), 0);
    queue.Enqueue("x", 1);
    EXPECT_EQ(queue.Peek(), "x");
    EXPECT_EQ(queue.Peek(), "x");
    EXPECT_EQ(queue.Count(), 1);
}

TEST(PriorityQueueTest, AFailedEnqueueLeavesTheQueueUnchanged) {
    PriorityQueue<std::string, std::optional<int>> optional;
    // An empty priority is refused even in an empty queue, where there is nothing to compare it
    // with.
    EXPECT_THROW(optional.Enqueue("x", std::nullopt), Engine::ArgumentNullException);
    EXPECT_EQ(optional.Count(), 0);

    bool fail = false;
    PriorityQueue<std::string, int> failing([&fail](const int& a, const int& b) {
        if (fail) throw std::runtime_error("cannot compare");
        return a - b;
    });
    // "x" goes in while the comparison still works. Adding "y" has to compare it with "x" and
    // throws, and the count of 1 shows that "y" was not left behind.
    failing.Enqueue("x", 1);
    fail = true;
    EXPECT_THROW(failing.Enqueue("y", 2), std::runtime_error);
    EXPECT_EQ(failing.Count(), 1);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
