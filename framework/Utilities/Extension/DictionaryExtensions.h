#pragma once
// GetOrAdd: the standard way to fill a per-key cache lazily, with a factory that returns the
// value or one that returns an awaitable task of it.
//
// Both forms use only the dictionary's contains-key, add (which fails on a present key) and
// indexer read, so they work on std::map, std::unordered_map and Dictionary alike; the value is
// always read back from the dictionary. The factory is never called when the key is present.
#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Task.h"
#include "framework/Utilities/Extension/ValueText.h"

namespace Grundwerk::Scripts::Utilities::Extension {

namespace detail {

template <class D>
concept DictionaryLike = requires(D& d, const typename D::key_type& key) {
    typename D::mapped_type;
    { d.contains(key) } -> std::convertible_to<bool>;
    d.find(key);
    d.end();
};

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Engine::Task<T>> : std::true_type {};

// The dictionary's add: a key that is already present fails with a duplicate-key error.
template <class D, class V>
void DictionaryAdd(D& dictionary, const typename D::key_type& key, V&& value) {
    if constexpr (requires { dictionary.Add(key, std::forward<V>(value)); }) {
        dictionary.Add(key, std::forward<V>(value));
    } else {
        if (dictionary.contains(key)) throw Engine::DuplicateKeyException(TextOrEmpty(key));
        dictionary.try_emplace(key, std::forward<V>(value));
    }
}

// The dictionary's indexer read: a missing key fails with a key-not-found error.
template <class D>
auto& DictionaryRead(D& dictionary, const typename D::key_type& key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end())
        throw Engine::KeyNotFoundException("The given key '" + TextOrEmpty(key) +
                                           "' was not present in the dictionary.");
    return it->second;
}

}  // namespace detail

namespace DictionaryExtensions {

// The value stored under `key`; when there is none, `valueFunc` is called once and its value
// added first. The reference is to the value held by the dictionary.
template <detail::DictionaryLike D, class F>
requires std::invocable<F&> &&
    (!detail::IsTask<std::invoke_result_t<F&>>::value || detail::IsTask<typename D::mapped_type>::value) &&
    std::convertible_to<std::invoke_result_t<F&>, typename D::mapped_type> typename D::mapped_type& GetOrAdd(
        D& dictionary, const typename D::key_type& key, F&& valueFunc) {
    if (!dictionary.contains(key)) detail::DictionaryAdd(dictionary, key, valueFunc());
    return detail::DictionaryRead(dictionary, key);
}

// The awaitable form: completes at once with the stored value when `key` is present; otherwise
// awaits the task of `valueFunc` and adds its value. Another call for the same key may have
// stored a value while this one was waiting: then that stored value is the result and this
// call's value is dropped. A failing factory fails the task and adds nothing.
// The dictionary must outlive the task.
template <detail::DictionaryLike D, class F>
requires std::invocable<F&> && std::same_as<std::invoke_result_t<F&>, Engine::Task<typename D::mapped_type>>
    Engine::Task<typename D::mapped_type> GetOrAdd(D& dictionary, typename D::key_type key, F valueFunc) {
    using V = typename D::mapped_type;
    if (dictionary.contains(key)) co_return detail::DictionaryRead(dictionary, key);
    Engine::Task<V> pending = valueFunc();
    V value = co_await pending;
    if (!dictionary.contains(key)) detail::DictionaryAdd(dictionary, key, std::move(value));
    co_return detail::DictionaryRead(dictionary, key);
}

}  // namespace DictionaryExtensions

}  // namespace Grundwerk::Scripts::Utilities::Extension
