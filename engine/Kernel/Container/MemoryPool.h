#pragma once
// Memory pools of the container: Spawn(args...) hands out an inactive item (or a new one made
// with injection) and tells it OnSpawned(args...); Despawn(item) takes it back and tells it
// OnDespawned(). Bound with DiContainer::BindMemoryPool<T, Args...>(); consumers take a
// std::shared_ptr<MemoryPool<T, Args...>>.
//
// An item implements IPoolable<Args...>, or IPoolable<std::shared_ptr<IMemoryPool>, Args...> to
// be handed its pool first, so that it can return itself (pool->Despawn(this)) and forget the
// pool in OnDespawned. The pool keeps its inactive items; active items belong to whoever spawned
// them (an active item that is dropped is simply gone). Despawning an item that is not active in
// the pool (twice, or from another pool) is an error.
#include <algorithm>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Errors.h"

namespace Engine {

namespace detail {
template <class T>
const void* MostDerived(const T* item) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(item);
    } else {
        return static_cast<const void*>(item);
    }
}
}  // namespace detail

template <class... Args>
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned(Args... args) = 0;
    virtual void OnDespawned() = 0;
};

class IMemoryPool {
public:
    virtual ~IMemoryPool() = default;
    virtual size_t NumActive() const = 0;
    virtual size_t NumInactive() const = 0;
    size_t NumTotal() const { return NumActive() + NumInactive(); }
    virtual Type ItemType() const = 0;
    // Takes back the active item whose most-derived object is at `item`.
    virtual void DespawnObject(const void* item) = 0;
    template <class U>
    void Despawn(U* item) {
        if (!item) throw ArgumentNullException("item");
        DespawnObject(detail::MostDerived(item));
    }
    // Drops the inactive items.
    virtual void Clear() = 0;
};

template <class T, class... Args>
class MemoryPool final : public IMemoryPool,
                         public IDisposable,
                         public std::enable_shared_from_this<MemoryPool<T, Args...>> {
    using PoolFirst = IPoolable<std::shared_ptr<IMemoryPool>, Args...>;
    using Plain = IPoolable<Args...>;
    static constexpr bool kPoolFirst = std::is_base_of_v<PoolFirst, T>;
    static_assert(
        kPoolFirst || std::is_base_of_v<Plain, T>,
        "A pooled type implements IPoolable<Args...> or IPoolable<std::shared_ptr<IMemoryPool>, Args...>");
    using Poolable = std::conditional_t<kPoolFirst, PoolFirst, Plain>;

public:
    explicit MemoryPool(std::weak_ptr<DiContainer> container) : container_(std::move(container)) {}

    std::shared_ptr<T> Spawn(Args... args) {
        std::shared_ptr<T> item;
        if (!inactive_.empty()) {
            item = std::move(inactive_.back());
            inactive_.pop_back();
        } else {
            auto container = container_.lock();
            if (!container)
                throw InvalidOperationException("The container of the pool of " + TypeOf<T>()->FullName() +
                                                " is gone.");
            item = container->template Instantiate<T>();
        }
        const void* key = detail::MostDerived(item.get());
        ForgetDropped();
        active_[key] = item;
        try {
            auto& poolable = static_cast<Poolable&>(*item);
            if constexpr (kPoolFirst) {
                std::shared_ptr<IMemoryPool> self = this->weak_from_this().lock();
                if (!self)
                    throw InvalidOperationException("A memory pool must be owned by a std::shared_ptr.");
                poolable.OnSpawned(std::move(self), std::move(args)...);
            } else {
                poolable.OnSpawned(std::move(args)...);
            }
        } catch (...) {
            active_.erase(key);
            inactive_.push_back(item);
            throw;
        }
        return item;
    }

    using IMemoryPool::Despawn;
    void Despawn(const std::shared_ptr<T>& item) {
        if (!item) throw ArgumentNullException("item");
        DespawnObject(detail::MostDerived(item.get()));
    }

    void DespawnObject(const void* key) override {
        // An item that forgets its pool in OnDespawned may hold the last reference to it.
        auto keepAlive = this->weak_from_this().lock();
        auto it = active_.find(key);
        std::shared_ptr<T> item = it == active_.end() ? nullptr : it->second.lock();
        if (!item) {
            if (it != active_.end()) active_.erase(it);
            throw InvalidOperationException("This " + TypeOf<T>()->FullName() +
                                            " is not active in the pool: it was despawned already, or never "
                                            "spawned from this pool.");
        }
        active_.erase(it);
        inactive_.push_back(item);
        static_cast<Poolable&>(*item).OnDespawned();
    }

    size_t NumActive() const override {
        size_t n = 0;
        for (auto& [key, item] : active_)
            if (!item.expired()) ++n;
        return n;
    }
    size_t NumInactive() const override { return inactive_.size(); }
    Type ItemType() const override { return TypeOf<T>(); }
    void Clear() override { inactive_.clear(); }
    void Dispose() override { Clear(); }

private:
    // Active items dropped without a despawn leave an empty entry; sweep them now and then.
    void ForgetDropped() {
        if (active_.size() < sweepAt_) return;
        std::erase_if(active_, [](const auto& entry) { return entry.second.expired(); });
        sweepAt_ = std::max<size_t>(16, active_.size() * 2);
    }

    std::weak_ptr<DiContainer> container_;
    std::vector<std::shared_ptr<T>> inactive_;
    std::unordered_map<const void*, std::weak_ptr<T>> active_;
    size_t sweepAt_ = 16;
};

}  // namespace Engine
