#pragma once
// Disposables: subscriptions and other resources released by an explicit Dispose().
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

class CompositeDisposable;

// A copyable handle to something that is disposed once; disposing again does nothing.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<IDisposable> impl) : impl_(std::move(impl)) {}

    // A subscription that runs `onDispose` the first time it is disposed.
    static Subscription Create(std::function<void()> onDispose);

    void Dispose();
    bool IsEmpty() const { return impl_ == nullptr; }
    explicit operator bool() const { return impl_ != nullptr; }
    const std::shared_ptr<IDisposable>& Get() const { return impl_; }

    // Ties this subscription to an owner's composite; returns it for chaining.
    Subscription& AddTo(CompositeDisposable& owner);

private:
    std::shared_ptr<IDisposable> impl_;
};

// Holds subscriptions and disposes them all together (also when destroyed).
class CompositeDisposable : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override;

    // Adding to a disposed composite disposes the item at once.
    void Add(Subscription item);
    void Dispose() override;
    // Disposes the current items but stays usable.
    void Clear();
    size_t Count() const { return items_.size(); }
    bool IsDisposed() const { return disposed_; }

private:
    std::vector<Subscription> items_;
    bool disposed_ = false;
};

}  // namespace Engine
