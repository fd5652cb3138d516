#pragma once
// The zip operations of IterTools: walk several sequences in step and combine the elements at
// the same position.
//
//   Zip        ends as soon as one input has no further element;
//   StrictZip  requires all inputs to end together, else fails with "The number of items is
//              different" (after every complete position has been handed out);
//   ZipLongest runs until every input has ended, filling ended inputs with the default value.
//
// Each comes with a result selector (two or three inputs), as pairs, as triples, and over a list
// of inputs of one element type (a new vector per position). Results are lazy; each enumeration
// starts the inputs first, second, third at its first advance and disposes them in reverse
// order (the list shape in input order) at the end, on early disposal and on an error.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Utilities/Extension/Item.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::IterTools {

namespace detail {

using Extension::detail::DisposeAll;
using Extension::detail::DisposeInOrder;

enum class ZipRule { Shortest, Strict, Longest };

[[noreturn]] inline void ThrowItemsDifferent() {
    throw Engine::InvalidOperationException(SequenceErrors::kItemsDifferent);
}

// Starts one enumeration per input, in input order. An input that fails to start leaves the
// ones started before it in `out`, so that they are disposed.
template <class T>
void GetEnumerators(const std::vector<Sequence<T>>& inputs,
                    std::vector<std::unique_ptr<IEnumerator<T>>>& out) {
    out.clear();
    out.reserve(inputs.size());
    for (const auto& input : inputs) out.push_back(input.GetEnumerator());
}

// Advances every enumeration, in order, also after one has ended; the reported flags.
template <class T>
std::vector<bool> MoveNexts(const std::vector<std::unique_ptr<IEnumerator<T>>>& enumerators) {
    std::vector<bool> flags;
    flags.reserve(enumerators.size());
    for (const auto& e : enumerators) flags.push_back(e->MoveNext());
    return flags;
}

template <class T>
std::vector<T> GetCurrents(const std::vector<std::unique_ptr<IEnumerator<T>>>& enumerators) {
    std::vector<T> currents;
    currents.reserve(enumerators.size());
    for (const auto& e : enumerators) currents.push_back(e->Current());
    return currents;
}

template <class T>
void Dispose(std::vector<std::unique_ptr<IEnumerator<T>>>& enumerators) {
    DisposeAll(enumerators);
}

template <class T>
T GetCurrentOrDefault(const IEnumerator<T>& enumerator, bool hasCurrent) {
    return hasCurrent ? enumerator.Current() : T{};
}

// The selector, pair and triple shapes: a fixed number of inputs of their own element types.
template <ZipRule Rule, class R, class F, class... T>
class TupleZipEnumerator final : public Enumerator<R> {
public:
    TupleZipEnumerator(std::tuple<Sequence<T>...> inputs, std::shared_ptr<F> selector)
        : inputs_(std::move(inputs)), selector_(std::move(selector)) {}

private:
    static constexpr std::size_t N = sizeof...(T);
    using Indices = std::index_sequence_for<T...>;

    void Start() override {
        [this]<std::size_t... I>(std::index_sequence<I...>) {
            ((std::get<I>(enumerators_) = std::get<I>(inputs_).GetEnumerator()), ...);
        }
        (Indices{});
    }

    bool Step() override {
        return [this]<std::size_t... I>(std::index_sequence<I...>) {
            if constexpr (Rule == ZipRule::Shortest) {
                // Stops at the first input that has ended: later inputs are not advanced.
                if (!(std::get<I>(enumerators_)->MoveNext() && ...)) return false;
                this->SetCurrent((*selector_)(std::get<I>(enumerators_)->Current()...));
                return true;
            } else {
                bool flags[N];
                ((flags[I] = std::get<I>(enumerators_)->MoveNext()), ...);
                const bool all = (flags[I] && ...);
                const bool any = (flags[I] || ...);
                if (!any) return false;
                if constexpr (Rule == ZipRule::Strict) {
                    if (!all) ThrowItemsDifferent();
                    this->SetCurrent((*selector_)(std::get<I>(enumerators_)->Current()...));
                } else {
                    this->SetCurrent(
                        (*selector_)(GetCurrentOrDefault(*std::get<I>(enumerators_), flags[I])...));
                }
                return true;
            }
        }
        (Indices{});
    }

    // Reverse order of starting; inputs never started are skipped.
    void Release() override {
        [this]<std::size_t... I>(std::index_sequence<I...>) {
            DisposeInOrder(std::get<N - 1 - I>(enumerators_)...);
        }
        (Indices{});
    }

    std::tuple<Sequence<T>...> inputs_;
    std::shared_ptr<F> selector_;
    std::tuple<std::unique_ptr<IEnumerator<T>>...> enumerators_;
};

template <ZipRule Rule, class T>
class ListZipEnumerator final : public Enumerator<std::vector<T>> {
public:
    explicit ListZipEnumerator(std::shared_ptr<const std::vector<Sequence<T>>> inputs)
        : inputs_(std::move(inputs)) {}

private:
    void Start() override { GetEnumerators(*inputs_, enumerators_); }

    bool Step() override {
        // With no inputs there is nothing to zip: the result ends at once.
        if (enumerators_.empty()) return false;
        const std::vector<bool> flags = MoveNexts(enumerators_);
        const bool all = std::all_of(flags.begin(), flags.end(), Item::IsTrue);
        const bool any = std::any_of(flags.begin(), flags.end(), Item::IsTrue);
        if constexpr (Rule == ZipRule::Shortest) {
            if (!all) return false;
            this->SetCurrent(GetCurrents(enumerators_));
        } else if constexpr (Rule == ZipRule::Strict) {
            if (!any) return false;
            if (!all) ThrowItemsDifferent();
            this->SetCurrent(GetCurrents(enumerators_));
        } else {
            if (!any) return false;
            std::vector<T> currents;
            currents.reserve(enumerators_.size());
            for (std::size_t i = 0; i < enumerators_.size(); ++i)
                currents.push_back(GetCurrentOrDefault(*enumerators_[i], flags[i]));
            this->SetCurrent(std::move(currents));
        }
        return true;
    }

    void Release() override { Dispose(enumerators_); }

    std::shared_ptr<const std::vector<Sequence<T>>> inputs_;
    std::vector<std::unique_ptr<IEnumerator<T>>> enumerators_;
};

template <ZipRule Rule, class F, class... S>
auto ZipWith(F resultSelector, S&&... inputs) {
    using R = std::decay_t<std::invoke_result_t<F&, const ElementOf<S>&...>>;
    static_assert(!std::is_void_v<R>, "the result selector must return a value");
    using E = TupleZipEnumerator<Rule, R, F, ElementOf<S>...>;
    auto args = std::make_tuple(AsSequence(std::forward<S>(inputs))...);
    auto selector = std::make_shared<F>(std::move(resultSelector));
    return Sequence<R>([args = std::move(args), selector]() -> std::unique_ptr<IEnumerator<R>> {
        return std::make_unique<E>(args, selector);
    });
}

struct MakePair {
    template <class A, class B>
    std::pair<A, B> operator()(const A& a, const B& b) const {
        return {a, b};
    }
};
struct MakeTriple {
    template <class A, class B, class C>
    std::tuple<A, B, C> operator()(const A& a, const B& b, const C& c) const {
        return {a, b, c};
    }
};

// A list of inputs: any range whose elements are sources of one element type.
template <class L>
concept SourceList = SequenceSource<L> && SequenceSource<std::ranges::range_value_t<L>>;

template <SourceList L>
using ListElementOf = ElementOf<std::ranges::range_value_t<L>>;

template <SourceList L>
std::shared_ptr<const std::vector<Sequence<ListElementOf<L>>>> CollectInputs(L&& enumerables) {
    auto inputs = std::make_shared<std::vector<Sequence<ListElementOf<L>>>>();
    if constexpr (std::is_lvalue_reference_v<L>) {
        // The inputs are referenced, as when they are named one by one.
        for (auto& input : enumerables) inputs->push_back(AsSequence(input));
    } else {
        for (auto&& input : enumerables) inputs->push_back(AsSequence(std::move(input)));
    }
    return inputs;
}

template <ZipRule Rule, SourceList L>
Sequence<std::vector<ListElementOf<L>>> ZipList(L&& enumerables) {
    using T = ListElementOf<L>;
    auto inputs = CollectInputs(std::forward<L>(enumerables));
    return Sequence<std::vector<T>>([inputs]() -> std::unique_ptr<IEnumerator<std::vector<T>>> {
        return std::make_unique<ListZipEnumerator<Rule, T>>(inputs);
    });
}

template <class F, class... E>
concept SelectorOf = std::invocable<F&, const E&...> && !SequenceSource<F>;

}  // namespace detail

#define GRUNDWERK_ZIP_FAMILY(Name, Rule)                                                                    \
    template <SequenceSource A, SequenceSource B, class F>                                                  \
    requires detail::SelectorOf<F, ElementOf<A>, ElementOf<B>>                                              \
    auto Name(A&& first, B&& second, F resultSelector) {                                                    \
        return detail::ZipWith<Rule>(std::move(resultSelector), std::forward<A>(first),                     \
                                     std::forward<B>(second));                                              \
    }                                                                                                       \
    template <SequenceSource A, SequenceSource B, SequenceSource C, class F>                                \
    requires detail::SelectorOf<F, ElementOf<A>, ElementOf<B>, ElementOf<C>>                                \
    auto Name(A&& first, B&& second, C&& third, F resultSelector) {                                         \
        return detail::ZipWith<Rule>(std::move(resultSelector), std::forward<A>(first),                     \
                                     std::forward<B>(second), std::forward<C>(third));                      \
    }                                                                                                       \
    template <SequenceSource A, SequenceSource B>                                                           \
    Sequence<std::pair<ElementOf<A>, ElementOf<B>>> Name(A&& first, B&& second) {                           \
        return detail::ZipWith<Rule>(detail::MakePair{}, std::forward<A>(first), std::forward<B>(second));  \
    }                                                                                                       \
    template <SequenceSource A, SequenceSource B, SequenceSource C>                                         \
    Sequence<std::tuple<ElementOf<A>, ElementOf<B>, ElementOf<C>>> Name(A&& first, B&& second, C&& third) { \
        return detail::ZipWith<Rule>(detail::MakeTriple{}, std::forward<A>(first), std::forward<B>(second), \
                                     std::forward<C>(third));                                               \
    }                                                                                                       \
    template <detail::SourceList L>                                                                         \
    Sequence<std::vector<detail::ListElementOf<L>>> Name(L&& enumerables) {                                 \
        return detail::ZipList<Rule>(std::forward<L>(enumerables));                                         \
    }                                                                                                       \
    template <class T>                                                                                      \
    Sequence<std::vector<T>> Name(std::initializer_list<Sequence<T>> enumerables) {                         \
        return detail::ZipList<Rule>(std::vector<Sequence<T>>(enumerables));                                \
    }

GRUNDWERK_ZIP_FAMILY(Zip, detail::ZipRule::Shortest)
GRUNDWERK_ZIP_FAMILY(StrictZip, detail::ZipRule::Strict)
GRUNDWERK_ZIP_FAMILY(ZipLongest, detail::ZipRule::Longest)

#undef GRUNDWERK_ZIP_FAMILY

}  // namespace Grundwerk::Scripts::Utilities::Extension::IterTools
