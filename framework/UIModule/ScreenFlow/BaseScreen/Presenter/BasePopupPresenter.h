#pragma once
// The bases of every popup presenter: the screen bases with the popup signals (PopupShowedSignal
// after ScreenShowSignal on open, PopupHiddenSignal on close and hide) and a wait for the end of
// the frame before the open sequence, so that the popup shows once the frame's UI work is done.
// BasePopupPresenter<TView, TModel> derives from BasePopupPresenter<TView>, not from the screen
// model form; its model logic is the same.
//
// The screen manager tells popups from screens by the class itself (every specialisation derives
// from PopupPresenterKind, whatever its registration says), and overlay popups by their
// PopupInfoAttribute.
#include <boost/describe.hpp>

#include <memory>
#include <utility>

#include "engine/Kernel/Tasks.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenter.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

// What makes a presenter a popup: the C++ class derives from it, so no registration detail can
// leave it out.
class PopupPresenterKind {
public:
    virtual ~PopupPresenterKind() = default;
};

template <class TView, class TModel = void>
class BasePopupPresenter;

template <class TView>
class BasePopupPresenter<TView, void> : public BaseScreenPresenter<TView>, public PopupPresenterKind {
    using Base = BaseScreenPresenter<TView>;

public:
    using Base::Base;

    // BindData; then, unless already Opened: Opened, ScreenShowSignal, PopupShowedSignal, and at
    // the end of the frame the view's open sequence (skipped when the popup was closed or hidden
    // in the meantime).
    Engine::Task<> OpenViewAsync() override {
        auto self = this->Self();
        co_await this->BindData();
        if (this->screenStatus == ScreenStatus::Opened) co_return;
        this->screenStatus = ScreenStatus::Opened;
        const uint64_t opening = ++openings;
        this->signalHub->Fire(Signals::ScreenShowSignal{self});
        this->signalHub->Fire(Signals::PopupShowedSignal{self});
        co_await Engine::Yield(Engine::FramePhase::EndOfFrame);
        if (this->screenStatus != ScreenStatus::Opened || opening != openings) co_return;
        if (TView* view = this->View.Get()) {
            co_await view->Open();
        }
    }
    // Unless already Closed: Closed, the view's close sequence, PopupHiddenSignal,
    // ScreenCloseSignal, Dispose.
    Engine::Task<> CloseViewAsync() override {
        auto self = this->Self();
        if (this->screenStatus == ScreenStatus::Closed) co_return;
        this->screenStatus = ScreenStatus::Closed;
        ++openings;
        if (TView* view = this->View.Get()) {
            co_await view->Close();
        }
        this->signalHub->Fire(Signals::PopupHiddenSignal{self});
        this->signalHub->Fire(Signals::ScreenCloseSignal{self});
        this->Dispose();
    }
    // Unless hidden: Hide, the view hidden at once (while it exists), PopupHiddenSignal, Dispose.
    void HideView() override {
        if (this->screenStatus == ScreenStatus::Hide) return;
        this->screenStatus = ScreenStatus::Hide;
        ++openings;
        if (TView* view = this->View.Get()) view->Hide();
        this->signalHub->Fire(Signals::PopupHiddenSignal{this->Self()});
        this->Dispose();
    }

private:
    // Changes with every open, close and hide: an open that waits for the end of the frame
    // plays its sequence only when nothing else happened to the popup meanwhile.
    uint64_t openings = 0;

    BOOST_DESCRIBE_CLASS(BasePopupPresenter, (Base), (), (), ())
};

template <class TView, class TModel>
class BasePopupPresenter : public detail::ModelPresenter<BasePopupPresenter<TView, void>, TModel> {
    using Base = detail::ModelPresenter<BasePopupPresenter<TView, void>, TModel>;

public:
    using Base::Base;

    BOOST_DESCRIBE_CLASS(BasePopupPresenter, (Base), (), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
