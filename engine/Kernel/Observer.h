#pragma once
// The receiving end of an observable: what to do with each value, with an error and at the end.
//
// Every call into subscriber code goes through the helpers below: what a subscriber throws is
// written to the log console as an exception and goes no further, so one faulty subscriber never
// stops the others or the source that delivers to it.
#include <exception>
#include <functional>
#include <utility>

#include "engine/Kernel/Log.h"

namespace Engine {

// The value of a signal that carries nothing.
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

// Any of the three may be empty: an empty OnNext ignores values, an empty OnCompleted ignores
// the end, and an error that reaches an empty OnError is logged so that it is never lost.
template <class T>
struct Observer {
    std::function<void(const T&)> OnNext;
    std::function<void(std::exception_ptr)> OnError;
    std::function<void()> OnCompleted;
};

namespace detail {

// Runs `f`; false (and a log entry) when it threw.
template <class F>
bool TryRun(F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        Debug::LogException(std::current_exception());
        return false;
    }
}

template <class T>
void DeliverNext(const Observer<T>& observer, const T& value) {
    if (observer.OnNext) TryRun([&] { observer.OnNext(value); });
}

template <class T>
void DeliverError(const Observer<T>& observer, const std::exception_ptr& error) {
    if (observer.OnError)
        TryRun([&] { observer.OnError(error); });
    else
        Debug::LogException(error);
}

template <class T>
void DeliverCompleted(const Observer<T>& observer) {
    if (observer.OnCompleted) TryRun([&] { observer.OnCompleted(); });
}

}  // namespace detail
}  // namespace Engine
