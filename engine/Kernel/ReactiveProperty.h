#pragma once
// A value holder that subscribers follow: a new subscriber is called at once with the current
// value, then with every change.
//
// - SetValue notifies only when the new value differs from the held one, by `Equal` (operator==
//   by default, so T must be equality-comparable unless a comparer is given).
//   SetValueAndForceNotify always notifies.
// - A value set from inside a subscriber is held at once (Value() returns it), and is delivered
//   after the current value has reached every subscriber; each subscriber sees the values in the
//   order they were set. The other delivery rules are those of ObserverList.h.
// - Dispose ends it: subscribers that gave an OnCompleted are told, all are dropped; later sets
//   are ignored and Value() keeps the last value. A subscriber that comes later gets only the end.
// - Destroying a property drops its subscribers without calling them.
//
// Copies: a copy takes the value (and the comparer), never the subscribers, which belong to the
// object they subscribed to. Copy-assignment sets the value as SetValue does, so the target keeps
// its subscribers and they are told of a change. That is how a saved record is refilled in
// place: copying a loaded record into the live one field by field notifies whoever follows it.
// A property is not movable (moving copies); keep followed properties where they do not move.
//
// JSON: a property is written and read as its plain value. Reading into an existing property
// sets the value as SetValue does (notifying on a change); reading into a disposed one does
// nothing; a value of the wrong JSON type fails with the JSON library's error and leaves the
// property as it was.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Kernel/Observable.h"
#include "engine/Kernel/ObserverList.h"

namespace Engine {

template <class T>
class IReadOnlyReactiveProperty : public IObservable<T> {
public:
    virtual const T& Value() const = 0;
};

template <class Equal, class T>
concept EqualityFor = std::predicate<const Equal&, const T&, const T&> &&
    (!std::is_same_v<Equal, std::equal_to<T>> || std::equality_comparable<T>);

template <class T, class Equal = std::equal_to<T>>
requires EqualityFor<Equal, T> && std::copy_constructible<T>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() requires std::default_initializable<T> && std::default_initializable<Equal>
        : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial, Equal equal = Equal{})
        : state_(std::make_shared<State>(std::move(initial), std::move(equal))) {}
    ReactiveProperty(const ReactiveProperty& other)
        : state_(std::make_shared<State>(other.state_->value, other.state_->equal)) {}
    ReactiveProperty& operator=(const ReactiveProperty& other) {
        if (this != &other) SetValue(other.Value());
        return *this;
    }
    ~ReactiveProperty() override { state_->Drop(); }

    const T& Value() const override { return state_->value; }

    void SetValue(T value) {
        State& s = *state_;
        if (s.IsClosed() || s.equal(s.value, value)) return;
        s.value = std::move(value);
        s.Next(s.value);
    }
    void SetValueAndForceNotify(T value) {
        State& s = *state_;
        if (s.IsClosed()) return;
        s.value = std::move(value);
        s.Next(s.value);
    }

    void Dispose() { state_->Completed(); }
    bool IsDisposed() const { return state_->IsClosed(); }
    size_t ObserverCount() const { return state_->Count(); }

    Subscription SubscribeObserver(Observer<T> observer) const override {
        return SubscribeTo(state_, std::move(observer));
    }
    AnyObservable<T> AsObservable() const override {
        return AnyObservable<T>(
            [state = state_](Observer<T> observer) { return SubscribeTo(state, std::move(observer)); });
    }

private:
    struct State : detail::ObserverList<T> {
        State(T v, Equal e) : value(std::move(v)), equal(std::move(e)) {}
        T value;
        [[no_unique_address]] Equal equal;
    };

    static Subscription SubscribeTo(const std::shared_ptr<State>& state, Observer<T> observer) {
        if (state->IsClosed()) {
            state->DeliverEndTo(observer);
            return Subscription();
        }
        auto added = state->Add(std::move(observer));
        state->RunAsDelivery([&] {
            if (!added.slot->alive) return;
            const T current = state->value;  // a set from inside the call must not change its argument
            detail::DeliverNext(added.slot->observer, current);
        });
        return std::move(added.subscription);
    }

    std::shared_ptr<State> state_;
};

// Found by argument-dependent lookup from the JSON library: any basic_json type.
template <class BasicJson, class T, class Equal>
requires requires(BasicJson& j, const T& v) {
    j = v;
}
void to_json(BasicJson& j, const ReactiveProperty<T, Equal>& property) {
    j = property.Value();
}

template <class BasicJson, class T, class Equal>
requires requires(const BasicJson& j) {
    j.template get<T>();
}
void from_json(const BasicJson& j, ReactiveProperty<T, Equal>& property) {
    property.SetValue(j.template get<T>());
}

}  // namespace Engine
