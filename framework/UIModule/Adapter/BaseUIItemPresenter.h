#pragma once
// The bases of item presenters: plain objects made by the container, each driving one item view
// (an engine component implementing IUIView).
//
//   BaseUIItemPresenter<TView>                   owns the view reference, makes the view from its
//                                                asset, shows and hides it;
//   BaseUIItemPresenter<TView, TModel>           adds BindData(model), OnViewReady and Dispose
//                                                (the hook that drops what the last BindData
//                                                subscribed; the adapters call it before each
//                                                re-bind);
//   BaseUIItemPresenter<TView, TModel1, TModel2> the same with two models.
//
// The view's asset key is the simple name of TView (no namespace), so two view types of the same
// name share an asset. A presenter never destroys its view: the view belongs to the scene (or to
// a scroll view's recycled cells). The view is held by handle: a destroyed view counts as none.
//
// Main thread only; the awaitable SetView forms resume on the main loop. While one of them
// loads, a presenter owned by a std::shared_ptr (as the container makes them) is kept alive.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Task.h"
#include "engine/Kernel/TypeRegistry.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Object.h"
#include "engine/Scene/Transform.h"
#include "framework/AssetLibrary/IGameAssets.h"
#include "framework/UIModule/Adapter/IUIItemPresenter.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

template <class T>
concept ItemViewType = std::is_base_of_v<Engine::Component, T> && std::is_base_of_v<IUIView, T>;

template <class TView, class... TModels>
class BaseUIItemPresenter;

template <class TView>
class BaseUIItemPresenter<TView> : public IUIItemPresenter<>,
                                   public std::enable_shared_from_this<BaseUIItemPresenter<TView>> {
    static_assert(ItemViewType<TView>, "An item view is an engine component that implements IUIView");

public:
    explicit BaseUIItemPresenter(std::shared_ptr<AssetLibrary::IGameAssets> gameAssets)
        : GameAssets(std::move(gameAssets)), viewAssetPath_(Engine::TypeOf<TView>()->Name()) {}
    BaseUIItemPresenter(const BaseUIItemPresenter&) = delete;
    BaseUIItemPresenter& operator=(const BaseUIItemPresenter&) = delete;
    ~BaseUIItemPresenter() override = default;

    // The bound view, or null (none set yet, or destroyed).
    TView* GetView() const { return View.Get(); }

    void SetActiveView(bool active) override {
        if (TView* view = View.Get()) view->GetGameObject().SetActive(active);
    }
    // A destroyed or empty handle unbinds the view; a view of another type than TView throws
    // InvalidCastException.
    void SetView(Engine::Handle<IUIView> view) override {
        IUIView* target = view.Get();
        if (!target) {
            SetView(static_cast<TView*>(nullptr));
            return;
        }
        auto* typed = dynamic_cast<TView*>(target);
        if (!typed)
            throw Engine::InvalidCastException("The view is not a " + Engine::TypeOf<TView>()->FullName() +
                                               ".");
        SetView(typed);
    }
    virtual const std::string& ViewAssetPath() const { return viewAssetPath_; }
    // Loads the asset ViewAssetPath (released with the scene), instantiates it under `parent` and
    // binds the TView of the copy's root (none when it has none). Nothing when a view is set. The
    // load's error fails the task; so does a parent destroyed while the asset loads.
    virtual Engine::Task<> SetView(Engine::Transform* parent);
    virtual void SetView(TView* view) { View = view; }
    // The same at the scene's root, then the view's object moved to `worldPosition`.
    Engine::Task<> SetView(Engine::Vector3 worldPosition);
    // A copy of an asset already loaded, under `parent`; nothing when a view is set.
    void SetView(const Engine::GameObject& viewAsset, Engine::Transform* parent);

protected:
    Engine::Handle<TView> View;
    std::shared_ptr<AssetLibrary::IGameAssets> GameAssets;

private:
    void BindCopy(Engine::GameObject& copy) { SetView(copy.GetComponent<TView>()); }

    std::string viewAssetPath_;
};

template <class TView>
Engine::Task<> BaseUIItemPresenter<TView>::SetView(Engine::Transform* parent) {
    if (View.Get()) co_return;
    const auto keepAlive = this->weak_from_this().lock();
    const bool hasParent = parent != nullptr;
    const Engine::Handle<Engine::Transform> parentHandle(parent);
    const std::string key = ViewAssetPath();
    Engine::GameObject* asset = co_await GameAssets->template LoadAssetAsync<Engine::GameObject>(key, true);
    if (!asset) throw Engine::InvalidOperationException("The view asset '" + key + "' has no object.");
    if (hasParent && !parentHandle.Get())
        throw Engine::InvalidOperationException("The parent of the view '" + key +
                                                "' was destroyed while the view loaded.");
    // Another call may have bound a view meanwhile: keep it rather than leave an orphan copy.
    if (View.Get()) co_return;
    BindCopy(Engine::Object::Instantiate(*asset, parentHandle.Get()));
}

template <class TView>
Engine::Task<> BaseUIItemPresenter<TView>::SetView(Engine::Vector3 worldPosition) {
    const auto keepAlive = this->weak_from_this().lock();
    co_await SetView(static_cast<Engine::Transform*>(nullptr));
    if (TView* view = View.Get()) view->GetTransform().SetPosition(worldPosition);
}

template <class TView>
void BaseUIItemPresenter<TView>::SetView(const Engine::GameObject& viewAsset, Engine::Transform* parent) {
    if (View.Get()) return;
    BindCopy(Engine::Object::Instantiate(viewAsset, parent));
}

template <class TView, class TModel>
class BaseUIItemPresenter<TView, TModel>
    : public BaseUIItemPresenter<TView>, public IUIItemPresenter<TView, TModel>, public Engine::IDisposable {
    using Base = BaseUIItemPresenter<TView>;

public:
    using Base::Base;
    using Base::SetView;
    Engine::Task<> SetView(Engine::Transform* parent) override { return Base::SetView(parent); }
    void SetView(TView* view) override { Base::SetView(view); }

    // Called by the adapters once per view, the first time that view is bound to any presenter.
    virtual void OnViewReady() {}
    void BindData(const TModel& model) override = 0;
    // Drops what the last BindData subscribed (listeners, reactive subscriptions).
    void Dispose() override {}
};

template <class TView, class TModel1, class TModel2>
class BaseUIItemPresenter<TView, TModel1, TModel2> : public BaseUIItemPresenter<TView>,
                                                     public Engine::IDisposable {
    using Base = BaseUIItemPresenter<TView>;

public:
    using Base::Base;

    virtual void OnViewReady() {}
    virtual void BindData(const TModel1& model1, const TModel2& model2) = 0;
    void Dispose() override {}
};

}  // namespace Grundwerk::Scripts::UIModule::Adapter
