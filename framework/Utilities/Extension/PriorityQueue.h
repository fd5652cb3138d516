#pragma once
// A queue that hands out the element of the greatest priority first and, among equal
// priorities, the one that came in first. Entries are kept sorted ascending, the next one last:
// Peek and Dequeue take constant time, Enqueue a halving search plus the move of the entries
// above the insertion point.
#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "framework/Utilities/Extension/Array2D.h"
#include "framework/Utilities/Extension/ValueTraits.h"

namespace Grundwerk::Scripts::Utilities::Extension {

template <class TElement, class TPriority>
class PriorityQueue {
public:
    using Comparison = std::function<int(const TPriority&, const TPriority&)>;

    // Priorities in their natural order.
    PriorityQueue()
        : PriorityQueue(Comparison(
              [](const TPriority& a, const TPriority& b) { return detail::NaturalCompare(a, b); })) {}
    // A comparison function: below 0, 0 or above 0.
    explicit PriorityQueue(Comparison comparison) : comparison_(std::move(comparison)) {
        if (!comparison_) throw Engine::ArgumentNullException("comparison");
    }
    // An object with a Compare(a, b) operation of the same form.
    template <class C>
    requires requires(const C& c, const TPriority& p) {
        { c.Compare(p, p) } -> std::convertible_to<int>;
    }
    explicit PriorityQueue(C comparer)
        : PriorityQueue(Comparison([comparer = std::move(comparer)](const TPriority& a, const TPriority& b) {
              return static_cast<int>(comparer.Compare(a, b));
          })) {}

    int Count() const { return static_cast<int>(items_.size()); }

    // Lands below every entry of equal priority, so those leave first. A none priority fails with
    // a null-argument error; a failing comparison leaves the queue as it was.
    void Enqueue(TElement element, TPriority priority) {
        if (detail::IsNull(priority)) throw Engine::ArgumentNullException("key");
        std::size_t low = 0, high = items_.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (Compare(items_[middle].first, priority) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(low),
                      {std::move(priority), std::move(element)});
    }

    // Removes and returns the next element; an empty queue fails with an index-out-of-range error.
    TElement Dequeue() {
        CheckNotEmpty();
        TElement element = std::move(items_.back().second);
        items_.pop_back();
        return element;
    }

    const TElement& Peek() const {
        CheckNotEmpty();
        return items_.back().second;
    }

private:
    // Equal counts as greater: no two priorities are ever equal in the sorted entries.
    int Compare(const TPriority& a, const TPriority& b) const {
        const int result = comparison_(a, b);
        return result == 0 ? 1 : result;
    }
    void CheckNotEmpty() const {
        if (items_.empty()) throw Engine::IndexOutOfRangeException(kIndexOutsideBounds);
    }

    Comparison comparison_;
    std::vector<std::pair<TPriority, TElement>> items_;
};

}  // namespace Grundwerk::Scripts::Utilities::Extension
