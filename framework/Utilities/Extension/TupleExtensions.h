#pragma once
// Query operations over sequences of pairs that take, in place of a function of the whole pair,
// a function of its two members: `Where(tuples, [](int id, const std::string& name) {...})`.
// Each unpacks every pair (first member, then second) and otherwise works like the plain
// operation of the same name; ForEach, SafeForEach and Split are those of EnumerableExtension.
// Pairs are std::pair or two-member std::tuple values; map entries work as pairs too.
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Utilities/Extension/Dictionary.h"
#include "framework/Utilities/Extension/EnumerableExtension.h"
#include "framework/Utilities/Extension/QueryOperations.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::TupleExtensions {

namespace detail {
using namespace Extension::detail;

template <class P>
concept PairLike = requires {
    std::tuple_size<P>::value;
}
&&std::tuple_size<P>::value == 2;

template <class R>
concept PairSource = SequenceSource<R> && PairLike<ElementOf<R>>;

template <class R>
using FirstOf = std::remove_cvref_t<std::tuple_element_t<0, ElementOf<R>>>;
template <class R>
using SecondOf = std::remove_cvref_t<std::tuple_element_t<1, ElementOf<R>>>;

// A function of one pair that hands its first and second member to `f`.
template <class F>
struct Unpacked {
    F f;
    template <class P>
    decltype(auto) operator()(const P& pair) {
        const auto& first = std::get<0>(pair);
        const auto& second = std::get<1>(pair);
        return f(first, second);
    }
};
template <class F>
Unpacked<std::decay_t<F>> Unpack(F&& f) {
    return {std::forward<F>(f)};
}

// The same over a borrowed function, for the operations that finish within the call.
template <class F>
auto UnpackRef(F& f) {
    return [&f](const auto& pair) -> decltype(auto) {
        const auto& first = std::get<0>(pair);
        const auto& second = std::get<1>(pair);
        return f(first, second);
    };
}

}  // namespace detail

// Lazy operations ------------------------------------------------------------------------------

template <detail::PairSource R, class P>
Sequence<ElementOf<R>> Where(R&& tuples, P predicate) {
    return detail::Where(AsSequence(std::forward<R>(tuples)), detail::Unpack(std::move(predicate)));
}

template <detail::PairSource R, class F>
auto Select(R&& tuples, F selector) {
    return detail::Select(AsSequence(std::forward<R>(tuples)), detail::Unpack(std::move(selector)));
}

// The selector returns a sequence; they are concatenated in pair order.
template <detail::PairSource R, class F>
auto SelectMany(R&& tuples, F selector) {
    return detail::SelectMany(AsSequence(std::forward<R>(tuples)), detail::Unpack(std::move(selector)));
}

// Groups of pairs in the order in which their key first appears.
template <detail::PairSource R, class F>
auto GroupBy(R&& tuples, F keySelector) {
    return detail::GroupBy(AsSequence(std::forward<R>(tuples)), detail::Unpack(std::move(keySelector)));
}

// The pairs in ascending key order; stable.
template <detail::PairSource R, class F>
Sequence<ElementOf<R>> OrderBy(R&& tuples, F keySelector) {
    return detail::OrderBy(AsSequence(std::forward<R>(tuples)), detail::Unpack(std::move(keySelector)));
}

// Eager operations -------------------------------------------------------------------------------

// The fold from `seed`: every pair replaces the accumulated value by func(accumulated, first,
// second).
template <detail::PairSource R, class A, class F>
A Aggregate(R&& tuples, A seed, F&& func) {
    return detail::Aggregate(AsSequence(std::forward<R>(tuples)), std::move(seed),
                             [&func](A accumulated, const auto& pair) {
                                 const auto& first = std::get<0>(pair);
                                 const auto& second = std::get<1>(pair);
                                 return func(std::move(accumulated), first, second);
                             });
}

// The smallest selector value. Values that can be none skip the none ones (and give none when
// none is present); other values fail on an empty input ("Sequence contains no elements").
template <detail::PairSource R, class F>
auto Min(R&& tuples, F&& selector) {
    return detail::Extreme<-1>(AsSequence(std::forward<R>(tuples)), detail::UnpackRef(selector));
}

template <detail::PairSource R, class F>
auto Max(R&& tuples, F&& selector) {
    return detail::Extreme<1>(AsSequence(std::forward<R>(tuples)), detail::UnpackRef(selector));
}

template <detail::PairSource R, class P>
bool Any(R&& tuples, P&& predicate) {
    return detail::Any(AsSequence(std::forward<R>(tuples)), detail::UnpackRef(predicate));
}

template <detail::PairSource R, class P>
bool All(R&& tuples, P&& predicate) {
    return detail::All(AsSequence(std::forward<R>(tuples)), detail::UnpackRef(predicate));
}

template <detail::PairSource R, class P>
ElementOf<R> First(R&& tuples, P&& predicate) {
    return detail::ValueOrThrowNoMatch(
        detail::FindFirst(AsSequence(std::forward<R>(tuples)), detail::UnpackRef(predicate)));
}

template <detail::PairSource R, class P>
ElementOf<R> FirstOrDefault(R&& tuples, P&& predicate) {
    return detail::ValueOrDefault(
        detail::FindFirst(AsSequence(std::forward<R>(tuples)), detail::UnpackRef(predicate)));
}

template <detail::PairSource R, class P>
ElementOf<R> Last(R&& tuples, P&& predicate) {
    return detail::ValueOrThrowNoMatch(
        detail::FindLast(AsSequence(std::forward<R>(tuples)), detail::UnpackRef(predicate)));
}

template <detail::PairSource R, class P>
ElementOf<R> LastOrDefault(R&& tuples, P&& predicate) {
    return detail::ValueOrDefault(
        detail::FindLast(AsSequence(std::forward<R>(tuples)), detail::UnpackRef(predicate)));
}

template <detail::PairSource R, class P>
ElementOf<R> Single(R&& tuples, P&& predicate) {
    return detail::ValueOrThrowNoMatch(
        detail::FindSingle(AsSequence(std::forward<R>(tuples)), detail::UnpackRef(predicate)));
}

template <detail::PairSource R, class P>
ElementOf<R> SingleOrDefault(R&& tuples, P&& predicate) {
    return detail::ValueOrDefault(
        detail::FindSingle(AsSequence(std::forward<R>(tuples)), detail::UnpackRef(predicate)));
}

template <detail::PairSource R, class F>
void ForEach(R&& tuples, F&& action) {
    EnumerableExtension::ForEach(std::forward<R>(tuples), detail::UnpackRef(action));
}

// The pairs are copied first: the action may change the source.
template <detail::PairSource R, class F>
void SafeForEach(R&& tuples, F&& action) {
    EnumerableExtension::SafeForEach(std::forward<R>(tuples), detail::UnpackRef(action));
}

// (matching pairs, the other pairs), each in input order.
template <detail::PairSource R, class P>
auto Split(R&& tuples, P&& predicate) {
    return EnumerableExtension::Split(std::forward<R>(tuples), detail::UnpackRef(predicate));
}

// A new dictionary from each first member to its second member; a repeated first member fails
// with a duplicate-key error, a none first member with a null-argument error.
template <detail::PairSource R>
Dictionary<detail::FirstOf<R>, detail::SecondOf<R>> ToDictionary(R&& tuples) {
    Dictionary<detail::FirstOf<R>, detail::SecondOf<R>> dictionary;
    detail::Walk(AsSequence(std::forward<R>(tuples)),
                 [&dictionary](const auto& pair) { dictionary.Add(std::get<0>(pair), std::get<1>(pair)); });
    return dictionary;
}

// (all first members, all second members), each in input order.
template <detail::PairSource R>
std::pair<std::vector<detail::FirstOf<R>>, std::vector<detail::SecondOf<R>>> Unzip(R&& tuples) {
    std::pair<std::vector<detail::FirstOf<R>>, std::vector<detail::SecondOf<R>>> lists;
    detail::Walk(AsSequence(std::forward<R>(tuples)), [&lists](const auto& pair) {
        lists.first.push_back(std::get<0>(pair));
        lists.second.push_back(std::get<1>(pair));
    });
    return lists;
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::TupleExtensions
