#pragma once
// A multicast event delivered over a snapshot of its handlers: a handler may add or
// remove handlers (itself included) while it runs; a removed handler is not called
// after its removal, and one added during delivery waits for the next one.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Kernel/Disposable.h"

namespace Engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : impl_(std::make_shared<Impl>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The returned subscription removes the handler when disposed (also after the event is gone).
    Subscription Add(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        impl_->slots.push_back(slot);
        std::weak_ptr<Impl> weakImpl = impl_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Subscription::Create([weakImpl, weakSlot] {
            auto s = weakSlot.lock();
            if (!s) return;
            s->alive = false;
            if (auto impl = weakImpl.lock()) std::erase(impl->slots, s);
        });
    }

    void Invoke(Args... args) const {
        auto snapshot = impl_->slots;
        for (auto& slot : snapshot)
            if (slot->alive) slot->fn(args...);
    }

    void Clear() {
        for (auto& s : impl_->slots) s->alive = false;
        impl_->slots.clear();
    }
    size_t Count() const { return impl_->slots.size(); }
    bool Empty() const { return impl_->slots.empty(); }

private:
    struct Slot {
        Handler fn;
        bool alive;
    };
    struct Impl {
        std::vector<std::shared_ptr<Slot>> slots;
    };
    std::shared_ptr<Impl> impl_;
};

}  // namespace Engine
