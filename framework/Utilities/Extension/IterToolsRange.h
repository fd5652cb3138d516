#pragma once
// Ranges and repeats of IterTools: consecutive 32-bit integers (ascending by one, the stop
// excluded, never overflowing at the largest value), the values of a factory called a given
// number of times, and an action run a given number of times.
#include <memory>
#include <type_traits>

#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::IterTools {

namespace detail {

class RangeEnumerator final : public Enumerator<int> {
public:
    RangeEnumerator(int start, int stop) : next_(start), stop_(stop) {}

private:
    bool Step() override {
        if (next_ >= stop_) return false;
        SetCurrent(next_);
        ++next_;  // below stop, so it cannot overflow
        return true;
    }
    int next_;
    int stop_;
};

template <class T, class F>
class RepeatEnumerator final : public Enumerator<T> {
public:
    RepeatEnumerator(std::shared_ptr<F> factory, int count)
        : factory_(std::move(factory)), remaining_(count) {}

private:
    bool Step() override {
        if (remaining_ <= 0) return false;
        --remaining_;
        this->SetCurrent((*factory_)());
        return true;
    }
    std::shared_ptr<F> factory_;
    int remaining_;
};

}  // namespace detail

// start, start + 1, ..., stop - 1 (nothing when start >= stop).
inline Sequence<int> Range(int start, int stop) {
    return Sequence<int>([start, stop]() -> std::unique_ptr<IEnumerator<int>> {
        return std::make_unique<detail::RangeEnumerator>(start, stop);
    });
}

// 0, 1, ..., stop - 1.
inline Sequence<int> Range(int stop) {
    return Range(0, stop);
}

// Lazy: `count` elements, each the value of a new call of `itemFactory` made during its advance.
template <class F>
requires std::invocable<F&> &&
    (!std::is_void_v<std::invoke_result_t<F&>>)auto Repeat(F itemFactory, int count) {
    using T = std::decay_t<std::invoke_result_t<F&>>;
    auto factory = std::make_shared<F>(std::move(itemFactory));
    return Sequence<T>([factory, count]() -> std::unique_ptr<IEnumerator<T>> {
        return std::make_unique<detail::RepeatEnumerator<T, F>>(factory, count);
    });
}

// Calls `action` `count` times before returning (not at all for 0 or less).
template <class F>
requires std::invocable<F&> && std::is_void_v<std::invoke_result_t<F&>>
void Repeat(F&& action, int count) {
    for (int i = 0; i < count; ++i) action();
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::IterTools
