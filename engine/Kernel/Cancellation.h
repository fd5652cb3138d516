#pragma once
// Cancellation tokens for waits and tasks (main thread).
#include <functional>
#include <memory>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Event.h"

namespace Engine {

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const;
    // Runs `callback` when the token is cancelled (at once when it already is); disposing the
    // returned subscription unregisters it.
    Subscription Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    struct State {
        bool cancelled = false;
        Event<> onCancel;
    };
    explicit CancellationToken(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<CancellationToken::State>()) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled; }
    // Cancels once; registered callbacks run at once, in registration order.
    void Cancel() const;

private:
    std::shared_ptr<CancellationToken::State> state_;
};

}  // namespace Engine
