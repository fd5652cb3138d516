/*
 * Keeps one channel per signal type and routes work to the main thread. The templates in the
 * header look channels up here, then either invoke handlers directly or post a closure to the
 * queue captured at construction.
 */
#include "engine/Kernel/Container/SignalBus.h"

#include <mutex>
#include <unordered_map>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

struct SignalBus::State {
    mutable std::mutex Mutex;
    // Guarded by Mutex. MainQueue is set once in the constructor and read without the lock.
    std::unordered_map<Type, std::shared_ptr<ChannelBase>> Channels;
    // Where signals fired off the main thread go.
    std::shared_ptr<MainThreadQueue> MainQueue;
};

SignalBus::SignalBus() : state_(std::make_shared<State>()) {
    state_->MainQueue = Runtime::Current().Loop().MainQueue();
}

// Returns a shared_ptr copy, so the channel outlives the lock and handlers run without holding it;
// a handler may therefore fire or subscribe without deadlocking.
std::shared_ptr<SignalBus::ChannelBase> SignalBus::FindChannel(Type type) const {
    std::lock_guard lock(state_->Mutex);
    auto it = state_->Channels.find(type);
    return it == state_->Channels.end() ? nullptr : it->second;
}

void SignalBus::AddChannel(Type type, std::shared_ptr<ChannelBase> channel) {
    std::lock_guard lock(state_->Mutex);
    // emplace leaves an existing channel in place, so a duplicate declaration throws without
    // losing its subscribers.
    if (!state_->Channels.emplace(type, std::move(channel)).second)
        throw InvalidOperationException("Signal " + type->FullName() + " is already declared.");
}

void SignalBus::ThrowUndeclared(const char* action, Type type) {
    throw InvalidOperationException(
        std::string("Cannot ") + action + " signal " + type->FullName() +
        ": it was never declared (installers declare signals with DeclareSignal).");
}

void SignalBus::CheckMainThread(const char* action, Type type) const {
    if (!IsMainThread())
        throw InvalidOperationException(std::string("Cannot ") + action + " signal " + type->FullName() +
                                        " off the main thread.");
}

bool SignalBus::IsMainThread() const {
    return state_->MainQueue->IsMainThread();
}

void SignalBus::PostToMain(std::function<void()> action) const {
    state_->MainQueue->Post(std::move(action));
}

}  // namespace Engine
