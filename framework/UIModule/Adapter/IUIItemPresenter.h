#pragma once
// The contracts of presenters of repeated widgets (list and grid cells, leaderboard rows,
// calendar entries), on the views and presenters of the MVP layer.
#include "engine/Kernel/Task.h"
#include "engine/Scene/Handle.h"
#include "framework/UIModule/MVP/IUIPresenter.h"
#include "framework/UIModule/MVP/IUIView.h"

namespace Engine {
class Transform;
}

namespace Grundwerk::Scripts::UIModule::Adapter {

using MVP::IUIPresenter;
using MVP::IUIView;

// IUIItemPresenter<> is the untyped item presenter; IUIItemPresenter<TView, TModel> the typed
// one that can make its view and bind a model.
template <class... Types>
class IUIItemPresenter;

template <>
class IUIItemPresenter<> : public IUIPresenter {
public:
    // Shows or hides the view's object (nothing without a view).
    virtual void SetActiveView(bool active) = 0;
};

template <class TView, class TModel>
class IUIItemPresenter<TView, TModel> {
public:
    virtual ~IUIItemPresenter() = default;
    // Makes the view from its asset under `parent` (nothing when a view is set already).
    virtual Engine::Task<> SetView(Engine::Transform* parent) = 0;
    virtual void SetView(TView* view) = 0;
    // Fills the view from the model; called again with every new model.
    virtual void BindData(const TModel& model) = 0;
};

// A presenter handed its view and its model together. Nothing in the framework implements it.
template <class TModel>
class IUIPresenterWithModel : public IUIPresenter {
public:
    virtual void Init(Engine::Handle<IUIView> view, const TModel& model) = 0;
};

}  // namespace Grundwerk::Scripts::UIModule::Adapter
