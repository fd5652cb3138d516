#pragma once
// Small operations screen code needs around item presenters and views: make an item presenter
// through the container and bind it, bind a screen already placed in the scene instead of loading
// its view, strip button listeners, test two boxes for overlap, and stretch a child rectangle to
// its parent's width.
//
// Main thread only; the awaitable forms resume on the main loop.
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Task.h"
#include "engine/Math/Bounds.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/RectTransform.h"
#include "framework/UIModule/Adapter/IUIItemPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/View/IScreenView.h"
#include "framework/UIModule/ScreenFlow/Signals/ScreenFlowSignals.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

// An item presenter that makes its own view under a parent and binds a TModel.
template <class P, class TModel>
concept LoadingItemPresenter = requires(P& presenter, Engine::Transform* parent, const TModel& model) {
    { presenter.SetView(parent) } -> std::same_as<Engine::Task<>>;
    presenter.BindData(model);
};

// An item presenter that is handed a TView and binds a TModel.
template <class P, class TView, class TModel>
concept ViewItemPresenter = requires(P& presenter, TView* view, const TModel& model) {
    presenter.SetView(view);
    presenter.BindData(model);
};

class UIHelpers {
public:
    UIHelpers() = delete;

    // A new TPresenter made by the container, its view loaded and placed under `parent`, bound
    // to `model`. A failed view load fails the task.
    template <class TPresenter, class TModel>
    requires LoadingItemPresenter<TPresenter, TModel>
    static Engine::Task<std::shared_ptr<TPresenter>> InstantiateUIPresenter(Engine::DiContainer& instantiator,
                                                                            Engine::Transform* parent,
                                                                            TModel model) {
        std::shared_ptr<TPresenter> presenter = instantiator.Instantiate<TPresenter>();
        co_await presenter->SetView(parent);
        presenter->BindData(model);
        co_return presenter;
    }

    // Makes `presenter` (when empty) through the container and hands it `view`; then, in every
    // case, binds `model`. An existing presenter keeps its view and is only bound again.
    template <class TPresenter, class TView, class TModel>
    requires ViewItemPresenter<TPresenter, TView, TModel>
    static void InstantiateUIPresenter(Engine::DiContainer& instantiator,
                                       std::shared_ptr<TPresenter>& presenter, TView* view,
                                       const TModel& model) {
        if (!presenter) {
            presenter = instantiator.Instantiate<TPresenter>();
            presenter->SetView(view);
        }
        presenter->BindData(model);
    }

    // Fire and forget: loads the presenter's view under `parent`, binds `model`, then appends the
    // presenter to `list`; the list grows when the view has loaded. A failed load is logged and
    // leaves the list as it was; so does a list dropped by its owner meanwhile.
    template <class TPresenter, class TModel>
    requires LoadingItemPresenter<TPresenter, TModel>
    static void Add(const std::shared_ptr<std::vector<std::shared_ptr<TPresenter>>>& list,
                    std::shared_ptr<TPresenter> presenter, Engine::Transform* parent, TModel model) {
        if (!list) throw Engine::ArgumentNullException("list");
        if (!presenter) throw Engine::ArgumentNullException("presenter");
        AddWhenLoaded<TPresenter, TModel>(list, std::move(presenter), parent, std::move(model)).Forget();
    }

    // Binds T as one instance, made when the container starts; when it is made, it is initialised
    // as the screens the manager makes are, then ManualInitScreenSignal carries it
    // (IncludingBindData = autoBindData) on the container's signal bus, so that the screen manager
    // binds it to a view already under the screen root.
    template <class T>
    requires std::is_base_of_v<ScreenFlow::BaseScreen::Presenter::IScreenPresenter, T>
    static void InitScreenManually(Engine::DiContainer& container, bool autoBindData = false) {
        container.Bind<T>()
            .FromMethod([autoBindData](Engine::DiContainer& c) {
                std::shared_ptr<T> presenter = c.Instantiate<T>();
                presenter->Initialize();
                c.Resolve<Engine::SignalBus>()->Fire(
                    ScreenFlow::Signals::ManualInitScreenSignal{presenter, autoBindData});
                return presenter;
            })
            .AsSingle()
            .NonLazy();
    }

    // Removes every click listener of every button on the view's active objects (its own
    // included).
    static void OnRemoveButtonListener(const Engine::Component& view);

    // Whether the closed boxes overlap on all three axes (touching faces count). The view is not
    // read.
    static bool CheckObjectOnBound(const ScreenFlow::BaseScreen::View::IScreenView* view,
                                   const Engine::Bounds& a, const Engine::Bounds& b);

    // The child's size offset becomes (the parent's width, its own former vertical size offset).
    // The presenter is not read.
    static void FillChildWidthWithParentWidth(const Adapter::IUIPresenter* presenter,
                                              Engine::UI::RectTransform& child,
                                              const Engine::UI::RectTransform& parent);

private:
    template <class TPresenter, class TModel>
    static Engine::Task<> AddWhenLoaded(std::weak_ptr<std::vector<std::shared_ptr<TPresenter>>> list,
                                        std::shared_ptr<TPresenter> presenter, Engine::Transform* parent,
                                        TModel model) {
        try {
            co_await presenter->SetView(parent);
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
            co_return;
        }
        presenter->BindData(model);
        if (auto owner = list.lock()) owner->push_back(std::move(presenter));
    }
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities
