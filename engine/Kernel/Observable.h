#pragma once
// Observables: sources of values that subscribers follow until they dispose their subscription
// or the source ends. `IObservable<T>` is the contract; `AnyObservable<T>` is a copyable handle
// to any source, which is what the operators return.
//
// Subscriber code never throws into a source: an exception from a subscriber, a predicate or a
// selector is logged as an exception on the log console and the value is dropped for that
// subscriber only. An error that reaches a subscriber without an error handler is logged too.
//
// Who owns what: a source owns its subscribers (and the operator state between them), and a
// subscription only points back at them. So a subscription that is dropped without being
// disposed keeps running for as long as its source does, and disposing it after the source is
// gone does nothing.
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Observer.h"

namespace Engine {

template <class T>
class AnyObservable;

template <class Selector, class T>
using SelectResult = std::remove_cvref_t<std::invoke_result_t<const Selector&, const T&>>;

template <class T>
class IObservable {
public:
    using ValueType = T;
    virtual ~IObservable() = default;

    // Subscribes a full observer; disposing the subscription stops the delivery to it.
    virtual Subscription SubscribeObserver(Observer<T> observer) const = 0;
    // A handle to this source that keeps what it needs alive.
    virtual AnyObservable<T> AsObservable() const = 0;

    Subscription Subscribe(std::function<void(const T&)> onNext) const {
        return SubscribeObserver(Observer<T>{std::move(onNext), nullptr, nullptr});
    }
    Subscription Subscribe(std::function<void(const T&)> onNext,
                           std::function<void(std::exception_ptr)> onError) const {
        return SubscribeObserver(Observer<T>{std::move(onNext), std::move(onError), nullptr});
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const {
        return SubscribeObserver(Observer<T>{std::move(onNext), nullptr, std::move(onCompleted)});
    }
    Subscription Subscribe(std::function<void(const T&)> onNext,
                           std::function<void(std::exception_ptr)> onError,
                           std::function<void()> onCompleted) const {
        return SubscribeObserver(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
    }

    // The values for which `predicate` holds.
    template <class Predicate>
    requires std::predicate<const Predicate&, const T&> AnyObservable<T> Where(Predicate predicate)
    const;
    // Each value turned into another.
    template <class Selector>
    requires std::invocable<const Selector&, const T&> &&(!std::is_void_v<SelectResult<Selector, T>>)
        AnyObservable<SelectResult<Selector, T>> Select(Selector selector) const;
    // Leaves out the first `count` values of each subscription (Skip(1) on a reactive property
    // leaves out the value handed over at subscription).
    AnyObservable<T> Skip(int count) const;
    // The first `count` values, then the end; the source is left at once.
    AnyObservable<T> Take(int count) const;
    // The first value, then the end; an error (InvalidOperationException) when the source ends
    // without a value.
    AnyObservable<T> First() const;
    // Leaves out a value equal to the one passed on just before it.
    AnyObservable<T> DistinctUntilChanged() const requires std::equality_comparable<T>;
};

// A copyable handle to an observable made from its subscribe function. Each subscription calls
// the function anew, so operators keep their state per subscription.
template <class T>
class AnyObservable final : public IObservable<T> {
public:
    using SubscribeFunction = std::function<Subscription(Observer<T>)>;

    explicit AnyObservable(SubscribeFunction subscribe)
        : subscribe_(std::make_shared<const SubscribeFunction>(std::move(subscribe))) {
        if (!*subscribe_) throw ArgumentNullException("subscribe");
    }

    Subscription SubscribeObserver(Observer<T> observer) const override {
        return (*subscribe_)(std::move(observer));
    }
    AnyObservable<T> AsObservable() const override { return *this; }

private:
    std::shared_ptr<const SubscribeFunction> subscribe_;
};

namespace detail {

// The operator's side of a subscription that can end early (Take, First).
template <class T>
struct UpstreamLink {
    Observer<T> down;
    Subscription upstream;
    bool done = false;

    void Finish() {
        done = true;
        auto up = std::move(upstream);
        upstream = Subscription();
        up.Dispose();
    }
};

// Subscribes `up` to `source` for `link`; `up` may already have finished the link while the
// source was still handing over its first values.
template <class T>
Subscription Connect(const AnyObservable<T>& source, Observer<T> up,
                     const std::shared_ptr<UpstreamLink<T>>& link) {
    Subscription upstream = source.SubscribeObserver(std::move(up));
    if (link->done)
        upstream.Dispose();
    else
        link->upstream = std::move(upstream);
    std::weak_ptr<UpstreamLink<T>> weak = link;
    return Subscription::Create([weak] {
        if (auto l = weak.lock()) l->Finish();
    });
}

// An observer that passes the error and the end on to `down`.
template <class T, class U>
Observer<T> ForwardEnd(const std::shared_ptr<const Observer<U>>& down) {
    Observer<T> up;
    up.OnError = [down](std::exception_ptr e) { DeliverError(*down, e); };
    up.OnCompleted = [down] { DeliverCompleted(*down); };
    return up;
}

inline void CheckCount(int count) {
    if (count < 0)
        throw ArgumentOutOfRangeException("count", std::to_string(count), "Count must not be negative.");
}

}  // namespace detail

template <class T>
template <class Predicate>
requires std::predicate<const Predicate&, const T&> AnyObservable<T> IObservable<T>::Where(
    Predicate predicate)
const {
    return AnyObservable<T>(
        [source = AsObservable(), predicate = std::move(predicate)](Observer<T> observer) {
            auto down = std::make_shared<const Observer<T>>(std::move(observer));
            Observer<T> up = detail::ForwardEnd<T>(down);
            up.OnNext = [down, predicate](const T& value) {
                bool pass = false;
                if (detail::TryRun([&] { pass = static_cast<bool>(predicate(value)); }) && pass)
                    detail::DeliverNext(*down, value);
            };
            return source.SubscribeObserver(std::move(up));
        });
}

template <class T>
template <class Selector>
requires std::invocable<const Selector&, const T&> &&(!std::is_void_v<SelectResult<Selector, T>>)
    AnyObservable<SelectResult<Selector, T>> IObservable<T>::Select(Selector selector) const {
    using U = SelectResult<Selector, T>;
    return AnyObservable<U>([source = AsObservable(), selector = std::move(selector)](Observer<U> observer) {
        auto down = std::make_shared<const Observer<U>>(std::move(observer));
        Observer<T> up = detail::ForwardEnd<T>(down);
        up.OnNext = [down, selector](const T& value) {
            std::optional<U> result;
            if (detail::TryRun([&] { result.emplace(selector(value)); })) detail::DeliverNext(*down, *result);
        };
        return source.SubscribeObserver(std::move(up));
    });
}

template <class T>
AnyObservable<T> IObservable<T>::Skip(int count) const {
    detail::CheckCount(count);
    return AnyObservable<T>([source = AsObservable(), count](Observer<T> observer) {
        auto down = std::make_shared<const Observer<T>>(std::move(observer));
        Observer<T> up = detail::ForwardEnd<T>(down);
        up.OnNext = [down, left = count](const T& value) mutable {
            if (left > 0) {
                --left;
                return;
            }
            detail::DeliverNext(*down, value);
        };
        return source.SubscribeObserver(std::move(up));
    });
}

template <class T>
AnyObservable<T> IObservable<T>::Take(int count) const {
    detail::CheckCount(count);
    return AnyObservable<T>([source = AsObservable(), count](Observer<T> observer) -> Subscription {
        if (count == 0) {
            detail::DeliverCompleted(observer);
            return Subscription();
        }
        auto link = std::make_shared<detail::UpstreamLink<T>>();
        link->down = std::move(observer);
        Observer<T> up;
        up.OnNext = [link, left = count](const T& value) mutable {
            if (link->done) return;
            if (--left > 0) {
                detail::DeliverNext(link->down, value);
                return;
            }
            link->Finish();
            detail::DeliverNext(link->down, value);
            detail::DeliverCompleted(link->down);
        };
        up.OnError = [link](std::exception_ptr e) {
            if (link->done) return;
            link->Finish();
            detail::DeliverError(link->down, e);
        };
        up.OnCompleted = [link] {
            if (link->done) return;
            link->Finish();
            detail::DeliverCompleted(link->down);
        };
        return detail::Connect(source, std::move(up), link);
    });
}

template <class T>
AnyObservable<T> IObservable<T>::First() const {
    return AnyObservable<T>([source = AsObservable()](Observer<T> observer) -> Subscription {
        auto link = std::make_shared<detail::UpstreamLink<T>>();
        link->down = std::move(observer);
        Observer<T> up;
        up.OnNext = [link](const T& value) {
            if (link->done) return;
            link->Finish();
            detail::DeliverNext(link->down, value);
            detail::DeliverCompleted(link->down);
        };
        up.OnError = [link](std::exception_ptr e) {
            if (link->done) return;
            link->Finish();
            detail::DeliverError(link->down, e);
        };
        up.OnCompleted = [link] {
            if (link->done) return;
            link->Finish();
            detail::DeliverError(
                link->down,
                std::make_exception_ptr(InvalidOperationException("Sequence contains no elements.")));
        };
        return detail::Connect(source, std::move(up), link);
    });
}

template <class T>
AnyObservable<T> IObservable<T>::DistinctUntilChanged() const requires std::equality_comparable<T> {
    return AnyObservable<T>([source = AsObservable()](Observer<T> observer) {
        auto down = std::make_shared<const Observer<T>>(std::move(observer));
        Observer<T> up = detail::ForwardEnd<T>(down);
        up.OnNext = [down, last = std::optional<T>()](const T& value) mutable {
            if (last && *last == value) return;
            last = value;
            detail::DeliverNext(*down, value);
        };
        return source.SubscribeObserver(std::move(up));
    });
}

}  // namespace Engine
