#pragma once
// General operations over sequences: loops (ForEach, SafeForEach), partition and copies (Split,
// ToReadOnlyCollection, TakeLast), random picks and orders (Shuffle, Sample, Choice, weighted
// Choice), numbering (Enumerate), sequences from single values and tuples (ToEnumerable,
// Repeat) and the endless Cycle.
//
// Random orders key every item with a fresh random GUID (NewRandomGuid) and sort by the keys;
// the weighted Choice draws from the engine's shared random source.
#include <any>
#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Random.h"
#include "engine/Kernel/TypeRegistry.h"
#include "framework/Utilities/Extension/IterToolsZip.h"
#include "framework/Utilities/Extension/ListExtensions.h"
#include "framework/Utilities/Extension/QueryOperations.h"
#include "framework/Utilities/Extension/RandomGuid.h"
#include "framework/Utilities/Extension/ReadOnlyCollection.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::EnumerableExtension {

namespace detail {
using namespace Extension::detail;

template <class T>
struct IsStdTuple : std::false_type {};
template <class... M>
struct IsStdTuple<std::tuple<M...>> : std::true_type {};

// The items of `source` in a random order: each gets a fresh random GUID, then a stable sort.
template <class T>
std::vector<T> ShuffledCopy(const Sequence<T>& source) {
    std::vector<std::pair<RandomGuid, T>> keyed;
    Walk(source, [&keyed](const T& item) { keyed.emplace_back(NewRandomGuid(), item); });
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(keyed.size());
    for (auto& entry : keyed) out.push_back(std::move(entry.second));
    return out;
}

// Hands out the elements of a vector made at the first advance, up to a limit.
template <class T>
Sequence<T> ShuffledSequence(Sequence<T> source, long long limit) {
    return Buffered<T>([source = std::move(source), limit] {
        std::vector<T> items = ShuffledCopy(source);
        if (limit >= 0 && static_cast<long long>(items.size()) > limit)
            items.resize(static_cast<std::size_t>(limit));
        return items;
    });
}

// The weights as a collection: a container is used as it is, other sequences are copied once.
template <class W>
auto WeightCollection(W&& weights) {
    if constexpr (std::ranges::sized_range<W> && !IsSequence<std::remove_cvref_t<W>>::value) {
        return AsSequence(std::forward<W>(weights));
    } else {
        return AsSequence(ToVector(std::forward<W>(weights)));
    }
}

}  // namespace detail

// Loops ------------------------------------------------------------------------------------------

// Runs `action` once per item, in order; the enumeration is disposed in every case.
template <SequenceSource R, class F>
void ForEach(R&& enumerable, F&& action) {
    detail::Walk(AsSequence(std::forward<R>(enumerable)), [&](const ElementOf<R>& item) { action(item); });
}

// Copies the items first, then runs `action` once per copied item: the action may change the
// source, the loop sees the items present at the call.
template <SequenceSource R, class F>
void SafeForEach(R&& enumerable, F&& action) {
    const std::vector<ElementOf<R>> copy = detail::ToVector(std::forward<R>(enumerable));
    for (const auto& item : copy) action(item);
}

// Partition and copies ---------------------------------------------------------------------------

// (items for which `predicate` is true, the others), each in input order.
template <SequenceSource R, class P>
std::pair<std::vector<ElementOf<R>>, std::vector<ElementOf<R>>> Split(R&& enumerable, P&& predicate) {
    std::pair<std::vector<ElementOf<R>>, std::vector<ElementOf<R>>> parts;
    detail::Walk(AsSequence(std::forward<R>(enumerable)), [&](const ElementOf<R>& item) {
        if (predicate(item))
            parts.first.push_back(item);
        else
            parts.second.push_back(item);
    });
    return parts;
}

// A read-only view over a copy of the items, taken at the call.
template <SequenceSource R>
ReadOnlyCollection<ElementOf<R>> ToReadOnlyCollection(R&& enumerable) {
    return ReadOnlyCollection<ElementOf<R>>(detail::ToVector(std::forward<R>(enumerable)));
}

// The last `count` items, in order. A collection is counted at the call and read when the result
// is enumerated; any other sequence is copied at the call.
template <SequenceSource R>
Sequence<ElementOf<R>> TakeLast(R&& enumerable, int count) {
    using T = ElementOf<R>;
    Sequence<T> items;
    long long length = 0;
    if constexpr (std::ranges::sized_range<R> && !detail::IsSequence<std::remove_cvref_t<R>>::value) {
        length = static_cast<long long>(std::ranges::size(enumerable));
        items = AsSequence(std::forward<R>(enumerable));
    } else {
        std::vector<T> copy = detail::ToVector(std::forward<R>(enumerable));
        length = static_cast<long long>(copy.size());
        items = AsSequence(std::move(copy));
    }
    const long long skip = length - static_cast<long long>(count);
    return ListExtensions::detail::Pass<T, long long>(
        std::move(items), [skip](long long& position, std::unique_ptr<IEnumerator<T>>& input, auto emit) {
            while (input->MoveNext()) {
                if (position++ < skip) continue;
                emit(input->Current());
                return true;
            }
            return false;
        });
}

// Random picks and orders ------------------------------------------------------------------------

// Lazy: all items in a random order, new at every enumeration.
template <SequenceSource R>
Sequence<ElementOf<R>> Shuffle(R&& enumerable) {
    return detail::ShuffledSequence(AsSequence(std::forward<R>(enumerable)), -1);
}

// Lazy: the first `count` items of a shuffle (the whole input is read and keyed).
template <SequenceSource R>
Sequence<ElementOf<R>> Sample(R&& enumerable, int count) {
    if (count <= 0) return Sequence<ElementOf<R>>();
    return detail::ShuffledSequence(AsSequence(std::forward<R>(enumerable)), count);
}

// One item, every item equally likely.
template <SequenceSource R>
ElementOf<R> Choice(R&& enumerable) {
    auto items = detail::ShuffledCopy(AsSequence(std::forward<R>(enumerable)));
    if (items.empty()) throw Engine::InvalidOperationException(SequenceErrors::kNoElements);
    return std::move(items.front());
}

// One item, chosen with a chance proportional to its integer weight: r is drawn from
// [0, sum of weights) and the item whose weight takes r below zero is the pick. The sum is
// checked for overflow; items and weights of different lengths fail with "The number of items
// is different" when the walk reaches the end of the shorter one.
template <SequenceSource R, SequenceSource W>
requires std::integral<ElementOf<W>> ElementOf<R> Choice(R&& enumerable, W&& weights) {
    using T = ElementOf<R>;
    using Weight = ElementOf<W>;
    auto weightCollection = detail::WeightCollection(std::forward<W>(weights));
    long long sum = 0;
    detail::Walk(weightCollection, [&sum](const Weight& w) {
        sum += static_cast<long long>(w);
        if (sum > INT_MAX || sum < INT_MIN) throw Engine::OverflowException(SequenceErrors::kOverflow);
    });
    long long r = Engine::Random::Range(0, static_cast<int>(sum));
    auto pairs = IterTools::StrictZip(AsSequence(std::forward<R>(enumerable)), weightCollection);
    auto pick = detail::FindFirst(pairs, [&r](const std::pair<T, Weight>& p) {
        r -= static_cast<long long>(p.second);
        return r < 0;
    });
    return detail::ValueOrThrowNoMatch(std::move(pick)).first;
}

// The same with real weights, r drawn from [0, sum] with both ends included. A draw equal to the
// sum (or rounding just below it) leaves r at zero after the last weight: the last item with a
// positive weight is the pick then.
template <SequenceSource R, SequenceSource W>
requires std::floating_point<ElementOf<W>> ElementOf<R> Choice(R&& enumerable, W&& weights) {
    using T = ElementOf<R>;
    using Weight = ElementOf<W>;
    auto weightCollection = detail::WeightCollection(std::forward<W>(weights));
    float sum = 0.0f;
    detail::Walk(weightCollection, [&sum](const Weight& w) { sum += detail::ToFloat(w); });
    float r = Engine::Random::Range(0.0f, sum);
    std::optional<T> lastPositive;
    auto pairs = IterTools::StrictZip(AsSequence(std::forward<R>(enumerable)), weightCollection);
    auto pick = detail::FindFirst(pairs, [&](const std::pair<T, Weight>& p) {
        const float w = detail::ToFloat(p.second);
        if (w > 0.0f) lastPositive.emplace(p.first);
        r -= w;
        return r < 0.0f;
    });
    if (pick) return std::move(pick->first);
    if (lastPositive) return std::move(*lastPositive);
    throw Engine::InvalidOperationException(SequenceErrors::kNoMatch);
}

// Numbering --------------------------------------------------------------------------------------

// Lazy: (index, item) pairs with indices start, start + 1, ...; every enumeration starts again at
// `start`. An index beyond the 32-bit range fails with an overflow error.
template <SequenceSource R>
Sequence<std::pair<int, ElementOf<R>>> Enumerate(R&& enumerable, int start = 0) {
    using T = ElementOf<R>;
    return ListExtensions::detail::Pass<std::pair<int, T>, long long>(
        AsSequence(std::forward<R>(enumerable)),
        [start](long long& offset, std::unique_ptr<IEnumerator<T>>& input, auto emit) {
            if (!input->MoveNext()) return false;
            const long long index = static_cast<long long>(start) + offset++;
            if (index > INT_MAX) throw Engine::OverflowException(SequenceErrors::kOverflow);
            emit(std::pair<int, T>(static_cast<int>(index), input->Current()));
            return true;
        });
}

// Sequences from values and tuples -----------------------------------------------------------

namespace detail {

// Hands out `count` elements made by `make(position)`.
template <class T, class Make>
class CountedEnumerator final : public Enumerator<T> {
public:
    CountedEnumerator(long long count, Make make) : remaining_(count), make_(std::move(make)) {}

private:
    bool Step() override {
        if (remaining_-- <= 0) return false;
        this->SetCurrent(make_(position_++));
        return true;
    }
    long long remaining_;
    long long position_ = 0;
    Make make_;
};

template <class T, class Make>
Sequence<T> Counted(long long count, Make make) {
    return Sequence<T>([count, make]() -> std::unique_ptr<IEnumerator<T>> {
        return std::make_unique<CountedEnumerator<T, Make>>(count, make);
    });
}

template <class Tuple>
std::any TupleMember(const Tuple& tuple, std::size_t position) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::any member;
        ((I == position ? (member = std::get<I>(tuple), true) : false) || ...);
        return member;
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

}  // namespace detail

// Lazy: exactly one element, the item.
template <class T>
requires(!detail::IsStdTuple<std::remove_cvref_t<T>>::value) Sequence<std::decay_t<T>> ToEnumerable(
    T&& item) {
    using U = std::decay_t<T>;
    return detail::Counted<U>(1, [item = U(std::forward<T>(item))](long long) { return item; });
}

// Lazy: the tuple's members in position order, as dynamically typed values.
template <class Tuple>
requires detail::IsStdTuple<Tuple>::value Sequence<std::any> ToEnumerable(const Tuple& tuple) {
    return detail::Counted<std::any>(static_cast<long long>(std::tuple_size_v<Tuple>), [tuple](long long i) {
        return detail::TupleMember(tuple, static_cast<std::size_t>(i));
    });
}

// Lazy: the tuple's members in position order as T; a member that is not a T fails with an
// invalid-cast error at its advance, after the earlier members were handed out.
template <class T, class Tuple>
requires detail::IsStdTuple<Tuple>::value Sequence<T> ToEnumerable(const Tuple& tuple) {
    return detail::Counted<T>(static_cast<long long>(std::tuple_size_v<Tuple>), [tuple](long long i) {
        std::any member = detail::TupleMember(tuple, static_cast<std::size_t>(i));
        if (const T* value = std::any_cast<T>(&member)) return *value;
        throw Engine::InvalidCastException(
            "Unable to cast object of type '" + Engine::TypeRegistry::Demangle(member.type().name()) +
            "' to type '" + Engine::TypeRegistry::Demangle(typeid(T).name()) + "'.");
    });
}

// Lazy: the item `count` times (nothing for 0 or less), anew at every enumeration.
template <class T>
Sequence<std::decay_t<T>> Repeat(T&& item, int count) {
    using U = std::decay_t<T>;
    return detail::Counted<U>(count, [item = U(std::forward<T>(item))](long long) { return item; });
}

namespace detail {

// The input once, saving what it hands out; then the saved items again and again.
template <class T>
class CycleEnumerator final : public Enumerator<T> {
public:
    explicit CycleEnumerator(Sequence<T> source) : source_(std::move(source)) {}

private:
    void Start() override { input_ = source_.GetEnumerator(); }
    bool Step() override {
        if (input_) {
            if (pending_) saved_.push_back(std::move(*pending_));
            pending_.reset();
            if (input_->MoveNext()) {
                pending_.emplace(input_->Current());
                this->SetCurrent(*pending_);
                return true;
            }
            DisposeInOrder(input_);
        }
        if (saved_.empty()) return false;
        if (position_ >= saved_.size()) position_ = 0;
        this->SetCurrent(saved_[position_++]);
        return true;
    }
    void Release() override {
        saved_.clear();
        DisposeInOrder(input_);
    }

    Sequence<T> source_;
    std::unique_ptr<IEnumerator<T>> input_;
    std::optional<T> pending_;
    std::vector<T> saved_;
    std::size_t position_ = 0;
};

}  // namespace detail

// Lazy and endless: the input's items, then the same items again and again (nothing for an empty
// input). The input is read once per enumeration; the consumer stops it.
template <SequenceSource R>
Sequence<ElementOf<R>> Cycle(R&& enumerable) {
    using T = ElementOf<R>;
    auto source = AsSequence(std::forward<R>(enumerable));
    return Sequence<T>([source]() -> std::unique_ptr<IEnumerator<T>> {
        return std::make_unique<detail::CycleEnumerator<T>>(source);
    });
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::EnumerableExtension
