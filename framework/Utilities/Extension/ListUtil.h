#pragma once
// Sequence utilities: the leading run of items that share a key, a test of order, pairs of
// neighbours, a depth-first walk of a tree given by a child function, and sequences made from
// items given one by one or as an array. All but IsSortedAscending are lazy.
#include <array>
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Utilities/Extension/CollectionAccess.h"
#include "framework/Utilities/Extension/Sequence.h"
#include "framework/Utilities/Extension/ValueTraits.h"

namespace Grundwerk::Scripts::Utilities::Extension {

template <class T>
struct PrevAndCurrent {
    T Prev;
    T Current;
    friend bool operator==(const PrevAndCurrent&, const PrevAndCurrent&) = default;
};

template <class T>
struct NodeAndLevel {
    T Node;
    int Level = 0;
    friend bool operator==(const NodeAndLevel&, const NodeAndLevel&) = default;
};

namespace ListUtil {

namespace detail {
using namespace Extension::detail;

// The order of two values where none sorts first and pointers compare what they point at.
template <class T>
int CompareOrNone(const T& a, const T& b) {
    if constexpr (PointerLike<T>) {
        if (!a || !b) return static_cast<int>(static_cast<bool>(a)) - static_cast<int>(static_cast<bool>(b));
        return NaturalCompare(*a, *b);
    } else {
        return NaturalCompare(a, b);
    }
}

template <class T>
struct IsArrayLike : std::false_type {};
template <class T, class A>
struct IsArrayLike<std::vector<T, A>> : std::true_type {};
template <class T, std::size_t N>
struct IsArrayLike<std::array<T, N>> : std::true_type {};
template <class T, std::size_t N>
struct IsArrayLike<std::span<T, N>> : std::true_type {};
template <class T, std::size_t N>
struct IsArrayLike<T[N]> : std::true_type {};

template <class T>
concept ArrayArg = IsArrayLike<std::remove_cvref_t<T>>::value;

template <class T, class StepFn>
class StepEnumerator final : public Enumerator<T> {
public:
    explicit StepEnumerator(StepFn step) : step_(std::move(step)) {}

private:
    bool Step() override {
        return step_([this](auto&& value) { this->SetCurrent(std::forward<decltype(value)>(value)); });
    }
    StepFn step_;
};

// A sequence whose enumerations each run a fresh copy of `step` (a mutable function object
// that emits one element per call and returns false at the end).
template <class T, class StepFn>
Sequence<T> Stepped(StepFn step) {
    return Sequence<T>([step]() -> std::unique_ptr<IEnumerator<T>> {
        return std::make_unique<StepEnumerator<T, StepFn>>(step);
    });
}

// The given items in order, passing over none items when asked to.
template <class T>
class ItemsEnumerator final : public Enumerator<T> {
public:
    ItemsEnumerator(Sequence<T> items, bool skipNone) : items_(std::move(items)), skipNone_(skipNone) {}

private:
    void Start() override { input_ = items_.GetEnumerator(); }
    bool Step() override {
        while (input_->MoveNext()) {
            if (skipNone_ && IsNull(input_->Current())) continue;
            this->SetCurrent(input_->Current());
            return true;
        }
        return false;
    }
    void Release() override { DisposeInOrder(input_); }

    Sequence<T> items_;
    bool skipNone_;
    std::unique_ptr<IEnumerator<T>> input_;
};

template <class T>
Sequence<T> ItemsOf(Sequence<T> items, bool skipNone) {
    return Sequence<T>([items, skipNone]() -> std::unique_ptr<IEnumerator<T>> {
        return std::make_unique<ItemsEnumerator<T>>(items, skipNone);
    });
}

}  // namespace detail

// Lazy: the first item and every directly following item whose key (`testSame`, once per item
// read) compares equal to the first item's key. The first item whose key differs ends it and is
// not handed out; a none first key ends it after the first item.
template <SequenceSource L, class F>
Sequence<ElementOf<L>> TakeSame(L&& list, F testSame) {
    using T = ElementOf<L>;
    using K = std::decay_t<std::invoke_result_t<F&, const T&>>;
    auto source = AsSequence(std::forward<L>(list));
    auto key = std::make_shared<F>(std::move(testSame));
    struct Enum final : Enumerator<T> {
        Enum(Sequence<T> s, std::shared_ptr<F> k) : source(std::move(s)), keyOf(std::move(k)) {}
        void Start() override { input = source.GetEnumerator(); }
        bool Step() override {
            if (!input->MoveNext()) return false;
            K itemKey = (*keyOf)(input->Current());
            if (!firstKey) {
                firstKey.emplace(std::move(itemKey));
            } else if (detail::IsNull(*firstKey) || detail::CompareOrNone(*firstKey, itemKey) != 0) {
                return false;
            }
            this->SetCurrent(input->Current());
            return true;
        }
        void Release() override { detail::DisposeInOrder(input); }
        Sequence<T> source;
        std::shared_ptr<F> keyOf;
        std::unique_ptr<IEnumerator<T>> input;
        std::optional<K> firstKey;
    };
    return Sequence<T>(
        [source, key]() -> std::unique_ptr<IEnumerator<T>> { return std::make_unique<Enum>(source, key); });
}

// True when no item compares greater than the item before it (an item after a none item is not
// compared; a none item itself sorts first).
template <SequenceSource L>
bool IsSortedAscending(const L& list) {
    using T = ElementOf<L>;
    std::optional<T> previous;
    bool sorted = true;
    detail::Walk(AsSequence(list), [&](const T& item) {
        if (previous && !detail::IsNull(*previous) && detail::CompareOrNone(item, *previous) > 0) {
            sorted = false;
            return false;
        }
        previous.emplace(item);
        return true;
    });
    return sorted;
}

// Lazy: one (Prev, Current) pair per item; the first Prev is the default value.
template <SequenceSource L>
Sequence<PrevAndCurrent<ElementOf<L>>> GetPrevAndCurrentPairs(L&& list) {
    using T = ElementOf<L>;
    using P = PrevAndCurrent<T>;
    auto source = AsSequence(std::forward<L>(list));
    struct Enum final : Enumerator<P> {
        explicit Enum(Sequence<T> s) : source(std::move(s)) {}
        void Start() override { input = source.GetEnumerator(); }
        bool Step() override {
            if (!input->MoveNext()) return false;
            this->SetCurrent(P{remembered, input->Current()});
            remembered = input->Current();
            return true;
        }
        void Release() override { detail::DisposeInOrder(input); }
        Sequence<T> source;
        std::unique_ptr<IEnumerator<T>> input;
        T remembered{};
    };
    return Sequence<P>(
        [source]() -> std::unique_ptr<IEnumerator<P>> { return std::make_unique<Enum>(source); });
}

// Lazy: the nodes under `root` in depth-first pre-order with their depth (0 for the root).
// `getChildren` returns a sequence of children, or none (a null pointer or empty optional) for
// none; a node's children are asked for only when the walk moves past it. No visited set is
// kept: a node reachable twice comes twice, and a cycle goes on until the consumer stops.
template <class N, class F>
Sequence<NodeAndLevel<std::decay_t<N>>> DepthFirstTraversal(N&& root, F getChildren) {
    using T = std::decay_t<N>;
    using NL = NodeAndLevel<T>;
    auto children = std::make_shared<F>(std::move(getChildren));
    return detail::Stepped<NL>([children, start = T(std::forward<N>(root)), stack = std::vector<NL>(),
                                last = std::optional<NL>()](auto emit) mutable {
        if (!last) {
            stack.push_back(NL{start, 0});
        } else {
            decltype(auto) result = (*children)(last->Node);
            const auto* sourcePtr = detail::AsPointer(result);
            if (sourcePtr) {
                std::vector<T> found;
                detail::Walk(AsSequence(*sourcePtr), [&found](const auto& child) { found.push_back(child); });
                if (!found.empty() && last->Level == INT_MAX)
                    throw Engine::OverflowException(SequenceErrors::kOverflow);
                for (auto it = found.rbegin(); it != found.rend(); ++it)
                    stack.push_back(NL{*it, last->Level + 1});
            }
        }
        if (stack.empty()) return false;
        last.emplace(std::move(stack.back()));
        stack.pop_back();
        emit(*last);
        return true;
    });
}

// Lazy: the items in the order given, one by one or as an array (read anew at every advance).
template <class A>
requires detail::ArrayArg<A> Sequence<ElementOf<A>> List(A&& list) {
    return detail::ItemsOf(AsSequence(std::forward<A>(list)), false);
}

template <class... I>
requires(sizeof...(I) != 1 ||
         !(detail::ArrayArg<I> && ...)) Sequence<std::common_type_t<std::decay_t<I>...>> List(I&&... items) {
    using T = std::common_type_t<std::decay_t<I>...>;
    return detail::ItemsOf(AsSequence(std::vector<T>{T(std::forward<I>(items))...}), false);
}

// Lazy: the items that are not none, in the order given.
template <class A>
requires detail::ArrayArg<A> Sequence<ElementOf<A>> NonNull(A&& list) {
    return detail::ItemsOf(AsSequence(std::forward<A>(list)), true);
}

template <class... I>
requires(sizeof...(I) != 1 || !(detail::ArrayArg<I> &&
                                ...)) Sequence<std::common_type_t<std::decay_t<I>...>> NonNull(I&&... items) {
    using T = std::common_type_t<std::decay_t<I>...>;
    return detail::ItemsOf(AsSequence(std::vector<T>{T(std::forward<I>(items))...}), true);
}

}  // namespace ListUtil

}  // namespace Grundwerk::Scripts::Utilities::Extension
