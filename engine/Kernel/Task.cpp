/*
 * Completes, abandons and resumes tasks without letting the call stack grow with the length of a
 * chain. Complete moves a task's continuations onto a ResumeScope, and a thread-local pointer lets
 * coroutines that finish inside that scope queue on it instead of resuming their waiters from
 * within. Destruction works likewise: the outermost DestroyAbandoned owns a thread-local list that
 * nested calls add to.
 */
#include "engine/Kernel/Task.h"

#include "engine/Kernel/Log.h"

namespace Engine {
namespace detail {

namespace {
thread_local ResumeScope* t_scope = nullptr;
thread_local std::vector<std::coroutine_handle<>>* t_graveyard = nullptr;
}  // namespace

// Scopes nest on one thread and must end in reverse order, or previous_ would restore the wrong
// one.
ResumeScope::ResumeScope() : previous_(t_scope) {
    t_scope = this;
}

ResumeScope::~ResumeScope() {
    // Anything still queued must run: it was promised a resumption.
    Drain();
    t_scope = previous_;
}

ResumeScope* ResumeScope::Current() {
    return t_scope;
}

void ResumeScope::Push(Continuation c) {
    queue_.push_back(std::move(c));
}

void ResumeScope::Drain() {
    while (head_ < queue_.size()) {
        // Moved out before running, because a continuation may Push and make the vector
        // reallocate.
        Continuation c = std::move(queue_[head_++]);
        RunContinuation(c);
    }
    queue_.clear();
    head_ = 0;
}

void RunContinuation(Continuation& c) {
    if (c.handle) {
        c.handle.resume();
        return;
    }
    try {
        c.callback();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void ResumeNow(std::coroutine_handle<> h) {
    ResumeScope scope;
    scope.Push({h, {}});
    scope.Drain();
}

void DestroyAbandoned(std::vector<std::coroutine_handle<>> handles) {
    if (t_graveyard) {
        t_graveyard->insert(t_graveyard->end(), handles.begin(), handles.end());
        return;
    }
    std::vector<std::coroutine_handle<>> graveyard = std::move(handles);
    // Destroying a frame can abandon its own task; that nested call finds this list, adds its
    // handles and returns, leaving them to the loop below.
    t_graveyard = &graveyard;
    while (!graveyard.empty()) {
        auto h = graveyard.back();
        graveyard.pop_back();
        h.destroy();
    }
    t_graveyard = nullptr;
}

void TaskStateBase::AddCallback(std::function<void()> callback) {
    if (IsCompleted()) {
        Continuation c{{}, std::move(callback)};
        RunContinuation(c);
        return;
    }
    continuations_.push_back({{}, std::move(callback)});
}

void TaskStateBase::SetError(std::exception_ptr e) {
    error_ = std::move(e);
}

void TaskStateBase::Complete(bool fromFinalSuspend) {
    if (IsCompleted()) return;
    if (error_) {
        try {
            // Rethrown only to learn its type.
            std::rethrow_exception(error_);
        } catch (const OperationCanceledException&) {
            status_ = TaskStatus::Canceled;
        } catch (...) {
            status_ = TaskStatus::Faulted;
        }
    } else {
        status_ = TaskStatus::Succeeded;
    }
    auto continuations = std::move(continuations_);
    continuations_.clear();
    if (continuations.empty()) return;
    // From a coroutine's last step the waiters only join the open scope, whose Drain runs them
    // after this call has unwound.
    if (fromFinalSuspend && ResumeScope::Current()) {
        for (auto& c : continuations) ResumeScope::Current()->Push(std::move(c));
        return;
    }
    ResumeScope scope;
    for (auto& c : continuations) scope.Push(std::move(c));
    scope.Drain();
}

// The status stays Pending. Destroying a waiting frame abandons the task that it was to complete
// in turn.
void TaskStateBase::Abandon() {
    if (IsCompleted()) return;
    auto continuations = std::move(continuations_);
    continuations_.clear();
    std::vector<std::coroutine_handle<>> handles;
    for (auto& c : continuations)
        if (c.handle) handles.push_back(c.handle);
    continuations.clear();
    if (!handles.empty()) DestroyAbandoned(std::move(handles));
}

void TaskStateBase::RethrowIfFailed() const {
    if (error_) std::rethrow_exception(error_);
}

}  // namespace detail

void LogTaskFailure(const std::exception_ptr& e) {
    Debug::LogException(e);
}

}  // namespace Engine
