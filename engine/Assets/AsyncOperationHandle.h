#pragma once
// Handles of the catalogue's loads (AssetCatalog.h).
//
// A load completes on a later frame of the main loop, never inside the call that starts it. Its
// handle tells the status, the percent done, the result and the error; OnCompleted runs a
// callback once (at once for a late subscriber); ToTask() and co_await give the awaitable form,
// which fails with the load's error; WaitForCompletion() finishes the load inside the call
// (the single main loop is not stepped, the pending work is done there and then).
//
// Handles are values: copies refer to the same load and take no reference of their own. Every
// load call takes one reference, Acquire() takes another, Release() gives one back (and empties
// the handle it is called on). When the last reference goes, what the load brought in is
// unloaded and every copy of the handle becomes invalid.
//
// A typed handle converts to the untyped one (AsyncOperationHandle<>) and back (Convert<T>).
// Results: std::shared_ptr<T> for assets; GameObject* (null once destroyed) for a prefab's
// template root or an instance; std::shared_ptr<void> untyped.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Assets/AssetTypes.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Task.h"
#include "engine/Kernel/TypeRegistry.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

template <class T = void>
class AsyncOperationHandle;

namespace detail {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    // `frames`: how many frames pass before the work runs (at least the next frame).
    AsyncOperation(std::string name, int frames);
    ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    const std::string& Name() const { return name_; }
    AsyncOperationStatus Status() const { return status_; }
    bool IsDone() const { return status_ != AsyncOperationStatus::None; }
    float PercentComplete() const;
    const std::shared_ptr<void>& Result() const { return result_; }
    Type ResultType() const { return resultType_; }
    const std::exception_ptr& Error() const { return error_; }
    int ReferenceCount() const { return refCount_; }
    bool IsDestroyed() const { return destroyed_; }

    void Acquire();
    // The last reference unloads; a load still under way is failed as cancelled first.
    void Release();
    void OnCompleted(std::function<void()> callback);
    // Completes (without error) when the operation is done.
    Task<> Completion();

    // --- for the catalogue ------------------------------------------------------------------
    // Runs once the dependencies are done and the frames have passed; calls Succeed or Fail
    // before it returns (throwing fails the operation with that error).
    std::function<void(AsyncOperation&)> execute;
    // Runs when the last reference goes.
    std::function<void()> onDestroy;
    // Operations this one holds a reference on; released with it.
    std::vector<std::shared_ptr<AsyncOperation>> dependencies;

    // One frame of progress; true once done (or destroyed).
    bool Tick(int64_t frame);
    // Finishes now: the dependencies first, then the work.
    void CompleteNow();
    void Succeed(std::shared_ptr<void> result, Type type);
    void Fail(std::exception_ptr error);

private:
    void Execute();
    void Finish();

    std::string name_;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    int framesTotal_;
    int framesLeft_;
    int64_t lastTickFrame_;
    std::shared_ptr<void> result_;
    Type resultType_ = nullptr;
    std::exception_ptr error_;
    int refCount_ = 0;
    bool destroyed_ = false;
    bool executing_ = false;
    std::vector<std::function<void()>> callbacks_;
    std::optional<TaskCompletionSource<>> completion_;
};

template <class T>
struct AssetResult {
    using Type = std::shared_ptr<T>;
    static Type From(const AsyncOperation& op) {
        if (op.Status() != AsyncOperationStatus::Succeeded || op.ResultType() != TypeOf<T>()) return nullptr;
        return std::static_pointer_cast<T>(op.Result());
    }
    static bool Fits(Engine::Type type) { return type == TypeOf<T>(); }
};

template <>
struct AssetResult<void> {
    using Type = std::shared_ptr<void>;
    static Type From(const AsyncOperation& op) {
        return op.Status() == AsyncOperationStatus::Succeeded ? op.Result() : nullptr;
    }
    static bool Fits(Engine::Type) { return true; }
};

template <>
struct AssetResult<GameObject> {
    using Type = GameObject*;
    static Type From(const AsyncOperation& op) {
        if (op.Status() != AsyncOperationStatus::Succeeded) return nullptr;
        if (op.ResultType() == TypeOf<Prefab>()) return static_cast<const Prefab*>(op.Result().get())->Root();
        if (op.ResultType() == TypeOf<Handle<GameObject>>())
            return static_cast<const Handle<GameObject>*>(op.Result().get())->Get();
        return nullptr;
    }
    static bool Fits(Engine::Type type) {
        return type == TypeOf<Prefab>() || type == TypeOf<Handle<GameObject>>();
    }
};

[[noreturn]] void ThrowInvalidHandle(const char* use);

template <class T>
Task<typename AssetResult<T>::Type> AwaitOperation(std::shared_ptr<AsyncOperation> op) {
    co_await op->Completion();
    if (op->Status() == AsyncOperationStatus::Failed) std::rethrow_exception(op->Error());
    co_return AssetResult<T>::From(*op);
}

}  // namespace detail

template <class T>
class AsyncOperationHandle {
public:
    using ResultType = typename detail::AssetResult<T>::Type;

    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<detail::AsyncOperation> op) : op_(std::move(op)) {}
    // A typed handle is also an untyped one.
    template <class U>
    requires(std::is_void_v<T> && !std::is_void_v<U>)
        AsyncOperationHandle(const AsyncOperationHandle<U>& other)
        : op_(other.Operation()) {}

    // False for an empty handle, after Release() on it, and once the load has been unloaded.
    bool IsValid() const { return op_ && !op_->IsDestroyed(); }
    AsyncOperationStatus Status() const { return IsValid() ? op_->Status() : AsyncOperationStatus::None; }
    bool IsDone() const { return IsValid() && op_->IsDone(); }
    float PercentComplete() const { return IsValid() ? op_->PercentComplete() : 0.0f; }
    // The result once succeeded; null before, on failure and when invalid.
    ResultType Result() const { return IsValid() ? detail::AssetResult<T>::From(*op_) : ResultType{}; }
    std::exception_ptr OperationException() const { return IsValid() ? op_->Error() : nullptr; }
    std::string DebugName() const { return op_ ? op_->Name() : std::string(); }
    int ReferenceCount() const { return IsValid() ? op_->ReferenceCount() : 0; }

    // Runs `callback` once when the load is done (at once when it already is).
    void OnCompleted(std::function<void(AsyncOperationHandle)> callback) const {
        if (!IsValid()) detail::ThrowInvalidHandle("OnCompleted");
        op_->OnCompleted([copy = *this, callback = std::move(callback)] { callback(copy); });
    }
    // The awaitable form: the result, or the load's error.
    Task<ResultType> ToTask() const {
        if (!IsValid())
            return FromException<ResultType>(std::make_exception_ptr(
                InvalidOperationException("Attempting to await an invalid operation handle.")));
        return detail::AwaitOperation<T>(op_);
    }
    auto operator co_await() const { return ToTask().operator co_await(); }

    // Finishes the load inside this call and gives its result (null when it failed).
    ResultType WaitForCompletion() const {
        if (!IsValid()) detail::ThrowInvalidHandle("WaitForCompletion");
        op_->CompleteNow();
        return Result();
    }

    // One more reference on the load; returns this handle.
    AsyncOperationHandle Acquire() const {
        if (!IsValid()) detail::ThrowInvalidHandle("Acquire");
        op_->Acquire();
        return *this;
    }
    // Gives back one reference and empties this handle.
    void Release() {
        if (!IsValid()) detail::ThrowInvalidHandle("Release");
        auto op = std::move(op_);
        op_.reset();
        op->Release();
    }

    // The same load as another result type; a done load whose result is not a U throws
    // InvalidCastException.
    template <class U>
    AsyncOperationHandle<U> Convert() const {
        if (IsDone() && op_->Status() == AsyncOperationStatus::Succeeded &&
            !detail::AssetResult<U>::Fits(op_->ResultType()))
            throw InvalidCastException("The result of '" + op_->Name() + "' is not a " +
                                       (std::is_void_v<U> ? std::string("value") : TypeOf<U>()->Name()) +
                                       ".");
        return AsyncOperationHandle<U>(op_);
    }

    const std::shared_ptr<detail::AsyncOperation>& Operation() const { return op_; }
    template <class U>
    bool operator==(const AsyncOperationHandle<U>& other) const {
        return op_ == other.Operation();
    }

private:
    std::shared_ptr<detail::AsyncOperation> op_;
};

}  // namespace Engine
