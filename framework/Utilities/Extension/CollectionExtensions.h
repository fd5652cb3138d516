#pragma once
// Helpers over collections, stacks, queues and arrays, in four groups:
//   CollectionExtensions  peek, pop and dequeue with a default instead of failing on an empty
//                         container, sequences to stacks and queues, a random choice from a
//                         list, clearing with a last action per item, a read-only view of an
//                         array, and jagged arrays to and from two-dimensional ones;
//   CollectionExtension   adding without duplicates or none, membership of several values,
//                         position checks and reads with a default, a write that grows the list;
//   StackExtensions       PushRange;
//   QueueExtensions       AddRange and DequeueIntoList.
#include <array>
#include <cstddef>
#include <queue>
#include <span>
#include <stack>
#include <string>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Random.h"
#include "framework/Utilities/Extension/Array2D.h"
#include "framework/Utilities/Extension/CollectionAccess.h"
#include "framework/Utilities/Extension/EnumerableExtension.h"
#include "framework/Utilities/Extension/ListExtensions.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension {

namespace CollectionExtensions {

template <class T, class C>
T PeekOrDefault(const std::stack<T, C>& stack) {
    return stack.empty() ? T{} : stack.top();
}
template <class T, class C, class F>
T PeekOrDefault(const std::stack<T, C>& stack, F&& valueFactory) {
    return stack.empty() ? T(valueFactory()) : stack.top();
}
template <class T, class C>
T PopOrDefault(std::stack<T, C>& stack) {
    if (stack.empty()) return T{};
    T top = std::move(stack.top());
    stack.pop();
    return top;
}
template <class T, class C, class F>
T PopOrDefault(std::stack<T, C>& stack, F&& valueFactory) {
    if (stack.empty()) return T(valueFactory());
    T top = std::move(stack.top());
    stack.pop();
    return top;
}

template <class T, class C>
T PeekOrDefault(const std::queue<T, C>& queue) {
    return queue.empty() ? T{} : queue.front();
}
template <class T, class C, class F>
T PeekOrDefault(const std::queue<T, C>& queue, F&& valueFactory) {
    return queue.empty() ? T(valueFactory()) : queue.front();
}
template <class T, class C>
T DequeueOrDefault(std::queue<T, C>& queue) {
    if (queue.empty()) return T{};
    T front = std::move(queue.front());
    queue.pop();
    return front;
}
template <class T, class C, class F>
T DequeueOrDefault(std::queue<T, C>& queue, F&& valueFactory) {
    if (queue.empty()) return T(valueFactory());
    T front = std::move(queue.front());
    queue.pop();
    return front;
}

// The items pushed in enumeration order: the last one on top.
template <SequenceSource R>
std::stack<ElementOf<R>> ToStack(R&& enumerable) {
    std::stack<ElementOf<R>> stack;
    detail::Walk(AsSequence(std::forward<R>(enumerable)), [&stack](const auto& item) { stack.push(item); });
    return stack;
}

// The items in enumeration order: the first one at the front.
template <SequenceSource R>
std::queue<ElementOf<R>> ToQueue(R&& enumerable) {
    std::queue<ElementOf<R>> queue;
    detail::Walk(AsSequence(std::forward<R>(enumerable)), [&queue](const auto& item) { queue.push(item); });
    return queue;
}

// The item at a position drawn from [0, count) by the engine's shared source; an empty list
// fails with an out-of-range error.
template <detail::IndexedList L>
ElementOf<L> Choice(const L& list) {
    return detail::ItemAt(list, Engine::Random::Range(0, detail::CountOf(list)));
}

// Calls `action` on every item, then clears the collection; a failing action leaves it as it was.
template <class C, class F>
void Clear(C& collection, F&& action) {
    EnumerableExtension::ForEach(collection, std::forward<F>(action));
    collection.clear();
}

// A read-only view of the array itself (no copy: later changes show through it). Writing
// through it does not compile.
template <class T, class A>
std::span<const T> AsReadOnly(const std::vector<T, A>& array) {
    return std::span<const T>(array);
}
template <class T, std::size_t N>
std::span<const T> AsReadOnly(const std::array<T, N>& array) {
    return std::span<const T>(array);
}

// One grid row per row of `source`; rows of different lengths, or no rows at all, fail with
// "The given jagged array is not rectangular".
template <class T, class A, class RA>
Array2D<T> To2DArray(const std::vector<std::vector<T, RA>, A>& source) {
    if (source.empty()) throw Engine::InvalidOperationException("The given jagged array is not rectangular");
    const std::size_t columns = source.front().size();
    for (const auto& row : source)
        if (row.size() != columns)
            throw Engine::InvalidOperationException("The given jagged array is not rectangular");
    Array2D<T> grid(detail::CountOf(source), detail::CountOf(source.front()));
    for (int i = 0; i < grid.GetLength(0); ++i)
        for (int j = 0; j < grid.GetLength(1); ++j)
            grid(i, j) = source[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    return grid;
}

// One new row per grid row, each as long as the column count.
template <class T>
std::vector<std::vector<T>> ToJaggedArray(const Array2D<T>& source) {
    std::vector<std::vector<T>> rows(static_cast<std::size_t>(source.GetLength(0)));
    for (int i = 0; i < source.GetLength(0); ++i) {
        rows[static_cast<std::size_t>(i)].reserve(static_cast<std::size_t>(source.GetLength(1)));
        for (int j = 0; j < source.GetLength(1); ++j)
            rows[static_cast<std::size_t>(i)].push_back(source(i, j));
    }
    return rows;
}

}  // namespace CollectionExtensions

namespace CollectionExtension {

// Adds `element` unless it is none.
template <class C, class V>
bool AddNotNull(C& collection, V&& element) {
    if (detail::IsNull(element)) return false;
    detail::AddItem(collection, std::forward<V>(element));
    return true;
}

// Adds `item` unless the collection already contains it.
template <class C, class V>
bool AddUnique(C& col, V&& item) {
    if (detail::ContainsItem(col, item)) return false;
    detail::AddItem(col, std::forward<V>(item));
    return true;
}

// True when `source` contains every value (stops at the first missing one); true for none.
template <class C, SequenceSource V>
bool ContainsAll(const C& source, V&& values) {
    return detail::All(AsSequence(std::forward<V>(values)),
                       [&source](const auto& v) { return detail::ContainsItem(source, v); });
}

// True when `source` contains at least one value (stops at the first found); false for none.
template <class C, SequenceSource V>
bool ContainsAny(const C& source, V&& values) {
    return detail::Any(AsSequence(std::forward<V>(values)),
                       [&source](const auto& v) { return detail::ContainsItem(source, v); });
}

template <class C>
bool HasIndex(const C& list, int index) {
    return index >= 0 && index < detail::CountOf(list);
}

// The item at `index` (read by position in a list, else after `index` advances); `defaultVal`
// when there is no such position.
template <class C>
ElementOf<C> IndexOrDefault(const C& list, int index, ElementOf<C> defaultVal) {
    if (!HasIndex(list, index)) return defaultVal;
    if constexpr (detail::IndexedList<const C>) {
        return detail::ItemAt(list, index);
    } else {
        auto it = std::ranges::begin(list);
        std::ranges::advance(it, index);
        return *it;
    }
}
template <class C>
ElementOf<C> IndexOrDefault(const C& list, int index) {
    return IndexOrDefault(list, index, ElementOf<C>{});
}

// Appends default values until `index` is a position of the list, then writes `val` there
// (replacing what stands there; nothing moves). A negative index fails with an out-of-range
// error and appends nothing.
template <detail::IndexedList L, class V>
void InsertAtIndex(L& list, int index, V&& val) {
    while (index >= ListExtensions::Count(list)) list.push_back(ElementOf<L>{});
    detail::ItemAt(list, index) = std::forward<V>(val);
}

}  // namespace CollectionExtension

namespace StackExtensions {

// Pushes every item in enumeration order: the last one ends on top.
template <class T, class C, SequenceSource R>
void PushRange(std::stack<T, C>& source, R&& enumerable) {
    detail::Walk(AsSequence(std::forward<R>(enumerable)), [&source](const auto& item) { source.push(item); });
}

}  // namespace StackExtensions

namespace QueueExtensions {

// Enqueues every item in enumeration order.
template <class T, class C, SequenceSource R>
void AddRange(std::queue<T, C>& queue, R&& enu) {
    detail::Walk(AsSequence(std::forward<R>(enu)), [&queue](const auto& item) { queue.push(item); });
}

// The next `count` items, removed in queue order; none for 0 or less. Fewer queued items than
// `count` fail with the empty-queue error before anything is taken, so no item is lost.
template <class T, class C>
std::vector<T> DequeueIntoList(std::queue<T, C>& queue, int count) {
    std::vector<T> items;
    if (count <= 0) return items;
    if (queue.size() < static_cast<std::size_t>(count))
        throw Engine::InvalidOperationException("Queue empty.");
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        items.push_back(std::move(queue.front()));
        queue.pop();
    }
    return items;
}

}  // namespace QueueExtensions

}  // namespace Grundwerk::Scripts::Utilities::Extension
