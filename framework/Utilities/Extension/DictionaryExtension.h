#pragma once
// Copy, merge, convert and print dictionaries. Every helper returns a new Dictionary (which
// enumerates in the order its entries were added) or a text and never changes its inputs;
// copies are shallow. A dictionary argument may also be given as a pointer, smart pointer or
// optional, where none stands for a missing dictionary.
#include <any>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/Utilities/Extension/Dictionary.h"
#include "framework/Utilities/Extension/DictionaryExtensions.h"
#include "framework/Utilities/Extension/ValueText.h"
#include "framework/Utilities/Extension/ValueTraits.h"

namespace Grundwerk::Scripts::Utilities::Extension::DictionaryExtension {

namespace detail {
using namespace Extension::detail;

// A dictionary, or something that may point at one.
template <class S>
concept DictionaryArg = DictionaryLike<std::remove_const_t<PointeeOf<std::remove_cvref_t<S>>>>;

template <DictionaryArg S>
using MapOf = std::remove_const_t<PointeeOf<std::remove_cvref_t<S>>>;
template <DictionaryArg S>
using KeyOf = std::remove_const_t<typename MapOf<S>::key_type>;
template <DictionaryArg S>
using ValueOf = typename MapOf<S>::mapped_type;

template <class S>
const auto* MapPointer(const S& source) {
    return AsPointer(source);
}

// Adds the pairs of `from` whose keys `into` does not hold yet.
template <class D, class S>
void AddMissing(D& into, const S& from) {
    const auto* map = MapPointer(from);
    if (!map) return;
    for (const auto& [key, value] : *map)
        if (!into.contains(key)) into.Add(key, value);
}

template <class D, class A>
void MergeArgument(D& into, const A& argument) {
    if constexpr (DictionaryArg<A>) {
        AddMissing(into, argument);
    } else {
        // A list of dictionaries (or something that may point at one).
        const auto* list = AsPointer(argument);
        if (!list) return;
        for (const auto& dictionary : *list) AddMissing(into, dictionary);
    }
}

}  // namespace detail

// A new dictionary with every pair of `source`, in its enumeration order; empty for none.
template <detail::DictionaryArg S>
Dictionary<detail::KeyOf<S>, detail::ValueOf<S>> Copy(const S& source) {
    Dictionary<detail::KeyOf<S>, detail::ValueOf<S>> copy;
    detail::AddMissing(copy, source);
    return copy;
}

// A copy of `source` with the pairs of the further dictionaries whose keys it does not hold
// yet: the first dictionary that has a key wins, `source` before all others. Each further
// argument is a dictionary or a list of them; none ones are skipped.
template <detail::DictionaryArg S, class... More>
Dictionary<detail::KeyOf<S>, detail::ValueOf<S>> Merge(const S& source, const More&... dictionaries) {
    auto merged = Copy(source);
    (detail::MergeArgument(merged, dictionaries), ...);
    return merged;
}

// Keys as their text form, values as dynamically typed values (none stays none). Two keys with
// the same text fail with a duplicate-key error.
template <detail::DictionaryArg S>
Dictionary<std::string, std::any> ToGeneric(const S& source) {
    Dictionary<std::string, std::any> generic;
    if (const auto* map = detail::MapPointer(source)) {
        for (const auto& [key, value] : *map) {
            std::any boxed;
            if (!detail::IsNull(value)) boxed = value;
            generic.Add(detail::TextOrEmpty(key), std::move(boxed));
        }
    }
    return generic;
}

// Keys and values as their text forms; a none value stays none.
template <detail::DictionaryArg S>
Dictionary<std::string, std::optional<std::string>> ToStringVals(const S& source) {
    Dictionary<std::string, std::optional<std::string>> texts;
    if (const auto* map = detail::MapPointer(source))
        for (const auto& [key, value] : *map) texts.Add(detail::TextOrEmpty(key), detail::TextOf(value));
    return texts;
}

// The text form of the value under `key`; none when the key is missing or its value is none.
template <detail::DictionaryArg S>
std::optional<std::string> TryGetString(const S& source, const detail::KeyOf<S>& key) {
    const auto* map = detail::MapPointer(source);
    if (!map) return std::nullopt;
    auto it = map->find(key);
    if (it == map->end()) return std::nullopt;
    return detail::TextOf(it->second);
}

// "{key=value,key=value}" in enumeration order; none prints as the empty text.
template <detail::DictionaryArg S>
std::string ToDebugString(const S& dictionary) {
    std::string text = "{";
    bool first = true;
    if (const auto* map = detail::MapPointer(dictionary)) {
        for (const auto& [key, value] : *map) {
            if (!first) text += ",";
            first = false;
            text += detail::TextOrEmpty(key) + "=" + detail::TextOrEmpty(value);
        }
    }
    return text + "}";
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::DictionaryExtension
