#pragma once
// Load operations of the asset library's own beside the catalogue's. They are the catalogue's
// operation type, so callers use them like any load: status, result, completion callback,
// awaiting, WaitForCompletion and Release. Whoever makes one holds its one reference.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/Assets/AsyncOperationHandle.h"

namespace Grundwerk::Scripts::AssetLibrary {

using Operation = Engine::detail::AsyncOperation;
using OperationPtr = std::shared_ptr<Operation>;

// A new pending operation holding one reference. `finish` runs when the operation has to be done
// now (WaitForCompletion, FinishNextFrame): it calls Succeed or Fail, or throws to fail it.
OperationPtr NewOperation(std::string name, std::function<void(Operation&)> finish);

// Finishes `op` in the next frame's Update unless it is done (or released) by then.
void FinishNextFrame(const OperationPtr& op);

// An operation that has already succeeded with `result`.
template <class T>
Engine::AsyncOperationHandle<T> CompletedOperation(std::string name, std::shared_ptr<T> result) {
    OperationPtr op = NewOperation(std::move(name), nullptr);
    op->Succeed(std::move(result), Engine::TypeOf<T>());
    return Engine::AsyncOperationHandle<T>(op);
}

// An operation that has already failed with `error`.
template <class T = void>
Engine::AsyncOperationHandle<T> FailedOperation(std::string name, std::exception_ptr error) {
    OperationPtr op = NewOperation(std::move(name), nullptr);
    op->Fail(std::move(error));
    return Engine::AsyncOperationHandle<T>(op);
}

// An operation that completes when `first` does, with the result of the already completed
// handle that `next` makes of it (which it then releases). A failure of either is its failure.
// `first` is not held: its references stay where they are.
template <class TOut, class TIn>
Engine::AsyncOperationHandle<TOut> ChainOperation(
    Engine::AsyncOperationHandle<TIn> first,
    std::function<Engine::AsyncOperationHandle<TOut>(const Engine::AsyncOperationHandle<TIn>&)> next) {
    if (!first.IsValid())
        return FailedOperation<TOut>(first.DebugName(),
                                     std::make_exception_ptr(Engine::InvalidOperationException(
                                         "Attempting to chain an invalid operation handle.")));
    // Set while the chain finishes: the first load's completion must not finish it a second time.
    auto finishing = std::make_shared<bool>(false);
    OperationPtr op = NewOperation(first.DebugName(), [first, next, finishing](Operation& o) {
        *finishing = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{*finishing};
        if (!first.IsDone()) first.WaitForCompletion();
        if (first.Status() == Engine::AsyncOperationStatus::Failed)
            std::rethrow_exception(first.OperationException());
        Engine::AsyncOperationHandle<TOut> made = next(first);
        if (!made.IsValid())
            throw Engine::InvalidOperationException("The chained operation of '" + o.Name() +
                                                    "' made no handle.");
        if (!made.IsDone()) made.WaitForCompletion();
        if (made.Status() == Engine::AsyncOperationStatus::Failed) {
            auto error = made.OperationException();
            made.Release();
            std::rethrow_exception(error);
        }
        auto result = made.Operation()->Result();
        auto type = made.Operation()->ResultType();
        made.Release();
        o.Succeed(std::move(result), type);
    });
    std::weak_ptr<Operation> weak = op;
    first.OnCompleted([weak, finishing](const Engine::AsyncOperationHandle<TIn>&) {
        if (*finishing) return;
        if (auto o = weak.lock(); o && !o->IsDone() && !o->IsDestroyed()) o->CompleteNow();
    });
    return Engine::AsyncOperationHandle<TOut>(op);
}

}  // namespace Grundwerk::Scripts::AssetLibrary
