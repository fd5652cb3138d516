/*
 * A token and its source share one state; cancelling sets its flag once and then runs the
 * registered callbacks.
 */
#include "engine/Kernel/Cancellation.h"

#include "engine/Kernel/Errors.h"

namespace Engine {

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

Subscription CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) return {};
    if (state_->cancelled) {
        callback();
        return {};
    }
    return state_->onCancel.Add([cb = std::move(callback)] { cb(); });
}

void CancellationTokenSource::Cancel() const {
    if (state_->cancelled) return;
    // Set before the callbacks run, so a nested Cancel returns at once and a late Register calls
    // back immediately.
    state_->cancelled = true;
    state_->onCancel.Invoke();
    state_->onCancel.Clear();
}

}  // namespace Engine
