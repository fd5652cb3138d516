#pragma once
// Random picks from lists and sequences, a random shuffle, a list of random integers, an insert
// that never fails on its position, and a search that reports the item and its position.
//
// Random sources, one per member: GetListRandom, GetRandomListInt and RandomElement draw from the
// engine's shared source; ShuffleSource, PickRandom and PickRandomOrDefault order the items by
// a fresh random GUID each (new keys at every enumeration); TryInsert and TryGetItem use none.
#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Random.h"
#include "framework/Utilities/Extension/CollectionAccess.h"
#include "framework/Utilities/Extension/EnumerableExtension.h"
#include "framework/Utilities/Extension/QueryOperations.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::ListExtension {

namespace detail {
using namespace Extension::detail;

// The distinct values of `items` (default equality), in order of first appearance.
template <class T>
std::vector<T> Distinct(std::vector<T> items) {
    std::vector<T> distinct;
    if constexpr (Hashable<T>) {
        std::unordered_set<T> seen;
        for (auto& item : items)
            if (seen.insert(item).second) distinct.push_back(std::move(item));
    } else {
        for (auto& item : items) {
            bool present = false;
            for (const auto& kept : distinct)
                if (DefaultEquals(kept, item)) {
                    present = true;
                    break;
                }
            if (!present) distinct.push_back(std::move(item));
        }
    }
    return distinct;
}

}  // namespace detail

// `amount` items of `seedData` taken at distinct positions, in the order drawn; empty for an
// amount of 0 or less. A position already taken is drawn again, so no more items than the list
// holds can be taken: a larger amount fails with an out-of-range error before any draw.
template <detail::IndexedList L>
std::vector<ElementOf<L>> GetListRandom(const L& seedData, int amount) {
    std::vector<ElementOf<L>> picked;
    if (amount <= 0) return picked;
    const int count = detail::CountOf(seedData);
    if (amount > count)
        throw Engine::ArgumentOutOfRangeException(
            "amount", std::to_string(amount),
            "The amount must not exceed the number of items (" + std::to_string(count) + ").");
    std::vector<bool> used(static_cast<std::size_t>(count), false);
    while (static_cast<int>(picked.size()) < amount) {
        const int position = Engine::Random::Range(0, count);
        if (position < 0 || position >= count) detail::ThrowIndexOutOfRange(position);
        if (used[static_cast<std::size_t>(position)]) continue;
        used[static_cast<std::size_t>(position)] = true;
        picked.push_back(detail::ItemAt(seedData, position));
    }
    return picked;
}

// `amount` integers drawn from [rangeMin, rangeMax), repeats allowed; `obj` is not used.
template <class O>
std::vector<int> GetRandomListInt(const O& obj, int amount, int rangeMin = 0, int rangeMax = 100) {
    (void)obj;
    std::vector<int> values;
    for (int i = 0; i < amount; ++i) values.push_back(Engine::Random::Range(rangeMin, rangeMax));
    return values;
}

// The item at a position drawn from [0, count); an empty list fails with an out-of-range error.
template <detail::IndexedList L>
ElementOf<L> RandomElement(const L& list) {
    return detail::ItemAt(list, Engine::Random::Range(0, detail::CountOf(list)));
}

// Lazy: every item in a random order, new at every enumeration.
template <SequenceSource R>
Sequence<ElementOf<R>> ShuffleSource(R&& source) {
    return EnumerableExtension::Shuffle(std::forward<R>(source));
}

// Lazy: the first `count` items of a shuffle (all when fewer, none for 0 or less).
template <SequenceSource R>
Sequence<ElementOf<R>> PickRandom(R&& source, int count) {
    return EnumerableExtension::Sample(std::forward<R>(source), count);
}

// One random item (positions count, so a repeated value is likelier); an empty sequence fails
// with an invalid-operation error.
template <SequenceSource R>
ElementOf<R> PickRandom(R&& source) {
    return EnumerableExtension::Choice(std::forward<R>(source));
}

// Lazy: up to `count` distinct values of `source` (read now) in a random order, with
// `defaultValue` added once when `source` has fewer than `count` items (and no item equals it).
template <SequenceSource R>
Sequence<ElementOf<R>> PickRandomOrDefault(R&& source, int count, ElementOf<R> defaultValue) {
    using T = ElementOf<R>;
    std::vector<T> items = detail::ToVector(std::forward<R>(source));
    if (static_cast<long long>(items.size()) < count) items.push_back(std::move(defaultValue));
    auto pool = AsSequence(detail::Distinct(std::move(items)));
    return PickRandom(std::move(pool), count);
}

// The same with the default value of the element type. (For element types that a count converts
// to, a second argument is the default value of the single-item form instead.)
template <SequenceSource R>
requires(!std::convertible_to<int, ElementOf<R>>) Sequence<ElementOf<R>> PickRandomOrDefault(R&& source,
                                                                                             int count) {
    return PickRandomOrDefault(std::forward<R>(source), count, ElementOf<R>{});
}

// One random distinct value of `source`, or `defaultValue` when it is empty.
template <SequenceSource R>
ElementOf<R> PickRandomOrDefault(R&& source, std::type_identity_t<ElementOf<R>> defaultValue = {}) {
    auto picked = PickRandomOrDefault(std::forward<R>(source), 1, std::move(defaultValue));
    auto e = picked.GetEnumerator();
    e->MoveNext();
    ElementOf<R> item = e->Current();
    e->Dispose();
    return item;
}

// Inserts `item` at `index` when 0 <= index < count, else appends it: never fails on its position.
template <class L, class V>
void TryInsert(L& list, V&& item, int index) {
    if (index >= 0 && index < detail::CountOf(list))
        list.insert(list.begin() + index, std::forward<V>(item));
    else
        list.push_back(std::forward<V>(item));
}

// True with the first item that passes `predicate` and its position; false with the default
// value and the number of items when none passes. A none source or predicate fails with a
// null-argument error naming it.
template <class S, class P>
bool TryGetItem(const S& source, const P& predicate,
                std::remove_cvref_t<ElementOf<detail::PointeeOf<const S>>>& item, int& index) {
    using T = ElementOf<detail::PointeeOf<const S>>;
    const auto* sequence = detail::AsPointer(source);
    if (!sequence) throw Engine::ArgumentNullException("source");
    if (detail::IsNull(predicate)) throw Engine::ArgumentNullException("predicate");
    index = 0;
    bool found = false;
    detail::Walk(AsSequence(*sequence), [&](const T& candidate) {
        if (predicate(candidate)) {
            item = candidate;
            found = true;
            return false;
        }
        detail::NextPosition(index);
        return true;
    });
    if (!found) item = T{};
    return found;
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ListExtension
