#pragma once
// Small helpers over lists, sequences, sets and dictionaries: lookup by position or by test, a
// pick with the caller's random generator, adding without duplicates, replace-or-add, removal of
// the first match, iteration with and without positions, the best item by a score, the smallest
// item, the median, splitting, padding and a few lazy views.
//
// Only the adding, replacing and removing helpers change their first argument. Walks go through
// the list's own enumeration, so an action that adds to or removes from the list it walks fails
// with an invalid-operation error at the next advance.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Random.h"
#include "framework/Utilities/Extension/CollectionAccess.h"
#include "framework/Utilities/Extension/DictionaryExtensions.h"
#include "framework/Utilities/Extension/Sequence.h"
#include "framework/Utilities/Extension/ValueTraits.h"

namespace Grundwerk::Scripts::Utilities::Extension::ListExtensions {

namespace detail {
using namespace Extension::detail;

template <class T>
using ElementT = ElementOf<T>;

// Pointer items are compared by what they point at; a none item cannot compare itself.
template <class T>
bool ItemLess(const T& item, const T& than) {
    if constexpr (PointerLike<T>) {
        if (!item) throw Engine::NullReferenceException(kNullReference);
        if (!than) return false;
        return NaturalCompare(*item, *than) < 0;
    } else {
        return NaturalCompare(item, than) < 0;
    }
}

// MinObj and MaxObj: the first item whose score beats the bound (strictly), or any item while
// the best is still none.
template <class Score, bool Max, class L, class F>
ElementOf<L> BestByScore(const L& list, F& distanceFunc) {
    using T = ElementOf<L>;
    T best{};
    Score bound = Max ? -std::numeric_limits<Score>::max() : std::numeric_limits<Score>::max();
    Walk(AsSequence(list), [&](const T& item) {
        Score score;
        if constexpr (std::is_same_v<Score, float>)
            score = ToFloat(distanceFunc(item));
        else
            score = static_cast<Score>(distanceFunc(item));
        const bool better = Max ? score > bound : score < bound;
        bool bestIsNull = false;
        if constexpr (Nullable<T>) bestIsNull = IsNull(best);
        if (better || bestIsNull) {
            best = item;
            bound = score;
        }
    });
    return best;
}

// The item made by parameterless construction: a new object for pointer items.
template <class T>
T MakeNewItem() {
    if constexpr (IsSmartPointer<T>::value) {
        using X = typename T::element_type;
        if constexpr (requires { std::make_shared<X>(); } && std::is_constructible_v<T, std::shared_ptr<X>>)
            return T(std::make_shared<X>());
        else
            return T(new X());
    } else {
        return T{};
    }
}

template <class T>
inline std::vector<T>& MedianScratch() {
    thread_local std::vector<T> scratch;
    return scratch;
}
template <class T>
inline bool& MedianScratchBusy() {
    thread_local bool busy = false;
    return busy;
}

}  // namespace detail

// Lookup and counting -----------------------------------------------------------------------

// The number of items: the size a collection reports, else the advances of one enumeration.
template <SequenceSource R>
int Count(const R& source) {
    if constexpr (std::ranges::sized_range<const R>) {
        return detail::CountOf(source);
    } else {
        long long n = 0;
        detail::Walk(AsSequence(source), [&n](const auto&) { ++n; });
        if (n > INT_MAX) throw Engine::OverflowException(SequenceErrors::kOverflow);
        return static_cast<int>(n);
    }
}

// The item at `index`, or the default value outside the list.
template <detail::IndexedList L>
ElementOf<L> GetAtIndexOrDefault(const L& list, int index) {
    if (!detail::HasPosition(list, index)) return ElementOf<L>{};
    return detail::ItemAt(list, index);
}

// The position of the first item that passes `func`, or -1; later items are not tested.
template <SequenceSource L, class F>
int FirstIndex(const L& list, F&& func) {
    int position = 0;
    int found = -1;
    detail::Walk(AsSequence(list), [&](const ElementOf<L>& item) {
        if (func(item)) {
            found = position;
            return false;
        }
        detail::NextPosition(position);
        return true;
    });
    return found;
}

template <SequenceSource L, class F>
int IndexOf(const L& list, F&& test) {
    return FirstIndex(list, std::forward<F>(test));
}

// The first item whose run-time type is T or derives from it, as a T; none when there is none.
template <class T, SequenceSource L>
requires detail::PointerLike<ElementOf<L>>
auto FirstOfTypeOrDefault(const L& list) {
    using E = ElementOf<L>;
    using Result = std::conditional_t<std::is_pointer_v<E>, T*, std::shared_ptr<T>>;
    Result found{};
    detail::Walk(AsSequence(list), [&](const E& item) {
        if constexpr (std::is_pointer_v<E>) {
            found = dynamic_cast<T*>(item);
        } else {
            found = std::dynamic_pointer_cast<T>(item);
        }
        return found == nullptr;
    });
    return found;
}

// The value under `key`, or the default value for a missing or none key.
template <Extension::detail::DictionaryLike D>
typename D::mapped_type GetOrDefault(const D& dictionary, const typename D::key_type& key) {
    if (detail::IsNull(key)) return typename D::mapped_type{};
    auto it = dictionary.find(key);
    if (it == dictionary.end()) return typename D::mapped_type{};
    return it->second;
}

// (true, first item) when there is an item and all equal the first; (false, default) otherwise.
template <SequenceSource S>
std::pair<bool, ElementOf<S>> AllSame(const S& set) {
    using T = ElementOf<S>;
    std::vector<T> items = detail::ToVector(set);
    if (items.empty()) return {false, T{}};
    for (const T& item : items)
        if (!detail::DefaultEquals(item, items.front())) return {false, T{}};
    return {true, items.front()};
}

// The item at a position drawn by the caller's generator from [0, count).
template <detail::IndexedList L>
ElementOf<L> Random(const L& list, Engine::SystemRandom& random) {
    const int position = random.Next(detail::CountOf(list));
    return detail::ItemAt(list, position);
}

// Adding, replacing and removing -------------------------------------------------------------

template <class S, class V>
void AddNonNull(S& set, V&& val) {
    if (!detail::IsNull(val)) detail::AddItem(set, std::forward<V>(val));
}

// Adds the entry unless `key` is none; a present key fails with a duplicate-key error.
template <Extension::detail::DictionaryLike D, class V>
void AddNonNullKey(D& dict, const typename D::key_type& key, V&& val) {
    if (detail::IsNull(key)) return;
    Extension::detail::DictionaryAdd(dict, key, std::forward<V>(val));
}

// Appends `entry` unless the list already contains it.
template <class L, class V>
bool AddOnce(L& list, V&& entry) {
    if (detail::ContainsItem(list, entry)) return false;
    list.push_back(std::forward<V>(entry));
    return true;
}

// Writes `item` over the first item that passes `matcher`, else appends it.
template <detail::IndexedList L, class V, class F>
void AddOrReplace(L& list, V&& item, F&& matcher) {
    const int index = FirstIndex(list, matcher);
    if (index < 0)
        list.push_back(std::forward<V>(item));
    else
        detail::ItemAt(list, index) = std::forward<V>(item);
}

// Removes the first item that passes `matcher`; false when none does.
template <detail::IndexedList L, class F>
bool RemoveFirst(L& list, F&& matcher) {
    const int index = FirstIndex(list, matcher);
    if (index < 0) return false;
    list.erase(list.begin() + index);
    return true;
}

// The first item that passes `match` when it is not none; otherwise `create` is called once and
// its item appended and returned.
template <detail::IndexedList L, class F, class C>
requires std::invocable<C&> ElementOf<L> GetOrAdd(L& list, F&& match, C&& create) {
    const int index = FirstIndex(list, match);
    if (index >= 0) {
        const auto& found = detail::ItemAt(list, index);
        if (!detail::IsNull(found)) return found;
    }
    ElementOf<L> made = create();
    list.push_back(made);
    return made;
}

template <detail::IndexedList L, class F>
ElementOf<L> GetOrAdd(L& list, F&& match) {
    return GetOrAdd(list, std::forward<F>(match), [] { return detail::MakeNewItem<ElementOf<L>>(); });
}

// Iteration ------------------------------------------------------------------------------------

template <SequenceSource L, class F>
void ForEach(const L& list, F&& action) {
    detail::Walk(AsSequence(list), [&](const ElementOf<L>& item) { action(item); });
}

template <SequenceSource L, class F>
void ForEachIndex(const L& list, F&& handler) {
    int position = 0;
    detail::Walk(AsSequence(list),
                 [&](const ElementOf<L>& item) { handler(item, detail::NextPosition(position)); });
}

// Calls `zipFunc` on the items at equal positions until either ends; `right` is advanced only
// when `left` had an item.
template <SequenceSource A, SequenceSource B, class F>
void ZipApply(const A& left, const B& right, F&& zipFunc) {
    auto leftSequence = AsSequence(left);
    auto rightSequence = AsSequence(right);
    detail::WithEnumerator(leftSequence, [&](auto& l) {
        detail::WithEnumerator(rightSequence, [&](auto& r) {
            while (l.MoveNext() && r.MoveNext()) zipFunc(l.Current(), r.Current());
        });
    });
}

// Best item and median ---------------------------------------------------------------------------

// The item with the smallest score (32-bit); ties keep the earlier item; default when empty.
template <SequenceSource L, class F>
ElementOf<L> MinObj(const L& list, F&& distanceFunc) {
    return detail::BestByScore<float, false>(list, distanceFunc);
}

// The item with the largest score: 64-bit when `distanceFunc` returns double, else 32-bit.
template <SequenceSource L, class F>
ElementOf<L> MaxObj(const L& list, F&& distanceFunc) {
    using Result = std::decay_t<std::invoke_result_t<F&, const ElementOf<L>&>>;
    using Score = std::conditional_t<std::is_same_v<Result, double>, double, float>;
    return detail::BestByScore<Score, true>(list, distanceFunc);
}

// The smallest item itself (not its position), by the items' own order; default when empty.
template <SequenceSource L>
ElementOf<L> MinIndex(const L& list) {
    using T = ElementOf<L>;
    std::optional<T> min;
    detail::Walk(AsSequence(list), [&](const T& item) {
        if (!min || detail::ItemLess(item, *min)) min.emplace(item);
    });
    return min ? std::move(*min) : T{};
}

// The position of the smallest item by `comparer` (a result below 0 means less), or -1.
template <detail::IndexedList L, class C>
requires std::invocable < C&, const ElementOf<L>
&, const ElementOf<L>& > int MinIndex(const L& list, C&& comparer) {
    const int count = detail::CountOf(list);
    if (count == 0) return -1;
    int min = 0;
    for (int i = 1; i < count; ++i)
        if (comparer(detail::ItemAt(list, i), detail::ItemAt(list, min)) < 0) min = i;
    return min;
}

// The middle item (the upper middle for an even count); default when empty. Unless `sorted`
// says the list is ascending already, a reused scratch copy is sorted; the list is not changed.
template <detail::IndexedList L>
ElementOf<L> Median(const L& list, bool sorted = false) {
    using T = ElementOf<L>;
    const int count = detail::CountOf(list);
    if (count == 0) return T{};
    if (sorted) return detail::ItemAt(list, count / 2);
    bool& busy = detail::MedianScratchBusy<T>();
    std::vector<T> local;
    std::vector<T>& scratch = busy ? local : detail::MedianScratch<T>();
    const bool borrowed = !busy;
    busy = true;
    struct Return {
        bool& busy;
        bool borrowed;
        std::vector<T>& scratch;
        ~Return() {
            scratch.clear();
            if (borrowed) busy = false;
        }
    } giveBack{busy, borrowed, scratch};
    scratch.assign(std::ranges::begin(list), std::ranges::end(list));
    std::stable_sort(scratch.begin(), scratch.end(), detail::NaturalLess{});
    return scratch[static_cast<std::size_t>(count / 2)];
}

// Shaping and views ------------------------------------------------------------------------------

// (items that pass, items that fail), each in input order; `predicate` runs once per item.
template <SequenceSource L, class P>
std::pair<std::vector<ElementOf<L>>, std::vector<ElementOf<L>>> SplitOnPredicate(const L& list,
                                                                                 P&& predicate) {
    std::pair<std::vector<ElementOf<L>>, std::vector<ElementOf<L>>> parts;
    detail::Walk(AsSequence(list), [&](const ElementOf<L>& item) {
        (predicate(item) ? parts.first : parts.second).push_back(item);
    });
    return parts;
}

namespace detail {

// A lazy pass over one input, with a per-enumeration state object: `step(state, input, emit)`
// reads the input as it needs and hands out one element through `emit`, returning false at
// the end. The step may release the input early (DisposeInOrder(input) leaves it null).
template <class T, class R, class State, class StepFn>
class PassEnumerator final : public Enumerator<R> {
public:
    PassEnumerator(Sequence<T> source, StepFn step) : source_(std::move(source)), step_(std::move(step)) {}

private:
    void Start() override { input_ = source_.GetEnumerator(); }
    bool Step() override {
        return step_(state_, input_,
                     [this](auto&& value) { this->SetCurrent(std::forward<decltype(value)>(value)); });
    }
    void Release() override { DisposeInOrder(input_); }

    Sequence<T> source_;
    StepFn step_;
    State state_{};
    std::unique_ptr<IEnumerator<T>> input_;
};

template <class R, class State, class T, class StepFn>
Sequence<R> Pass(Sequence<T> source, StepFn step) {
    return Sequence<R>([source = std::move(source), step]() -> std::unique_ptr<IEnumerator<R>> {
        return std::make_unique<PassEnumerator<T, R, State, StepFn>>(source, step);
    });
}

}  // namespace detail

// Lazy: the items at positions 0, |n|, 2|n|, ...; with n 0 only the first item.
template <SequenceSource L>
Sequence<ElementOf<L>> EveryNthElement(L&& list, int n) {
    using T = ElementOf<L>;
    const long long step = std::llabs(static_cast<long long>(n));
    return detail::Pass<T, long long>(
        AsSequence(std::forward<L>(list)),
        [step](long long& position, std::unique_ptr<IEnumerator<T>>& input, auto emit) {
            while (input->MoveNext()) {
                const long long at = position++;
                if (step == 0 ? at == 0 : at % step == 0) {
                    emit(input->Current());
                    return true;
                }
            }
            return false;
        });
}

// Lazy: the run-time type of each item (what a pointer item points at); a none item fails.
template <SequenceSource S>
Sequence<std::type_index> Types(S&& set) {
    using T = ElementOf<S>;
    return detail::Pass<std::type_index, char>(
        AsSequence(std::forward<S>(set)), [](char&, std::unique_ptr<IEnumerator<T>>& input, auto emit) {
            if (!input->MoveNext()) return false;
            const T& item = input->Current();
            if constexpr (detail::PointerLike<T>) {
                if (!item) throw Engine::NullReferenceException(detail::kNullReference);
                emit(std::type_index(typeid(*item)));
            } else {
                emit(std::type_index(typeid(item)));
            }
            return true;
        });
}

// Lazy: every item, then the default value until `len` items have been handed out in all.
template <SequenceSource L>
Sequence<ElementOf<L>> EnsureMinLength(L&& list, int len) {
    using T = ElementOf<L>;
    struct State {
        long long count = 0;
        bool inputEnded = false;
    };
    return detail::Pass<T, State>(AsSequence(std::forward<L>(list)),
                                  [len](State& s, std::unique_ptr<IEnumerator<T>>& input, auto emit) {
                                      if (!s.inputEnded) {
                                          if (input->MoveNext()) {
                                              ++s.count;
                                              emit(input->Current());
                                              return true;
                                          }
                                          s.inputEnded = true;
                                          detail::DisposeInOrder(input);
                                      }
                                      if (s.count >= len) return false;
                                      ++s.count;
                                      emit(T{});
                                      return true;
                                  });
}

// Lazy: the positions of the none items, ascending (nothing for plain values).
template <SequenceSource L>
Sequence<int> NullIndices(L&& list) {
    using T = ElementOf<L>;
    return detail::Pass<int, int>(AsSequence(std::forward<L>(list)),
                                  [](int& position, std::unique_ptr<IEnumerator<T>>& input, auto emit) {
                                      while (input->MoveNext()) {
                                          const int at = detail::NextPosition(position);
                                          if (detail::IsNull(input->Current())) {
                                              emit(at);
                                              return true;
                                          }
                                      }
                                      return false;
                                  });
}

// A new list of each item's own clone (`Clone()`, on the item or what it points at).
template <SequenceSource L>
std::vector<ElementOf<L>> Clone(const L& listToClone) {
    using T = ElementOf<L>;
    std::vector<T> clones;
    detail::Walk(AsSequence(listToClone), [&](const T& item) {
        if constexpr (detail::PointerLike<T>) {
            if (!item) throw Engine::NullReferenceException(detail::kNullReference);
            clones.push_back(T(item->Clone()));
        } else {
            clones.push_back(T(item.Clone()));
        }
    });
    return clones;
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ListExtensions
