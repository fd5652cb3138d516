#pragma once
// The bases of every screen presenter.
//
// BaseScreenPresenter<TView> takes its view, waits until the view is ready, binds data, opens
// (status Opened, ScreenShowSignal, then the view's open sequence), closes (the close sequence,
// then ScreenCloseSignal and Dispose), hides and destroys, and reports a destroyed view with
// ScreenSelfDestroyedSignal. BaseScreenPresenter<TView, TModel> also keeps the model it was last
// opened with and binds it on every open.
//
// Presenters are made by the container as std::shared_ptr (the screen flow passes them around in
// its signals); the view is a component held by a handle, and every view access checks that the
// view still exists. Subclasses fill in BindData and the hooks:
//
//   class HomeScreenPresenter : public BaseScreenPresenter<HomeScreenView> {
//   public:
//       using BaseScreenPresenter::BaseScreenPresenter;
//       Engine::Task<> BindData() override { ... }
//   };
//
// A subclass lists its base with BOOST_DESCRIBE_CLASS (or `.Base<>()` at registration): the type
// registry walks the described bases for the attributes a subclass inherits. Whether a presenter
// is a popup comes from its C++ class alone (BasePopupPresenter.h).
//
// A subclass of a model form that overrides BindData(model) adds `using Base::BindData;` for the
// parameterless form it hides. An override of OnViewReady runs the base's too, or the
// destruction of the view is not reported. Dispose is a hook, run after every close, hide and
// destroy: subscriptions made in BindData are dropped there.
#include <boost/describe.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Math/Color.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/RectTransform.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/View/IScreenView.h"
#include "framework/UIModule/ScreenFlow/ScreenHelper.h"
#include "framework/UIModule/ScreenFlow/Signals/ScreenFlowSignals.h"
#include "framework/Utilities/LogService/ILogService.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

// The model form by default; BaseScreenPresenter<TView> (TModel void) is the plain one.
template <class TView, class TModel = void>
class BaseScreenPresenter;

template <class TView>
class BaseScreenPresenter<TView, void>
    : public virtual IScreenPresenter, public std::enable_shared_from_this<BaseScreenPresenter<TView, void>> {
    static_assert(std::is_base_of_v<Engine::Component, TView> && std::is_base_of_v<View::IScreenView, TView>,
                  "The view of a screen presenter is a component that implements IScreenView");

public:
    explicit BaseScreenPresenter(std::shared_ptr<Engine::SignalBus> signalBus)
        : signalHub(std::move(signalBus)) {
        if (!signalHub) throw Engine::ArgumentNullException("signalBus");
    }
    ~BaseScreenPresenter() override { viewDestroyed.Dispose(); }
    BaseScreenPresenter(const BaseScreenPresenter&) = delete;
    BaseScreenPresenter& operator=(const BaseScreenPresenter&) = delete;

    // Method injection by the container, after construction.
    void Construct(std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> logService) {
        logger = std::move(logService);
    }

    const std::string& ScreenId() const final { return screenId; }
    ScreenStatus GetScreenStatus() const final { return screenStatus; }
    bool IsClosePrevious() const override { return isClosePrevious; }
    virtual void SetIsClosePrevious(bool value) { isClosePrevious = value; }

    // Binds the view (a TView, else InvalidCastException) and forms the screen id from the scene
    // that is current now. OnViewReady runs at once when the view is ready, else in the Update of
    // the first frame that finds it ready.
    void SetView(Engine::Handle<MVP::IUIView> view) final {
        Engine::Handle<TView> typed = Engine::HandleCast<TView>(view);
        if (view.IsAlive() && !typed.IsAlive())
            throw Engine::InvalidCastException("The view of " + ScreenHelper::SimpleNameOf(typeid(*this)) +
                                               " must be a " + Engine::TypeOf<TView>()->Name() + ".");
        if (this->weak_from_this().expired())
            throw Engine::InvalidOperationException(
                "A screen presenter must be owned by a std::shared_ptr (made through the container).");
        View = typed;
        screenId = ScreenHelper::GetScreenId<TView>();
        viewDestroyed.Dispose();
        const uint64_t binding = ++viewBinding;
        TView* bound = View.Get();
        if (!bound) return;
        if (bound->IsReadyToUse()) {
            OnViewReady();
            return;
        }
        std::weak_ptr<BaseScreenPresenter> weak = this->weak_from_this();
        Engine::Runtime::Current().Loop().AddWaiter(Engine::FramePhase::Update, [weak, binding] {
            auto self = weak.lock();
            if (!self || self->viewBinding != binding) return true;
            TView* waiting = self->View.Get();
            if (!waiting) return true;
            if (!waiting->IsReadyToUse()) return false;
            self->OnViewReady();
            return true;
        });
    }

    void SetViewParent(Engine::Handle<Engine::Transform> parent) final {
        Engine::Transform* target = parent.Get();
        if (!target) {
            const std::string message =
                "The view parent given to " + ScreenHelper::SimpleNameOf(typeid(*this)) + " is null";
            if (logger)
                logger->LogWithColor(message, Engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
            else
                Engine::Debug::LogWarning(message);
            return;
        }
        TView* view = View.Get();
        if (!view) return;
        if (auto* rect = view->template GetComponent<Engine::UI::RectTransform>())
            rect->SetParent(target, true);
        else
            view->GetTransform().SetParent(target, true);
    }
    Engine::Handle<Engine::Transform> GetViewParent() const final {
        TView* view = View.Get();
        return view ? Engine::Handle<Engine::Transform>(view->GetTransform().Parent()) : nullptr;
    }
    Engine::Handle<Engine::Transform> CurrentTransform() const final {
        TView* view = View.Get();
        return view ? Engine::Handle<Engine::Transform>(&view->GetTransform()) : nullptr;
    }
    int ViewSiblingIndex() const final {
        TView* view = View.Get();
        return view ? view->GetTransform().GetSiblingIndex() : -1;
    }
    void SetViewSiblingIndex(int index) final {
        if (TView* view = View.Get()) view->GetTransform().SetSiblingIndex(index);
    }

    // Runs once, when the container makes the presenter.
    void Initialize() override {}
    Engine::Task<> BindData() override = 0;

    // BindData; then, unless already Opened: Opened, ScreenShowSignal, the view's open sequence.
    Engine::Task<> OpenViewAsync() override {
        auto self = Self();
        co_await BindData();
        if (screenStatus == ScreenStatus::Opened) co_return;
        screenStatus = ScreenStatus::Opened;
        signalHub->Fire(Signals::ScreenShowSignal{self});
        if (TView* view = View.Get()) {
            co_await view->Open();
        }
    }
    // Unless already Closed: Closed, the view's close sequence, ScreenCloseSignal, Dispose.
    Engine::Task<> CloseViewAsync() override {
        auto self = Self();
        if (screenStatus == ScreenStatus::Closed) co_return;
        screenStatus = ScreenStatus::Closed;
        if (TView* view = View.Get()) {
            co_await view->Close();
        }
        signalHub->Fire(Signals::ScreenCloseSignal{self});
        Dispose();
    }
    void CloseView() override { CloseViewAsync().Forget(); }
    // Unless hidden or destroyed: Hide, the view hidden at once, Dispose.
    void HideView() override {
        if (screenStatus == ScreenStatus::Hide || screenStatus == ScreenStatus::Destroyed) return;
        screenStatus = ScreenStatus::Hide;
        if (TView* view = View.Get()) view->Hide();
        Dispose();
    }
    // Unless destroyed: Destroyed, and while the view exists, Dispose and the view's destruction.
    void DestroyView() override {
        if (screenStatus == ScreenStatus::Destroyed) return;
        screenStatus = ScreenStatus::Destroyed;
        TView* view = View.Get();
        if (!view) return;
        Dispose();
        // Dispose may have touched the view; it is looked up again.
        if (TView* still = View.Get()) still->DestroySelf();
    }
    void OnOverlap() override {}
    void Dispose() override {}

protected:
    // Once per view: follows the view's destruction for as long as the view lasts.
    virtual void OnViewReady() {
        TView* view = View.Get();
        if (!view) return;
        std::weak_ptr<BaseScreenPresenter> weak = this->weak_from_this();
        viewDestroyed.Dispose();
        viewDestroyed = view->AddViewDidDestroy([weak] {
            if (auto self = weak.lock()) self->OnViewDestroyed();
        });
    }
    virtual void OnViewDestroyed() { signalHub->Fire(Signals::ScreenSelfDestroyedSignal{Self()}); }

    // This presenter as the signals carry it; fails for a presenter not held by a std::shared_ptr.
    std::shared_ptr<IScreenPresenter> Self() {
        auto self = this->weak_from_this().lock();
        if (!self)
            throw Engine::InvalidOperationException(
                "A screen presenter must be owned by a std::shared_ptr (made through the container).");
        return self;
    }

    std::string screenId;
    bool isClosePrevious = false;
    ScreenStatus screenStatus = ScreenStatus::Closed;
    Engine::Handle<TView> View;
    std::shared_ptr<Engine::SignalBus> signalHub;
    std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> logger;

private:
    // Changes with every SetView: a wait for an earlier view's readiness gives up.
    uint64_t viewBinding = 0;
    Engine::Subscription viewDestroyed;

    BOOST_DESCRIBE_CLASS(BaseScreenPresenter, (IScreenPresenter), (), (), ())
};

namespace detail {

// The model logic shared by the screen and the popup model forms.
template <class TBase, class TModel>
class ModelPresenter : public TBase, public IScreenPresenterWithModel<TModel> {
public:
    ModelPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                   std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> logService_)
        : TBase(std::move(signalBus)), logService(std::move(logService_)) {}

    using TBase::BindData;
    // Completes at once: the model form binds through BindData(model).
    Engine::Task<> BindData() override { return Engine::CompletedTask(); }
    // Fills the view from the model, on every open.
    virtual Engine::Task<> BindData(const TModel& model) = 0;

    // Keeps a model that is given (a null one keeps the earlier), then opens.
    Engine::Task<> OpenView(std::shared_ptr<TModel> model) override {
        auto self = this->Self();
        if (model) Model = std::move(model);
        co_await this->OpenViewAsync();
    }
    // Binds the model last given (or warns that there is none), then opens as the base does.
    Engine::Task<> OpenViewAsync() override {
        auto self = this->Self();
        if (Model) {
            std::shared_ptr<TModel> model = Model;
            co_await BindData(*model);
        } else {
            const std::string warning = ScreenHelper::SimpleNameOf(typeid(*this)) + " don't have Model!!!";
            if (logService)
                logService->Warning(warning);
            else
                Engine::Debug::LogWarning(warning);
        }
        co_await TBase::OpenViewAsync();
    }

protected:
    std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> logService;
    std::shared_ptr<TModel> Model;

    BOOST_DESCRIBE_CLASS(ModelPresenter, (TBase, IScreenPresenterWithModel<TModel>), (), (), ())
};

}  // namespace detail

template <class TView, class TModel>
class BaseScreenPresenter : public detail::ModelPresenter<BaseScreenPresenter<TView, void>, TModel> {
    using Base = detail::ModelPresenter<BaseScreenPresenter<TView, void>, TModel>;

public:
    using Base::Base;

    BOOST_DESCRIBE_CLASS(BaseScreenPresenter, (Base), (), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
