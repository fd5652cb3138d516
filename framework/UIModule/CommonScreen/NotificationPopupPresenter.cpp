/*
 * Drives a notice popup: binding attaches the button listeners, writes the title and text, and
 * shows one of two button groups. Both OK buttons go through CloseView, so the model's close and
 * cancel callbacks run before the OK button's own callback. Each click handler holds on to the
 * model it started with, because a callback may bind the popup again.
 */
#include "framework/UIModule/CommonScreen/NotificationPopupPresenter.h"

#include <utility>

#include "engine/Kernel/Errors.h"

namespace Grundwerk::Scripts::UIModule::CommonScreen {

NotificationPopupPresenter::NotificationPopupPresenter(
    std::shared_ptr<Engine::SignalBus> signalBus,
    std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> log,
    std::shared_ptr<::Grundwerk::Scripts::Utilities::IAudioService> audioService)
    : Base(std::move(signalBus), std::move(log)), audioManager(std::move(audioService)) {
    // Tests the member because the parameter has already been moved from.
    if (!audioManager) throw Engine::ArgumentNullException("audioService");
}

// The steps read the Model member, not the argument, so Model must be set first; without it the
// old texts and button group stay. Nothing here waits, so the returned task is already complete.
Engine::Task<> NotificationPopupPresenter::BindData(const NotificationPopupModel&) {
    Init();
    SetNotificationContent();
    SwitchMode();
    return Engine::CompletedTask();
}

void NotificationPopupPresenter::Init() {
    // Opening the popup while it is open binds again: the earlier listeners go first.
    buttonListeners.Clear();
    NotificationPopupUIView* view = View.Get();
    if (!view) return;
    // A strong pointer in the handlers would let a button's listener keep the presenter alive;
    // with a weak one, a click after it is gone does nothing.
    std::weak_ptr<NotificationPopupPresenter> weak = SelfPresenter();
    auto listen = [this](const Engine::Handle<Engine::UI::Button>& button, std::function<void()> handler) {
        if (Engine::UI::Button* b = button.Get())
            buttonListeners.Add(b->onClick.AddListener(std::move(handler)));
    };
    listen(view->BtnOk(), [weak] {
        if (auto self = weak.lock()) self->OkAction();
    });
    listen(view->BtnOkNotice(), [weak] {
        if (auto self = weak.lock()) self->OkNoticeAction();
    });
    listen(view->BtnCancel(), [weak] {
        if (auto self = weak.lock()) self->CloseView();
    });
}

void NotificationPopupPresenter::SetNotificationContent() {
    NotificationPopupUIView* view = View.Get();
    if (!view || !Model) return;
    if (Engine::UI::Text* title = view->TxtTitle().Get()) title->SetText(Model->Title);
    if (Engine::UI::Text* content = view->TxtContent().Get()) content->SetText(Model->Content);
}

void NotificationPopupPresenter::SwitchMode() {
    NotificationPopupUIView* view = View.Get();
    if (!view || !Model) return;
    // With Type Option the notice object is shown and the close object hidden; with Close it is
    // the reverse.
    if (Engine::GameObject* notice = view->NoticeObj().Get())
        notice->SetActive(Model->Type == NotificationType::Option);
    if (Engine::GameObject* close = view->CloseObj().Get())
        close->SetActive(Model->Type == NotificationType::Close);
}

void NotificationPopupPresenter::CloseView() {
    audioManager->PlaySound(kClickSound);
    // The actions may open the popup again with another model: they are this model's.
    std::shared_ptr<NotificationPopupModel> model = Model;
    Base::CloseView();
    if (!model) return;
    Run(model->CloseAction);
    Run(model->CancelAction);
}

void NotificationPopupPresenter::OkAction() {
    audioManager->PlaySound(kClickSound);
    // Taken before CloseView, whose callbacks may replace Model: OK on model A still runs A's
    // OkAction even if A's CloseAction opened model B.
    std::shared_ptr<NotificationPopupModel> model = Model;
    CloseView();
    if (model) Run(model->OkAction);
}

void NotificationPopupPresenter::OkNoticeAction() {
    audioManager->PlaySound(kClickSound);
    std::shared_ptr<NotificationPopupModel> model = Model;
    CloseView();
    if (model) Run(model->OkNoticeAction);
}

void NotificationPopupPresenter::Dispose() {
    Base::Dispose();
    buttonListeners.Clear();
}

std::shared_ptr<NotificationPopupPresenter> NotificationPopupPresenter::SelfPresenter() {
    return std::dynamic_pointer_cast<NotificationPopupPresenter>(Self());
}

void NotificationPopupPresenter::Run(const std::function<void()>& action) {
    // A copy: the action may replace itself in the model while it runs.
    if (std::function<void()> copy = action) copy();
}

}  // namespace Grundwerk::Scripts::UIModule::CommonScreen
