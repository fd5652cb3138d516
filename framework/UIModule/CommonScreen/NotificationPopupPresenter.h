#pragma once
// The framework's own message and confirmation popup: a title, a text and buttons whose actions
// the caller supplies in a NotificationPopupModel. Open it through the screen manager with a
// model (OpenScreen<NotificationPopupPresenter, NotificationPopupModel>(model)); an overlay popup
// whose view is the asset "UIPopupNotice".
//
// Each open binds the model given to it; each close or hide removes the button listeners again,
// and a bind removes those of an earlier bind first, so every button runs its action once.
#include <boost/describe.hpp>

#include <memory>

#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Disposable.h"
#include "framework/UIModule/CommonScreen/NotificationPopupModel.h"
#include "framework/UIModule/CommonScreen/NotificationPopupUIView.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/BasePopupPresenter.h"
#include "framework/Utilities/IAudioService.h"
#include "framework/Utilities/LogService/ILogService.h"

namespace Grundwerk::Scripts::UIModule::CommonScreen {

class NotificationPopupPresenter final
    : public ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<NotificationPopupUIView,
                                                                   NotificationPopupModel> {
    using Base = ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<NotificationPopupUIView,
                                                                       NotificationPopupModel>;

public:
    // The asset key of the view.
    static constexpr const char* kViewAssetKey = "UIPopupNotice";
    // The sound of every button.
    static constexpr const char* kClickSound = "button_click";

    NotificationPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                               std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> log,
                               std::shared_ptr<::Grundwerk::Scripts::Utilities::IAudioService> audioService);

    // The close operation, also the Cancel button's: the click sound, the close started, then
    // the model's CloseAction and CancelAction.
    void CloseView() override;
    // The base's, then the button listeners go.
    void Dispose() override;
    using Base::BindData;
    // Listeners, texts and the button group of the model's type.
    Engine::Task<> BindData(const NotificationPopupModel& model) override;

    void Init();
    void SetNotificationContent();
    void SwitchMode();
    // The OK and OK-notice buttons: the click sound, the close operation, then the model's action.
    void OkAction();
    void OkNoticeAction();

private:
    std::shared_ptr<NotificationPopupPresenter> SelfPresenter();
    static void Run(const std::function<void()>& action);

    std::shared_ptr<::Grundwerk::Scripts::Utilities::IAudioService> audioManager;
    Engine::CompositeDisposable buttonListeners;

    // The bases are what tells the screen manager that this is a popup.
    BOOST_DESCRIBE_CLASS(NotificationPopupPresenter, (Base), (), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::CommonScreen
