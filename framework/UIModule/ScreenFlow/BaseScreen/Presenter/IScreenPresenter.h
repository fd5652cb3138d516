#pragma once
// What the screen manager, the queued UI actions and the UI helpers know of a screen or popup.
//
// Presenters are shared objects (std::shared_ptr, made by the container); their views are
// components reached through handles, so every operation copes with a view that is gone.
// Initialize runs once when the presenter is made; Dispose is a hook of the screen flow (run
// after every close, hide and destroy), not the end of the presenter's life.
#include <boost/describe.hpp>

#include <memory>
#include <string>

#include "engine/Kernel/Container/Lifecycle.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Transform.h"
#include "framework/UIModule/MVP/IUIPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenStatus.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

class IScreenPresenter : public MVP::IUIPresenter, public Engine::IInitializable, public Engine::IDisposable {
public:
    // The screen id (scene name, "/", view type name), set when the view arrives.
    virtual const std::string& ScreenId() const = 0;
    // Opening this presenter closes the one that was current instead of hiding it.
    virtual bool IsClosePrevious() const = 0;
    virtual ScreenStatus GetScreenStatus() const = 0;
    // Moves the view under `parent`, keeping its world placement; a missing parent is logged.
    virtual void SetViewParent(Engine::Handle<Engine::Transform> parent) = 0;
    // The parent of the view's transform, and that transform (empty once the view is gone).
    virtual Engine::Handle<Engine::Transform> GetViewParent() const = 0;
    virtual Engine::Handle<Engine::Transform> CurrentTransform() const = 0;
    // Fills the view before it opens (on every open).
    virtual Engine::Task<> BindData() = 0;
    virtual Engine::Task<> OpenViewAsync() = 0;
    virtual Engine::Task<> CloseViewAsync() = 0;
    // Starts closing without waiting.
    virtual void CloseView() = 0;
    // Hides the presenter under another screen.
    virtual void HideView() = 0;
    virtual void DestroyView() = 0;
    // Another presenter opened over this one.
    virtual void OnOverlap() = 0;
    // The view's index among its parent's children (-1 once the view is gone).
    virtual int ViewSiblingIndex() const = 0;
    virtual void SetViewSiblingIndex(int index) = 0;

    BOOST_DESCRIBE_CLASS(IScreenPresenter, (MVP::IUIPresenter, Engine::IInitializable, Engine::IDisposable),
                         (), (), ())
};

// A presenter opened with a model. A null model keeps the one given before.
template <class TModel>
class IScreenPresenterWithModel : public virtual IScreenPresenter {
public:
    virtual Engine::Task<> OpenView(std::shared_ptr<TModel> model) = 0;

    BOOST_DESCRIBE_CLASS(IScreenPresenterWithModel, (IScreenPresenter), (), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
