/*
 * Releases resources by running a stored action at most once, even when copies of a subscription
 * share it. State is emptied before callbacks run, so a callback may safely re-enter these
 * methods.
 */
#include "engine/Kernel/Disposable.h"

#include "engine/Kernel/Log.h"

namespace Engine {

namespace {
class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
    void Dispose() override {
        auto action = std::move(action_);
        // Nulled explicitly because a moved-from std::function has an unspecified value.
        action_ = nullptr;
        if (action) action();
    }

private:
    std::function<void()> action_;
};
}  // namespace

Subscription Subscription::Create(std::function<void()> onDispose) {
    return Subscription(std::make_shared<ActionDisposable>(std::move(onDispose)));
}

void Subscription::Dispose() {
    if (auto impl = std::move(impl_)) impl->Dispose();
}

Subscription& Subscription::AddTo(CompositeDisposable& owner) {
    owner.Add(*this);
    return *this;
}

CompositeDisposable::~CompositeDisposable() {
    try {
        Dispose();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void CompositeDisposable::Add(Subscription item) {
    if (disposed_) {
        item.Dispose();
        return;
    }
    items_.push_back(std::move(item));
}

void CompositeDisposable::Dispose() {
    // Set before clearing, so an item added by a running callback is disposed at once instead of
    // being stored.
    disposed_ = true;
    Clear();
}

void CompositeDisposable::Clear() {
    auto items = std::move(items_);
    items_.clear();
    for (auto& item : items) item.Dispose();
}

}  // namespace Engine
