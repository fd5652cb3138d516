#pragma once
// Lazy sequences.
//
// A `Sequence<T>` hands out any number of independent enumerations. An enumeration advances
// (`MoveNext`, reporting whether it stands on an element), gives its `Current` element and is
// disposed (`Dispose`) to release the enumerations of its inputs. Making a sequence reads
// nothing: each enumeration starts its inputs anew at its first advance, so a sequence may be
// walked again and sees the inputs as they are then. Rewinding an enumeration is not offered.
//
// Every enumeration built on `Enumerator<T>` releases its inputs at the end, when it is
// disposed early and when an error leaves an advance; after that it is finished and reports no
// element on every further advance without touching its inputs.
//
// Sequences are input ranges: range-for and the standard algorithms walk them through
// iterators whose copies share one enumeration; the last copy to go disposes it.
//
// Any input range (the standard containers, views, other sequences) is accepted wherever a
// sequence is expected, through `AsSequence`: a container passed as an lvalue is referenced
// (it must outlive the sequence, as with the standard views) and re-read by every enumeration;
// one passed as an rvalue is moved in and owned.
//
// A referenced container changed during a walk makes the next advance fail with an
// invalid-operation error, whatever the change, and the walk never touches an iterator the
// change may have invalidated:
// - a container that counts its changes (`ModificationCount()`, as `Dictionary` does) is read
//   in place and its count checked at every advance;
// - any other container is copied when the walk starts, the walk hands out the copies, and at
//   every advance the container must still hold the same elements in the same places with
//   equal values. That check reads the whole container, so such a walk costs time quadratic in
//   its size; give large collections to walks as rvalues or as a counting container.
// Fixed-size arrays (their size cannot change, and writing an element during a walk is allowed)
// and views are read in place; a sized view still fails when its size changes.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "framework/Utilities/Extension/ValueTraits.h"

namespace Grundwerk::Scripts::Utilities::Extension {

// The texts of the standard errors raised by sequences and the helpers built on them.
namespace SequenceErrors {
inline constexpr const char* kNotSupported = "Specified method is not supported.";
inline constexpr const char* kNotStarted = "Enumeration has not started. Call MoveNext.";
inline constexpr const char* kFinished = "Enumeration already finished.";
inline constexpr const char* kCollectionModified =
    "Collection was modified; enumeration operation may not execute.";
inline constexpr const char* kNoElements = "Sequence contains no elements";
inline constexpr const char* kNoMatch = "Sequence contains no matching element";
inline constexpr const char* kMoreThanOneMatch = "Sequence contains more than one matching element";
inline constexpr const char* kItemsDifferent = "The number of items is different";
inline constexpr const char* kOverflow = "Arithmetic operation resulted in an overflow.";
}  // namespace SequenceErrors

template <class T>
class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    // Moves to the next element; false once there is none.
    virtual bool MoveNext() = 0;
    // The element reached by the last advance that reported one.
    virtual const T& Current() const = 0;
    // Not offered: start a new enumeration of the sequence instead.
    virtual void Reset() { throw Engine::NotSupportedException(SequenceErrors::kNotSupported); }
    // Releases what the enumeration holds; doing it again does nothing.
    virtual void Dispose() = 0;
};

// The life cycle every enumeration of this library shares: not started, running, finished.
// Subclasses open their inputs in Start (first advance), produce one element per Step and
// release their inputs in Release, which also runs when Start failed half-way.
template <class T>
class Enumerator : public IEnumerator<T> {
public:
    Enumerator() = default;
    Enumerator(const Enumerator&) = delete;
    Enumerator& operator=(const Enumerator&) = delete;

    bool MoveNext() final {
        if (phase_ == Phase::Finished) return false;
        std::exception_ptr error;
        try {
            current_.reset();
            if (phase_ == Phase::NotStarted) {
                phase_ = Phase::Running;
                Start();
            }
            if (Step()) return true;
        } catch (...) {
            error = std::current_exception();
        }
        Finish(error);
        return false;
    }

    const T& Current() const final {
        if (phase_ == Phase::NotStarted) throw Engine::InvalidOperationException(SequenceErrors::kNotStarted);
        if (!current_) throw Engine::InvalidOperationException(SequenceErrors::kFinished);
        return *current_;
    }

    void Dispose() final {
        if (phase_ == Phase::Finished) return;
        const bool started = phase_ == Phase::Running;
        phase_ = Phase::Finished;
        current_.reset();
        if (started) Release();
    }

protected:
    virtual void Start() {}
    // Produces the next element with SetCurrent and returns true, or returns false at the end.
    virtual bool Step() = 0;
    virtual void Release() {}

    template <class... A>
    void SetCurrent(A&&... value) {
        current_.emplace(std::forward<A>(value)...);
    }

private:
    enum class Phase { NotStarted, Running, Finished };

    // Releases the inputs; the error that ended the walk wins over one raised while releasing.
    void Finish(std::exception_ptr error) {
        phase_ = Phase::Finished;
        current_.reset();
        try {
            Release();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
        if (error) std::rethrow_exception(error);
    }

    Phase phase_ = Phase::NotStarted;
    std::optional<T> current_;
};

template <class T>
class Sequence {
public:
    using value_type = T;
    using Factory = std::function<std::unique_ptr<IEnumerator<T>>()>;

    // The empty sequence.
    Sequence() = default;
    explicit Sequence(Factory factory) : factory_(std::make_shared<const Factory>(std::move(factory))) {}

    // A new, independent enumeration; the caller disposes it.
    std::unique_ptr<IEnumerator<T>> GetEnumerator() const {
        if (!factory_ || !*factory_) return std::make_unique<Empty>();
        return (*factory_)();
    }

    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;

        reference operator*() const { return Enumeration().Current(); }
        pointer operator->() const { return std::addressof(**this); }
        Iterator& operator++() {
            if (!Enumeration().MoveNext()) state_.reset();
            return *this;
        }
        struct Proxy {
            T value;
            const T& operator*() const { return value; }
        };
        Proxy operator++(int) {
            Proxy before{**this};
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.state_ == b.state_; }
        friend bool operator==(const Iterator& a, std::default_sentinel_t) { return a.state_ == nullptr; }

    private:
        friend class Sequence;
        struct State {
            std::unique_ptr<IEnumerator<T>> enumerator;
            explicit State(std::unique_ptr<IEnumerator<T>> e) : enumerator(std::move(e)) {}
            State(const State&) = delete;
            State& operator=(const State&) = delete;
            ~State() {
                try {
                    enumerator->Dispose();
                } catch (const std::exception& e) {
                    Engine::Debug::LogException(e);
                } catch (...) {
                    Engine::Debug::LogException(std::current_exception());
                }
            }
        };
        // The end iterator stands on nothing: reading or advancing it fails.
        IEnumerator<T>& Enumeration() const {
            if (!state_) throw Engine::InvalidOperationException(SequenceErrors::kFinished);
            return *state_->enumerator;
        }
        explicit Iterator(std::unique_ptr<IEnumerator<T>> enumerator)
            : state_(std::make_shared<State>(std::move(enumerator))) {
            ++*this;
        }
        std::shared_ptr<State> state_;
    };

    // Starts an enumeration and advances it to its first element.
    Iterator begin() const { return Iterator(GetEnumerator()); }
    Iterator end() const { return Iterator(); }

private:
    class Empty final : public Enumerator<T> {
        bool Step() override { return false; }
    };
    std::shared_ptr<const Factory> factory_;
};

namespace detail {
template <class T>
struct IsSequence : std::false_type {};
template <class T>
struct IsSequence<Sequence<T>> : std::true_type {};
}  // namespace detail

// Anything a helper accepts as a sequence: a Sequence or any input range.
template <class R>
concept SequenceSource = std::ranges::input_range<R>;

// The element type of a source (map entries lose the const of their key).
template <SequenceSource R>
using ElementOf = detail::Unconst<std::ranges::range_value_t<R>>;

// A sequence whose enumerations are made by `make` (a function returning a new enumerator).
template <class T, class F>
Sequence<T> MakeSequence(F make) {
    return Sequence<T>([make = std::move(make)]() -> std::unique_ptr<IEnumerator<T>> { return make(); });
}

namespace detail {

// A container that counts the changes made to it.
template <class R>
concept CountsModifications = requires(const R& range) {
    { range.ModificationCount() } -> std::convertible_to<std::uint64_t>;
};

// A range whose size is fixed by its type (std::array, built-in arrays).
template <class R>
concept FixedSizeRange = std::is_bounded_array_v<R> || requires {
    std::tuple_size<R>::value;
};

// A map entry or any other pair.
template <class T>
concept Entry = requires(const T& entry) {
    entry.first;
    entry.second;
};

// A range of values of another type, compared element by element (a path is a range of paths:
// it compares whole).
template <class T>
concept RangeOfOthers =
    std::ranges::forward_range<const T&> && !std::is_same_v<std::ranges::range_value_t<const T&>, T>;

// Equal values for the change check: NaN equals NaN, map entries compare part by part; values
// without an equality are left to the check of their places.
template <class A, class B>
bool SameValue(const A& a, const B& b) {
    if constexpr (std::is_floating_point_v<A> && std::is_floating_point_v<B>) {
        return a == b || (a != a && b != b);
    } else if constexpr (Entry<A> && Entry<B>) {
        return SameValue(a.first, b.first) && SameValue(a.second, b.second);
    } else if constexpr (IsOptional<A>::value && IsOptional<B>::value) {
        return a.has_value() == b.has_value() && (!a || SameValue(*a, *b));
    } else if constexpr (RangeOfOthers<A> && RangeOfOthers<B>) {
        return std::ranges::equal(a, b, [](const auto& x, const auto& y) { return SameValue(x, y); });
    } else if constexpr (std::equality_comparable_with<A, B>) {
        return static_cast<bool>(a == b);
    } else {
        return true;
    }
}

// Walks a range held through `Holder` (a pointer or a shared pointer).
template <class T, class Rng, class Holder>
class RangeEnumerator final : public Enumerator<T> {
public:
    explicit RangeEnumerator(Holder holder) : holder_(std::move(holder)) {}

private:
    enum class Watch { None, Size, Count, Snapshot };
    static constexpr bool kSized = std::ranges::sized_range<Rng>;
    static constexpr bool kIndexed = kSized && std::ranges::random_access_range<Rng>;
    static constexpr Watch ChooseWatch() {
        using R = std::remove_cv_t<Rng>;
        // An owned container: nobody else can change it.
        if (!std::is_pointer_v<Holder>) return Watch::None;
        if (CountsModifications<Rng>) return Watch::Count;
        if (FixedSizeRange<R>) return Watch::None;
        if (std::ranges::view<R> || !std::ranges::forward_range<Rng>)
            return kSized ? Watch::Size : Watch::None;
        return Watch::Snapshot;
    }
    static constexpr Watch kWatch = ChooseWatch();
    static constexpr bool kPlaced = std::is_lvalue_reference_v<std::ranges::range_reference_t<Rng>>;

    Rng& Range() const { return *holder_; }

    void Start() override {
        if constexpr (kWatch == Watch::Snapshot) {
            for (auto&& item : Range()) {
                snapshot_.emplace_back(item);
                if constexpr (kPlaced) places_.push_back(std::addressof(item));
            }
            return;
        }
        if constexpr (kWatch == Watch::Count) count_ = Range().ModificationCount();
        if constexpr (kSized) size_ = static_cast<std::size_t>(std::ranges::size(Range()));
        if constexpr (!kIndexed) it_.emplace(std::ranges::begin(Range()));
    }

    bool Step() override {
        if constexpr (kWatch == Watch::Snapshot) {
            if (!Unchanged()) throw Engine::InvalidOperationException(SequenceErrors::kCollectionModified);
            if (index_ >= snapshot_.size()) return false;
            this->SetCurrent(snapshot_[index_++]);
            return true;
        } else {
            if constexpr (kWatch == Watch::Count) {
                if (Range().ModificationCount() != count_)
                    throw Engine::InvalidOperationException(SequenceErrors::kCollectionModified);
            }
            if constexpr (kWatch == Watch::Size) {
                if (static_cast<std::size_t>(std::ranges::size(Range())) != size_)
                    throw Engine::InvalidOperationException(SequenceErrors::kCollectionModified);
            }
            if constexpr (kIndexed) {
                if (index_ >= static_cast<std::size_t>(std::ranges::size(Range()))) return false;
                this->SetCurrent(
                    std::ranges::begin(Range())[static_cast<std::ranges::range_difference_t<Rng>>(index_)]);
                ++index_;
            } else {
                if (advanced_) ++*it_;
                advanced_ = true;
                if (*it_ == std::ranges::end(Range())) return false;
                this->SetCurrent(**it_);
            }
            return true;
        }
    }

    // The container holds what it held when the walk started, element for element.
    bool Unchanged() const {
        if constexpr (kSized) {
            if (static_cast<std::size_t>(std::ranges::size(Range())) != snapshot_.size()) return false;
        }
        std::size_t i = 0;
        for (auto&& item : Range()) {
            if (i == snapshot_.size()) return false;
            if constexpr (kPlaced) {
                if (static_cast<const void*>(std::addressof(item)) != places_[i]) return false;
            }
            if (!SameValue(item, snapshot_[i])) return false;
            ++i;
        }
        return i == snapshot_.size();
    }

    void Release() override {
        it_.reset();
        snapshot_.clear();
        places_.clear();
    }

    Holder holder_;
    std::size_t size_ = 0;
    std::size_t index_ = 0;
    std::uint64_t count_ = 0;
    bool advanced_ = false;
    std::optional<std::ranges::iterator_t<Rng>> it_;
    std::vector<T> snapshot_;
    std::vector<const void*> places_;
};

}  // namespace detail

// Any source as a sequence (see the header comment for what is referenced and what is owned).
template <SequenceSource R>
Sequence<ElementOf<R>> AsSequence(R&& source) {
    using T = ElementOf<R>;
    using D = std::remove_cvref_t<R>;
    if constexpr (detail::IsSequence<D>::value) {
        return std::forward<R>(source);
    } else if constexpr (std::is_lvalue_reference_v<R>) {
        using Rng = std::remove_reference_t<R>;
        Rng* range = std::addressof(source);
        return Sequence<T>([range]() -> std::unique_ptr<IEnumerator<T>> {
            return std::make_unique<detail::RangeEnumerator<T, Rng, Rng*>>(range);
        });
    } else {
        auto owned = std::make_shared<D>(std::move(source));
        return Sequence<T>([owned]() -> std::unique_ptr<IEnumerator<T>> {
            return std::make_unique<detail::RangeEnumerator<T, D, std::shared_ptr<D>>>(owned);
        });
    }
}

namespace detail {

// Disposes each enumeration in the order given, every one even when an earlier one fails, and
// drops it; the first failure is raised once all are done. Null ones are skipped.
template <class... P>
void DisposeInOrder(P&... enumerators) {
    std::exception_ptr first;
    auto one = [&first](auto& e) {
        if (!e) return;
        auto held = std::move(e);
        try {
            held->Dispose();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    (one(enumerators), ...);
    if (first) std::rethrow_exception(first);
}

template <class E>
void DisposeAll(std::vector<E>& enumerators) {
    std::exception_ptr first;
    for (auto& e : enumerators) {
        if (!e) continue;
        try {
            e->Dispose();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    enumerators.clear();
    if (first) std::rethrow_exception(first);
}

// Runs `body` with a new enumeration of `source` and disposes it afterwards, also when `body`
// (or the source) fails; the error that ended the walk wins over one raised while disposing.
template <class T, class F>
decltype(auto) WithEnumerator(const Sequence<T>& source, F&& body) {
    auto e = source.GetEnumerator();
    try {
        if constexpr (std::is_void_v<decltype(body(*e))>) {
            body(*e);
            e->Dispose();
        } else {
            decltype(auto) result = body(*e);
            e->Dispose();
            return result;
        }
    } catch (...) {
        try {
            e->Dispose();
        } catch (...) {
        }
        throw;
    }
}

// Calls `f` on every element of `source` in order; `f` returns false to stop early.
template <class T, class F>
void Walk(const Sequence<T>& source, F&& f) {
    WithEnumerator(source, [&](IEnumerator<T>& e) {
        while (e.MoveNext()) {
            if constexpr (std::is_same_v<decltype(f(e.Current())), bool>) {
                if (!f(e.Current())) return;
            } else {
                f(e.Current());
            }
        }
    });
}

// Reads a whole source into a new vector.
template <SequenceSource R>
std::vector<ElementOf<R>> ToVector(R&& source) {
    std::vector<ElementOf<R>> out;
    if constexpr (IsSequence<std::remove_cvref_t<R>>::value) {
        Walk(source, [&](const ElementOf<R>& item) { out.push_back(item); });
    } else {
        // Nothing else runs while a container is copied: it cannot change meanwhile.
        for (auto&& item : source) out.emplace_back(item);
    }
    return out;
}

}  // namespace detail

}  // namespace Grundwerk::Scripts::Utilities::Extension
