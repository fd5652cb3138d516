#pragma once
// Item presenters that live in a memory pool of the container (DiContainer::BindMemoryPool<P>()):
// spawning one shows its view, Dispose returns it to its pool, which hides the view. The view
// stays in the scene and comes back with the presenter at the next spawn.
#include <memory>
#include <utility>

#include "engine/Kernel/Container/MemoryPool.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Errors.h"
#include "framework/UIModule/Adapter/BaseUIItemPresenter.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

template <class TView, class... TModels>
class BaseUIItemPoolablePresenter;

template <class TView>
class BaseUIItemPoolablePresenter<TView> : public BaseUIItemPresenter<TView>,
                                           public Engine::IPoolable<std::shared_ptr<Engine::IMemoryPool>>,
                                           public Engine::IDisposable {
public:
    using BaseUIItemPresenter<TView>::BaseUIItemPresenter;

    // The pool it was spawned from, or null while it waits in the pool.
    const std::shared_ptr<Engine::IMemoryPool>& Pool() const { return pool; }

    void OnSpawned(std::shared_ptr<Engine::IMemoryPool> memoryPool) override {
        pool = std::move(memoryPool);
        this->SetActiveView(true);
    }
    void OnDespawned() override {
        pool.reset();
        this->SetActiveView(false);
    }
    // Returns the presenter to its pool; valid only between spawn and despawn
    // (InvalidOperationException otherwise).
    void Dispose() override {
        if (!pool)
            throw Engine::InvalidOperationException(
                "The presenter is not spawned from a pool: only a spawned presenter can return to its pool.");
        const std::shared_ptr<Engine::IMemoryPool> owner = pool;
        owner->Despawn(this);
    }

protected:
    std::shared_ptr<Engine::IMemoryPool> pool;
};

template <class TView, class TModel>
class BaseUIItemPoolablePresenter<TView, TModel> : public BaseUIItemPoolablePresenter<TView>,
                                                   public IUIItemPresenter<TView, TModel> {
    using Base = BaseUIItemPoolablePresenter<TView>;

public:
    using Base::Base;
    using Base::SetView;
    Engine::Task<> SetView(Engine::Transform* parent) override { return Base::SetView(parent); }
    void SetView(TView* view) override { Base::SetView(view); }

    void BindData(const TModel& model) override = 0;
};

template <class TView, class TModel1, class TModel2>
class BaseUIItemPoolablePresenter<TView, TModel1, TModel2> : public BaseUIItemPoolablePresenter<TView> {
public:
    using BaseUIItemPoolablePresenter<TView>::BaseUIItemPoolablePresenter;

    virtual void BindData(const TModel1& model1, const TModel2& model2) = 0;
};

}  // namespace Grundwerk::Scripts::UIModule::Adapter
