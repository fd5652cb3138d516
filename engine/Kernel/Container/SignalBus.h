#pragma once
// Typed signals between components. Installers declare each signal type once; firing or
// subscribing to a type that was never declared is an error naming it. Signals are plain records
// delivered by value.
//
// Delivery is synchronous, in subscription order, over a snapshot of the subscribers: one added
// while a signal is delivered waits for the next signal; one removed while a signal is delivered
// is not called after its removal. A handler's exception reaches the firer.
//
// Threading: make it, declare and subscribe on the main thread. Fire may be called from any
// thread; off the main thread the signal is handed to the main loop of the runtime the bus was
// made in and delivered there at the start of the next frame.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Event.h"
#include "engine/Kernel/TypeRegistry.h"

namespace Engine {

class SignalBus {
public:
    SignalBus();
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    template <class T>
    void DeclareSignal() {
        static_assert(std::is_copy_constructible_v<T>, "A signal is a plain record");
        AddChannel(TypeOf<T>(), std::make_shared<Channel<T>>());
    }
    template <class T>
    bool IsDeclared() const {
        return FindChannel(TypeOf<T>()) != nullptr;
    }

    template <class T>
    void Fire(T signal) {
        Deliver(Require<T>("fire"), std::move(signal));
    }
    template <class T>
    void Fire() {
        Fire<T>(T{});
    }
    // Fires a declared signal; false (and nothing happens) when T was never declared.
    template <class T>
    bool TryFire(T signal) {
        auto channel = std::static_pointer_cast<Channel<T>>(FindChannel(TypeOf<T>()));
        if (!channel) return false;
        Deliver(std::move(channel), std::move(signal));
        return true;
    }
    template <class T>
    bool TryFire() {
        return TryFire<T>(T{});
    }

    // The subscription removes the handler when disposed (also after the bus is gone).
    template <class T>
    Subscription Subscribe(std::function<void(const T&)> handler) {
        if (!handler) throw ArgumentNullException("handler");
        auto channel = Require<T>("subscribe to");
        CheckMainThread("subscribe to", TypeOf<T>());
        return channel->Handlers.Add(std::move(handler));
    }
    template <class T>
    Subscription Subscribe(std::function<void()> handler) {
        if (!handler) throw ArgumentNullException("handler");
        return Subscribe<T>(std::function<void(const T&)>([h = std::move(handler)](const T&) { h(); }));
    }

    template <class T>
    size_t SubscriberCount() const {
        auto channel = std::static_pointer_cast<Channel<T>>(FindChannel(TypeOf<T>()));
        return channel ? channel->Handlers.Count() : 0;
    }

private:
    struct ChannelBase {
        virtual ~ChannelBase() = default;
    };
    template <class T>
    struct Channel final : ChannelBase {
        Event<const T&> Handlers;
    };
    struct State;

    template <class T>
    std::shared_ptr<Channel<T>> Require(const char* action) const {
        auto channel = FindChannel(TypeOf<T>());
        if (!channel) ThrowUndeclared(action, TypeOf<T>());
        return std::static_pointer_cast<Channel<T>>(channel);
    }

    template <class T>
    void Deliver(std::shared_ptr<Channel<T>> channel, T signal) {
        if (IsMainThread()) {
            channel->Handlers.Invoke(signal);
            return;
        }
        std::weak_ptr<Channel<T>> weak = channel;
        PostToMain([weak, s = std::move(signal)] {
            if (auto c = weak.lock()) c->Handlers.Invoke(s);
        });
    }

    std::shared_ptr<ChannelBase> FindChannel(Type type) const;
    void AddChannel(Type type, std::shared_ptr<ChannelBase> channel);
    [[noreturn]] static void ThrowUndeclared(const char* action, Type type);
    void CheckMainThread(const char* action, Type type) const;
    bool IsMainThread() const;
    void PostToMain(std::function<void()> action) const;

    std::shared_ptr<State> state_;
};

}  // namespace Engine
