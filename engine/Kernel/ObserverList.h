#pragma once
// The subscriber list behind Subject and ReactiveProperty, and its delivery rules:
//
// - A subscriber disposed during a delivery is not called after its disposal.
// - A subscriber added during a delivery is not called for that value, nor for any value that
//   was raised before it subscribed and is still waiting to be delivered.
// - A notification raised from inside a delivery (a re-entrant OnNext, SetValue, OnCompleted ...)
//   is queued and delivered, in the order raised, once the current one has reached every
//   subscriber. So every subscriber sees the values in the same order, one at a time.
// - The end (completion or error) closes the list at once: what is raised after it is ignored,
//   values queued before it are still delivered first, and after it reaches the subscribers
//   they are dropped. A late subscriber gets the end at once.
// - Drop (the owner is destroyed) forgets every subscriber and every queued notification without
//   calling anybody.
//
// Main thread only, like everything that drives game state.
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Observer.h"

namespace Engine::detail {

template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
public:
    struct Slot {
        Observer<T> observer;
        uint64_t since;  // the last notification raised before it subscribed
        bool alive = true;
    };
    struct Added {
        Subscription subscription;
        std::shared_ptr<Slot> slot;
    };

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    bool IsClosed() const { return closed_; }
    size_t Count() const {
        size_t n = 0;
        for (auto& s : slots_) n += s->alive ? 1 : 0;
        return n;
    }

    // Adds a subscriber to an open list.
    Added Add(Observer<T> observer) {
        auto slot = std::make_shared<Slot>(Slot{std::move(observer), version_, true});
        slots_.push_back(slot);
        std::weak_ptr<ObserverList> weakList = this->shared_from_this();
        std::weak_ptr<Slot> weakSlot = slot;
        auto subscription = Subscription::Create([weakList, weakSlot] {
            auto s = weakSlot.lock();
            if (!s) return;
            s->alive = false;
            if (auto list = weakList.lock()) list->Remove(s);
        });
        return Added{std::move(subscription), std::move(slot)};
    }

    // The end of a closed list, for a subscriber that comes after it.
    void DeliverEndTo(const Observer<T>& observer) const {
        if (error_)
            DeliverError(observer, error_);
        else
            DeliverCompleted(observer);
    }

    void Next(const T& value) {
        if (closed_) return;
        Raise(Kind::Next, std::optional<T>(value), nullptr);
    }
    void Error(std::exception_ptr error) {
        if (closed_) return;
        closed_ = true;
        error_ = error;
        Raise(Kind::Error, std::nullopt, std::move(error));
    }
    void Completed() {
        if (closed_) return;
        closed_ = true;
        Raise(Kind::Completed, std::nullopt, nullptr);
    }

    void Drop() {
        closed_ = dropped_ = true;
        queue_.clear();
        auto released = std::move(slots_);
        slots_.clear();
        for (auto& s : released) s->alive = false;
    }

    // Runs `f` (a call into one subscriber) as a delivery: what it raises is queued until it returns.
    template <class F>
    void RunAsDelivery(F&& f) {
        if (delivering_) {
            f();
            return;
        }
        auto self = this->shared_from_this();
        Scope scope(*this);
        f();
        Drain();
    }

private:
    enum class Kind { Next, Error, Completed };
    struct Pending {
        Kind kind;
        std::optional<T> value;
        std::exception_ptr error;
        uint64_t version;
    };
    struct Scope {
        explicit Scope(ObserverList& l) : list(l) { list.delivering_ = true; }
        ~Scope() {
            list.delivering_ = false;
            list.Compact();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ObserverList& list;
    };

    void Raise(Kind kind, std::optional<T> value, std::exception_ptr error) {
        const uint64_t version = ++version_;
        if (delivering_) {
            queue_.push_back(Pending{kind, std::move(value), std::move(error), version});
            return;
        }
        auto self = this->shared_from_this();
        Scope scope(*this);
        Deliver(kind, value ? &*value : nullptr, error, version);
        Drain();
    }

    void Drain() {
        while (!queue_.empty() && !dropped_) {
            Pending p = std::move(queue_.front());
            queue_.pop_front();
            Deliver(p.kind, p.value ? &*p.value : nullptr, p.error, p.version);
        }
    }

    void Deliver(Kind kind, const T* value, const std::exception_ptr& error, uint64_t version) {
        // Indexes, not iterators: subscribers may be added while this runs; removals wait for Compact.
        for (size_t i = 0; i < slots_.size() && !dropped_; ++i) {
            std::shared_ptr<Slot> slot = slots_[i];
            if (!slot->alive || slot->since >= version) continue;
            switch (kind) {
                case Kind::Next:
                    DeliverNext(slot->observer, *value);
                    break;
                case Kind::Error:
                    DeliverError(slot->observer, error);
                    break;
                case Kind::Completed:
                    DeliverCompleted(slot->observer);
                    break;
            }
        }
        if (kind != Kind::Next) {
            auto released = std::move(slots_);
            slots_.clear();
            for (auto& s : released) s->alive = false;
        }
    }

    void Remove(const std::shared_ptr<Slot>& slot) {
        if (delivering_) {
            compact_ = true;
            return;
        }
        std::erase(slots_, slot);
    }

    void Compact() {
        if (!compact_) return;
        compact_ = false;
        // Dead slots are destroyed after the list is consistent again: their observers' captures
        // may run code that comes back here.
        std::vector<std::shared_ptr<Slot>> dead;
        std::vector<std::shared_ptr<Slot>> kept;
        kept.reserve(slots_.size());
        for (auto& s : slots_) (s->alive ? kept : dead).push_back(std::move(s));
        slots_ = std::move(kept);
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    std::deque<Pending> queue_;
    uint64_t version_ = 0;
    std::exception_ptr error_;
    bool delivering_ = false, closed_ = false, dropped_ = false, compact_ = false;
};

}  // namespace Engine::detail
