#pragma once
// The standard query operations over sequences (filter, map, flatten, group, order, fold,
// extremes, tests and element picks) that the pair helpers and the sequence helpers are built
// on. The lazy ones (Where, Select, SelectMany, GroupBy, OrderBy) read their input only when
// enumerated; the others walk it at the call and dispose their enumeration before returning,
// also when the caller's function fails.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <numeric>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension {

// A group of GroupBy: its key and its elements, in input order. It is itself a sequence source.
template <class K, class T>
class Grouping {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;
    Grouping(K key, std::vector<T> items) : key_(std::move(key)), items_(std::move(items)) {}
    const K& Key() const { return key_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }

private:
    K key_;
    std::vector<T> items_;
};

namespace detail {

template <class F, class... A>
using ResultOf = std::decay_t<std::invoke_result_t<F&, const A&...>>;

template <class T, class P>
class WhereEnumerator final : public Enumerator<T> {
public:
    WhereEnumerator(Sequence<T> source, std::shared_ptr<P> predicate)
        : source_(std::move(source)), predicate_(std::move(predicate)) {}

private:
    void Start() override { input_ = source_.GetEnumerator(); }
    bool Step() override {
        while (input_->MoveNext()) {
            if ((*predicate_)(input_->Current())) {
                this->SetCurrent(input_->Current());
                return true;
            }
        }
        return false;
    }
    void Release() override { DisposeInOrder(input_); }

    Sequence<T> source_;
    std::shared_ptr<P> predicate_;
    std::unique_ptr<IEnumerator<T>> input_;
};

template <class T, class P>
Sequence<T> Where(Sequence<T> source, P predicate) {
    auto shared = std::make_shared<P>(std::move(predicate));
    return Sequence<T>([source = std::move(source), shared]() -> std::unique_ptr<IEnumerator<T>> {
        return std::make_unique<WhereEnumerator<T, P>>(source, shared);
    });
}

template <class T, class R, class F>
class SelectEnumerator final : public Enumerator<R> {
public:
    SelectEnumerator(Sequence<T> source, std::shared_ptr<F> selector)
        : source_(std::move(source)), selector_(std::move(selector)) {}

private:
    void Start() override { input_ = source_.GetEnumerator(); }
    bool Step() override {
        if (!input_->MoveNext()) return false;
        this->SetCurrent((*selector_)(input_->Current()));
        return true;
    }
    void Release() override { DisposeInOrder(input_); }

    Sequence<T> source_;
    std::shared_ptr<F> selector_;
    std::unique_ptr<IEnumerator<T>> input_;
};

template <class T, class F>
Sequence<ResultOf<F, T>> Select(Sequence<T> source, F selector) {
    using R = ResultOf<F, T>;
    auto shared = std::make_shared<F>(std::move(selector));
    return Sequence<R>([source = std::move(source), shared]() -> std::unique_ptr<IEnumerator<R>> {
        return std::make_unique<SelectEnumerator<T, R, F>>(source, shared);
    });
}

// The selector returns a source; it is enumerated to its end before the next element is read.
template <class T, class R, class F>
class SelectManyEnumerator final : public Enumerator<R> {
public:
    SelectManyEnumerator(Sequence<T> source, std::shared_ptr<F> selector)
        : source_(std::move(source)), selector_(std::move(selector)) {}

private:
    void Start() override { outer_ = source_.GetEnumerator(); }
    bool Step() override {
        for (;;) {
            if (inner_) {
                if (inner_->MoveNext()) {
                    this->SetCurrent(inner_->Current());
                    return true;
                }
                DisposeInOrder(inner_);
            }
            if (!outer_->MoveNext()) return false;
            inner_ = AsSequence((*selector_)(outer_->Current())).GetEnumerator();
        }
    }
    void Release() override { DisposeInOrder(inner_, outer_); }

    Sequence<T> source_;
    std::shared_ptr<F> selector_;
    std::unique_ptr<IEnumerator<T>> outer_;
    std::unique_ptr<IEnumerator<R>> inner_;
};

template <class T, class F>
auto SelectMany(Sequence<T> source, F selector) {
    using Inner = std::invoke_result_t<F&, const T&>;
    using R = ElementOf<Inner>;
    auto shared = std::make_shared<F>(std::move(selector));
    return Sequence<R>([source = std::move(source), shared]() -> std::unique_ptr<IEnumerator<R>> {
        return std::make_unique<SelectManyEnumerator<T, R, F>>(source, shared);
    });
}

// Reads the whole input at the first advance, then hands out the prepared elements.
template <class T, class Prepare>
class BufferedEnumerator final : public Enumerator<T> {
public:
    explicit BufferedEnumerator(Prepare prepare) : prepare_(std::move(prepare)) {}

private:
    void Start() override { buffer_ = prepare_(); }
    bool Step() override {
        if (position_ >= buffer_.size()) return false;
        this->SetCurrent(std::move(buffer_[position_++]));
        return true;
    }
    void Release() override { buffer_.clear(); }

    Prepare prepare_;
    std::vector<T> buffer_;
    std::size_t position_ = 0;
};

// A sequence whose every enumeration hands out the vector that `prepare` makes at its first
// advance.
template <class T, class Prepare>
Sequence<T> Buffered(Prepare prepare) {
    return Sequence<T>([prepare]() -> std::unique_ptr<IEnumerator<T>> {
        return std::make_unique<BufferedEnumerator<T, Prepare>>(prepare);
    });
}

template <class K>
concept Hashable = requires(const K& k) {
    { std::hash<K>{}(k) } -> std::convertible_to<std::size_t>;
};

// Groups in the order in which their key first appears; elements keep input order.
template <class T, class F>
auto GroupBy(Sequence<T> source, F keySelector) {
    using K = ResultOf<F, T>;
    using G = Grouping<K, T>;
    auto shared = std::make_shared<F>(std::move(keySelector));
    return Buffered<G>([source = std::move(source), shared] {
        std::vector<K> keys;
        std::vector<std::vector<T>> members;
        [[maybe_unused]] std::conditional_t<Hashable<K>, std::unordered_map<K, std::size_t>, int> index{};
        Walk(source, [&](const T& item) {
            K key = (*shared)(item);
            std::size_t at = keys.size();
            if constexpr (Hashable<K>) {
                auto [it, added] = index.try_emplace(key, keys.size());
                at = it->second;
                if (added) {
                    keys.push_back(std::move(key));
                    members.emplace_back();
                }
            } else {
                for (std::size_t i = 0; i < keys.size(); ++i)
                    if (keys[i] == key) {
                        at = i;
                        break;
                    }
                if (at == keys.size()) {
                    keys.push_back(std::move(key));
                    members.emplace_back();
                }
            }
            members[at].push_back(item);
        });
        std::vector<G> groups;
        groups.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            groups.emplace_back(std::move(keys[i]), std::move(members[i]));
        return groups;
    });
}

// Ascending by key, stable; each key is computed once per element.
template <class T, class F>
Sequence<T> OrderBy(Sequence<T> source, F keySelector) {
    auto shared = std::make_shared<F>(std::move(keySelector));
    return Buffered<T>([source = std::move(source), shared] {
        using K = ResultOf<F, T>;
        std::vector<std::pair<K, T>> keyed;
        Walk(source, [&](const T& item) { keyed.emplace_back((*shared)(item), item); });
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return NaturalCompare(a.first, b.first) < 0; });
        std::vector<T> out;
        out.reserve(keyed.size());
        for (auto& entry : keyed) out.push_back(std::move(entry.second));
        return out;
    });
}

template <class T, class A, class F>
A Aggregate(const Sequence<T>& source, A seed, F&& func) {
    A accumulated = std::move(seed);
    Walk(source, [&](const T& item) { accumulated = func(std::move(accumulated), item); });
    return accumulated;
}

// The natural order of two selector values; pointers compare what they point at.
template <class R>
int CompareValues(const R& a, const R& b) {
    if constexpr (PointerLike<R>)
        return NaturalCompare(*a, *b);
    else
        return NaturalCompare(a, b);
}

// The smallest (Sign -1) or largest (Sign 1) selector value. Values that can be none skip the
// none ones and give none when no value is present; other values fail on an empty input.
template <int Sign, class T, class F>
ResultOf<F, T> Extreme(const Sequence<T>& source, F&& selector) {
    using R = ResultOf<F, T>;
    std::optional<R> best;
    Walk(source, [&](const T& item) {
        R value = selector(item);
        if constexpr (Nullable<R>) {
            if (IsNull(value)) return;
        }
        if (!best || CompareValues(value, *best) * Sign > 0) best.emplace(std::move(value));
    });
    if (best) return std::move(*best);
    if constexpr (Nullable<R>) {
        return R{};
    } else {
        throw Engine::InvalidOperationException(SequenceErrors::kNoElements);
    }
}

template <class T, class P>
bool Any(const Sequence<T>& source, P&& predicate) {
    bool found = false;
    Walk(source, [&](const T& item) {
        found = static_cast<bool>(predicate(item));
        return !found;
    });
    return found;
}

template <class T, class P>
bool All(const Sequence<T>& source, P&& predicate) {
    return !Any(source, [&](const T& item) { return !predicate(item); });
}

template <class T, class P>
std::optional<T> FindFirst(const Sequence<T>& source, P&& predicate) {
    std::optional<T> match;
    Walk(source, [&](const T& item) {
        if (!predicate(item)) return true;
        match.emplace(item);
        return false;
    });
    return match;
}

template <class T, class P>
std::optional<T> FindLast(const Sequence<T>& source, P&& predicate) {
    std::optional<T> match;
    Walk(source, [&](const T& item) {
        if (predicate(item)) match.emplace(item);
    });
    return match;
}

// The only match; a second match stops the walk and fails.
template <class T, class P>
std::optional<T> FindSingle(const Sequence<T>& source, P&& predicate) {
    std::optional<T> match;
    Walk(source, [&](const T& item) {
        if (!predicate(item)) return true;
        if (match) throw Engine::InvalidOperationException(SequenceErrors::kMoreThanOneMatch);
        match.emplace(item);
        return true;
    });
    return match;
}

template <class T>
T ValueOrThrowNoMatch(std::optional<T> match) {
    if (!match) throw Engine::InvalidOperationException(SequenceErrors::kNoMatch);
    return std::move(*match);
}

template <class T>
T ValueOrDefault(std::optional<T> match) {
    return match ? std::move(*match) : T{};
}

}  // namespace detail

}  // namespace Grundwerk::Scripts::Utilities::Extension
