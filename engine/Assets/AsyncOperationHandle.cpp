/*
 * Drives one load from pending to succeeded or failed. Ticks count its frames down once its
 * dependencies are done, then Execute runs the work, which settles the outcome through Succeed or
 * Fail; CompleteNow takes the same path without waiting. The first outcome stands, and Finish then
 * runs the callbacks and wakes awaiters. Dropping the last reference tears the operation down.
 */
#include "engine/Assets/AsyncOperationHandle.h"

#include <algorithm>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"

namespace Engine::detail {

void ThrowInvalidHandle(const char* use) {
    throw InvalidOperationException(std::string("Attempting to use an invalid operation handle (") + use +
                                    ").");
}

AsyncOperation::AsyncOperation(std::string name, int frames)
    : name_(std::move(name)),
      framesTotal_(std::max(frames, 1)),
      framesLeft_(framesTotal_),
      lastTickFrame_(Runtime::Current().Loop().FrameCount()) {}

AsyncOperation::~AsyncOperation() = default;

float AsyncOperation::PercentComplete() const {
    if (IsDone()) return 1.0f;
    float sum = 0.0f;
    for (auto& d : dependencies) sum += d->PercentComplete();
    // Own progress weighs as much as one dependency: with dependencies at 1 and 0.5 and one of two
    // frames passed, (1.5 + 0.5) / 3 gives about 0.67.
    const float own = static_cast<float>(framesTotal_ - framesLeft_) / static_cast<float>(framesTotal_);
    // Never 1 before the work has run.
    return std::min((sum + own) / static_cast<float>(dependencies.size() + 1), 0.99f);
}

void AsyncOperation::Acquire() {
    if (destroyed_) ThrowInvalidHandle("Acquire");
    ++refCount_;
}

void AsyncOperation::Release() {
    if (destroyed_ || refCount_ <= 0) ThrowInvalidHandle("Release");
    if (--refCount_ > 0) return;
    // Fails while the operation still counts as valid, so callbacks can read the cancellation
    // error from their handles.
    if (!IsDone())
        Fail(std::make_exception_ptr(
            OperationCanceledException("The load of '" + name_ + "' was released before it completed.")));
    // Set before the hook runs, so a Release or Acquire made from inside it throws instead of
    // starting a second teardown.
    destroyed_ = true;
    if (onDestroy) {
        auto hook = std::move(onDestroy);
        onDestroy = nullptr;
        try {
            hook();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    auto deps = std::move(dependencies);
    dependencies.clear();
    for (auto& d : deps)
        if (!d->IsDestroyed()) d->Release();
    result_.reset();
    execute = nullptr;
}

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (IsDone()) {
        callback();
        return;
    }
    callbacks_.push_back(std::move(callback));
}

Task<> AsyncOperation::Completion() {
    if (IsDone()) return CompletedTask();
    if (!completion_) completion_.emplace();
    return completion_->GetTask();
}

bool AsyncOperation::Tick(int64_t frame) {
    if (IsDone() || destroyed_) return true;
    // Not in the frame it was started or already ticked in.
    if (frame == lastTickFrame_) return false;
    lastTickFrame_ = frame;
    // Frames spent waiting here are not counted: framesLeft_ falls only once the dependencies are
    // done.
    for (auto& d : dependencies)
        if (!d->IsDone()) return false;
    if (framesLeft_ > 0) --framesLeft_;
    if (framesLeft_ > 0) return false;
    Execute();
    return true;
}

void AsyncOperation::CompleteNow() {
    if (IsDone() || destroyed_) return;
    if (executing_) throw InvalidOperationException("The load of '" + name_ + "' cannot wait for itself.");
    // Works on a copy because completing a dependency runs callbacks, and one that releases this
    // operation empties the member list mid-loop. Execute then returns at its destroyed check.
    auto deps = dependencies;
    for (auto& d : deps) d->CompleteNow();
    framesLeft_ = 0;
    Execute();
}

void AsyncOperation::Execute() {
    if (IsDone() || destroyed_) return;
    executing_ = true;
    try {
        if (execute) execute(*this);
    } catch (...) {
        executing_ = false;
        if (!IsDone()) Fail(std::current_exception());
        return;
    }
    executing_ = false;
    if (!IsDone())
        Fail(std::make_exception_ptr(
            InvalidOperationException("The load of '" + name_ + "' did not complete.")));
}

void AsyncOperation::Succeed(std::shared_ptr<void> result, Type type) {
    if (IsDone()) return;
    result_ = std::move(result);
    resultType_ = type;
    status_ = AsyncOperationStatus::Succeeded;
    Finish();
}

void AsyncOperation::Fail(std::exception_ptr error) {
    if (IsDone()) return;
    error_ = std::move(error);
    status_ = AsyncOperationStatus::Failed;
    Finish();
}

void AsyncOperation::Finish() {
    framesLeft_ = 0;
    // Callbacks added through a handle capture a shared pointer to this operation, so emptying the
    // list also breaks that ownership cycle.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    // Signals success even after a failure; AwaitOperation checks the status afterwards and
    // rethrows the stored error.
    if (completion_) completion_->TrySetResult();
}

}  // namespace Engine::detail
