#pragma once
// Helpers around sets and sequences: bulk add and remove, a hash set made from several
// sequences, the first element of a set, a filter that drops consecutive repeats, position and
// identity access on sequences, and a per-group limit over grouped values.
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "framework/Utilities/Extension/CollectionAccess.h"
#include "framework/Utilities/Extension/QueryOperations.h"
#include "framework/Utilities/Extension/Sequence.h"
#include "framework/Utilities/Extension/ValueTraits.h"

namespace Grundwerk::Scripts::Utilities::Extension::SetExtensions {

namespace detail {
using namespace Extension::detail;

template <class S>
using SourcePointee = std::remove_const_t<PointeeOf<std::remove_cvref_t<S>>>;

// A list of sources (a range whose elements are sources, or may point at one).
template <class L>
concept SourceList = SequenceSource<L> && SequenceSource<SourcePointee<std::ranges::range_value_t<L>>>;

template <class H, class S>
void AddAll(H& set, const S& list) {
    const auto* source = AsPointer(list);
    if (!source) throw Engine::ArgumentNullException("lists");
    Walk(AsSequence(*source), [&set](const auto& item) { set.insert(item); });
}

}  // namespace detail

// Adds every item with the set's own add; present and repeated items change nothing.
template <class S, SequenceSource R>
void AddRange(S& set, R&& items) {
    detail::Walk(AsSequence(std::forward<R>(items)), [&set](const auto& item) { set.insert(item); });
}

// Removes every item that is present; the others are passed over.
template <class S, SequenceSource R>
void RemoveRange(S& set, R&& items) {
    detail::Walk(AsSequence(std::forward<R>(items)), [&set](const auto& item) { set.erase(item); });
}

// A new hash set of every element of every list, given as a list of them or one by one. A none
// list fails with a null-argument error.
template <detail::SourceList L>
auto MakeHashSet(const L& lists) {
    using T = ElementOf<detail::SourcePointee<std::ranges::range_value_t<L>>>;
    std::unordered_set<T> set;
    detail::Walk(AsSequence(lists), [&set](const auto& list) { detail::AddAll(set, list); });
    return set;
}

template <class First, class... More>
requires(sizeof...(More) > 0 || !detail::SourceList<First>) auto MakeHashSet(const First& first,
                                                                             const More&... more) {
    using T = ElementOf<detail::SourcePointee<First>>;
    std::unordered_set<T> set;
    detail::AddAll(set, first);
    (detail::AddAll(set, more), ...);
    return set;
}

// The element that the set's enumeration hands out first; an empty set fails with "No elements.".
template <class S>
ElementOf<S> First(const S& set) {
    if (std::ranges::begin(set) == std::ranges::end(set))
        throw Engine::InvalidOperationException("No elements.");
    return *std::ranges::begin(set);
}

// Lazy: the items without consecutive repeats. An item passes unless the item before it is
// present and equal to it; the first item always passes, and so does an item after a none one.
template <SequenceSource L>
Sequence<ElementOf<L>> IgnoreRepeats(L&& list) {
    using T = ElementOf<L>;
    auto source = AsSequence(std::forward<L>(list));
    struct Enum final : Enumerator<T> {
        explicit Enum(Sequence<T> s) : source(std::move(s)) {}
        void Start() override { input = source.GetEnumerator(); }
        bool Step() override {
            while (input->MoveNext()) {
                const T& item = input->Current();
                const bool repeat =
                    previous && !detail::IsNull(*previous) && detail::DefaultEquals(item, *previous);
                previous.emplace(item);
                if (!repeat) {
                    this->SetCurrent(item);
                    return true;
                }
            }
            return false;
        }
        void Release() override { detail::DisposeInOrder(input); }
        Sequence<T> source;
        std::unique_ptr<IEnumerator<T>> input;
        std::optional<T> previous;
    };
    return Sequence<T>(
        [source]() -> std::unique_ptr<IEnumerator<T>> { return std::make_unique<Enum>(source); });
}

// The element at zero-based `index`; none when the sequence is shorter or `index` is negative.
template <SequenceSource L>
std::optional<ElementOf<L>> EnumerableElementAt(const L& list, int index) {
    std::optional<ElementOf<L>> found;
    int position = 0;
    detail::Walk(AsSequence(list), [&](const ElementOf<L>& item) {
        if (detail::NextPosition(position) != index) return true;
        found.emplace(item);
        return false;
    });
    return found;
}

// The position of the first element that is the very same object as `obj` (identity, not
// equality; a none `obj` finds the first none element), else -1. Elements are pointers.
template <SequenceSource L, class O>
requires detail::PointerLike<ElementOf<L>> &&
    (detail::PointerLike<O> || std::is_same_v<O, std::nullptr_t>)int EnumerableIndexOf(const L& list,
                                                                                       const O& obj) {
    const void* target = nullptr;
    if constexpr (!std::is_same_v<O, std::nullptr_t>) target = static_cast<const void*>(std::to_address(obj));
    int position = 0;
    int found = -1;
    detail::Walk(AsSequence(list), [&](const ElementOf<L>& item) {
        if (static_cast<const void*>(std::to_address(item)) == target) {
            found = position;
            return false;
        }
        detail::NextPosition(position);
        return true;
    });
    return found;
}

// Lazy: from every group in order, its first n values, n being `getCountAllowed` of the group's
// first value (asked once, when the walk reaches the group). A group without values fails with
// an invalid-operation error at that advance.
template <SequenceSource G, class F>
auto LimitGroups(G&& groups, F getCountAllowed) {
    using Group = ElementOf<G>;
    using V = ElementOf<Group>;
    auto source = AsSequence(std::forward<G>(groups));
    auto countAllowed = std::make_shared<F>(std::move(getCountAllowed));
    struct Enum final : Enumerator<V> {
        Enum(Sequence<Group> s, std::shared_ptr<F> f) : source(std::move(s)), countAllowed(std::move(f)) {}
        void Start() override { outer = source.GetEnumerator(); }
        bool Step() override {
            for (;;) {
                if (inner) {
                    if (remaining > 0 && inner->MoveNext()) {
                        --remaining;
                        this->SetCurrent(inner->Current());
                        return true;
                    }
                    detail::DisposeInOrder(inner);
                }
                if (!outer->MoveNext()) return false;
                auto values = AsSequence(outer->Current());
                auto first = detail::FindFirst(values, [](const V&) { return true; });
                if (!first) throw Engine::InvalidOperationException(SequenceErrors::kNoElements);
                remaining = static_cast<long long>((*countAllowed)(*first));
                static_assert(std::is_integral_v<std::decay_t<decltype((*countAllowed)(*first))>>,
                              "getCountAllowed returns a whole count");
                inner = values.GetEnumerator();
            }
        }
        void Release() override { detail::DisposeInOrder(inner, outer); }
        Sequence<Group> source;
        std::shared_ptr<F> countAllowed;
        std::unique_ptr<IEnumerator<Group>> outer;
        std::unique_ptr<IEnumerator<V>> inner;
        long long remaining = 0;
    };
    return Sequence<V>([source, countAllowed]() -> std::unique_ptr<IEnumerator<V>> {
        return std::make_unique<Enum>(source, countAllowed);
    });
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::SetExtensions
