#pragma once
// A dictionary that enumerates its entries in the order in which their keys were added, with
// the dictionary contract the helpers rely on: `Add` fails on a key that is already present,
// the indexer read fails on a missing key, a none key (null pointer, empty optional) is refused,
// and values stay where they are (references to them survive later inserts and removals).
// Adding, removing and clearing entries are counted, so that a walk over the entries can tell
// that they changed under it.
//
// JSON (any basic_json type, found by argument-dependent lookup): an object whose members follow
// the enumeration order; integer and enum keys are written as their decimal text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"
#include "framework/Utilities/Extension/ValueText.h"
#include "framework/Utilities/Extension/ValueTraits.h"

namespace Grundwerk::Scripts::Utilities::Extension {

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class Dictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using size_type = std::size_t;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    Dictionary() = default;
    Dictionary(std::initializer_list<std::pair<K, V>> entries) {
        for (auto& e : entries) Add(e.first, e.second);
    }
    Dictionary(const Dictionary& other) { CopyFrom(other); }
    Dictionary& operator=(const Dictionary& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    // Both sides of a move change.
    Dictionary(Dictionary&& other) noexcept
        : entries_(std::move(other.entries_)), index_(std::move(other.index_)) {
        other.Forget();
    }
    Dictionary& operator=(Dictionary&& other) noexcept {
        if (this != &other) {
            entries_ = std::move(other.entries_);
            index_ = std::move(other.index_);
            ++modifications_;
            other.Forget();
        }
        return *this;
    }
    virtual ~Dictionary() = default;

    size_type size() const { return entries_.size(); }
    int Count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    // Changes of the entries so far (a value overwritten in place is not one).
    std::uint64_t ModificationCount() const { return modifications_; }

    bool contains(const K& key) const { return !detail::IsNull(key) && index_.contains(key); }
    bool ContainsKey(const K& key) const { return contains(key); }

    // Adds a new entry; a key that is already present fails with a duplicate-key error.
    void Add(const K& key, V value) {
        CheckKey(key);
        if (index_.contains(key)) throw Engine::DuplicateKeyException(detail::TextOrEmpty(key));
        Append(key, std::move(value));
    }
    bool TryAdd(const K& key, V value) {
        CheckKey(key);
        if (index_.contains(key)) return false;
        Append(key, std::move(value));
        return true;
    }

    // The indexer read: fails with a key-not-found error for a missing key.
    V& at(const K& key) {
        CheckKey(key);
        auto it = index_.find(key);
        if (it == index_.end()) ThrowMissing(key);
        return it->second->second;
    }
    const V& at(const K& key) const {
        CheckKey(key);
        auto it = index_.find(key);
        if (it == index_.end()) ThrowMissing(key);
        return it->second->second;
    }
    // The indexer write: overwrites the value of a present key, else adds the entry.
    void Set(const K& key, V value) {
        CheckKey(key);
        auto it = index_.find(key);
        if (it != index_.end())
            it->second->second = std::move(value);
        else
            Append(key, std::move(value));
    }
    // Reads the value of `key`, adding a default value first when it is missing.
    V& operator[](const K& key) {
        CheckKey(key);
        auto it = index_.find(key);
        if (it != index_.end()) return it->second->second;
        return Append(key, V{})->second;
    }

    bool TryGetValue(const K& key, V& value) const {
        if (detail::IsNull(key)) return false;
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        value = it->second->second;
        return true;
    }

    iterator find(const K& key) {
        if (detail::IsNull(key)) return entries_.end();
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : it->second;
    }
    const_iterator find(const K& key) const {
        if (detail::IsNull(key)) return entries_.end();
        auto it = index_.find(key);
        return it == index_.end() ? entries_.cend() : const_iterator(it->second);
    }

    // Same as the standard maps: inserts when missing and reports whether it did.
    template <class... A>
    std::pair<iterator, bool> try_emplace(const K& key, A&&... value) {
        CheckKey(key);
        auto it = index_.find(key);
        if (it != index_.end()) return {it->second, false};
        return {Append(key, V(std::forward<A>(value)...)), true};
    }

    bool Remove(const K& key) {
        if (detail::IsNull(key)) return false;
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_.erase(it->second);
        index_.erase(it);
        ++modifications_;
        return true;
    }
    void Clear() {
        if (!entries_.empty()) ++modifications_;
        index_.clear();
        entries_.clear();
    }
    void clear() { Clear(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    friend bool operator==(const Dictionary& a, const Dictionary& b) {
        if (a.size() != b.size()) return false;
        for (auto& [k, v] : a) {
            auto it = b.find(k);
            if (it == b.end() || !(it->second == v)) return false;
        }
        return true;
    }

private:
    static void CheckKey(const K& key) {
        if (detail::IsNull(key)) throw Engine::ArgumentNullException("key");
    }
    [[noreturn]] static void ThrowMissing(const K& key) {
        throw Engine::KeyNotFoundException("The given key '" + detail::TextOrEmpty(key) +
                                           "' was not present in the dictionary.");
    }
    iterator Append(const K& key, V value) {
        entries_.emplace_back(key, std::move(value));
        auto it = std::prev(entries_.end());
        try {
            index_.emplace(key, it);
        } catch (...) {
            entries_.pop_back();
            throw;
        }
        ++modifications_;
        return it;
    }
    // What a move leaves behind: no entries, and a change for walks of them.
    void Forget() noexcept {
        entries_.clear();
        index_.clear();
        ++modifications_;
    }
    void CopyFrom(const Dictionary& other) {
        for (auto& [k, v] : other) Append(k, v);
    }

    std::list<value_type> entries_;
    std::unordered_map<K, iterator, Hash, Eq> index_;
    std::uint64_t modifications_ = 0;
};

namespace detail {

template <class K>
inline constexpr bool kIsJsonKey = std::is_same_v<K, std::string> || std::is_enum_v<K> ||
                                   (std::is_integral_v<K> && !std::is_same_v<K, bool>);

}  // namespace detail

// Written and read through the kernel's JSON layer, so values keep its checks and error paths.
template <class BasicJson, class K, class V, class H, class E>
requires detail::kIsJsonKey<K>
void to_json(BasicJson& j, const Dictionary<K, V, H, E>& dictionary) {
    Engine::Json::Value out = Engine::Json::Value::object();
    // The keys differ, and so do their texts: appending skips the ordered object's search of
    // every member before.
    auto& members = static_cast<Engine::Json::Value::object_t::Container&>(
        out.get_ref<Engine::Json::Value::object_t&>());
    members.reserve(static_cast<size_t>(dictionary.Count()));
    for (const auto& [key, value] : dictionary) {
        Engine::Json::Value item;
        if (Engine::Json::detail::WriteValue(value, item))
            members.emplace_back(Engine::Json::detail::KeyText(key), std::move(item));
    }
    if constexpr (std::is_same_v<BasicJson, Engine::Json::Value>)
        j = std::move(out);
    else
        j = BasicJson(out);
}

// Replaces the whole content; a repeated key keeps its last value.
template <class BasicJson, class K, class V, class H, class E>
requires detail::kIsJsonKey<K>
void from_json(const BasicJson& j, Dictionary<K, V, H, E>& dictionary) {
    if constexpr (!std::is_same_v<BasicJson, Engine::Json::Value>) {
        from_json(Engine::Json::Value(j), dictionary);
    } else {
        if (!j.is_object()) Engine::Json::detail::Fail("an object", j);
        Dictionary<K, V, H, E> result;
        for (auto it = j.begin(); it != j.end(); ++it) {
            Engine::Json::detail::PathScope scope(std::string_view(it.key()));
            V value{};
            Engine::Json::detail::ReadValue(it.value(), value);
            result.Set(Engine::Json::detail::ReadKey<K>(it.key()), std::move(value));
        }
        dictionary = std::move(result);
    }
}

}  // namespace Grundwerk::Scripts::Utilities::Extension
