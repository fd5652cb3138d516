/*
 * Registers the types behind screens and popups: the engine's UI components, the presenter and
 * view bases, the signals, the scene director with its installer, the notice popup, and the button
 * and timer helpers. ScreenHelper looks classes up in the same registry, so the names recorded
 * here also end up in screen ids.
 */
#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "framework/FrameworkTypes.h"
#include "framework/UIModule/CommonScreen/NotificationPopupPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"
#include "framework/UIModule/ScreenFlow/SceneDirector.h"
#include "framework/UIModule/ScreenFlow/ScreenFlowInstaller.h"
#include "framework/UIModule/ScreenFlow/Signals/ScreenFlowSignals.h"
#include "framework/UIModule/Utilities/AnimationButton.h"
#include "framework/UIModule/Utilities/AutoCooldownTimer.h"
#include "framework/UIModule/Utilities/MechButton.h"
#include "framework/UIModule/Utilities/MechPointerEvent.h"

namespace Grundwerk::Scripts {

void RegisterScreenFlowTypes() {
    using namespace UIModule;
    using namespace UIModule::ScreenFlow;
    // The engine's UI components that view assets name (the notice popup's among them).
    Engine::RegisterComponent<Engine::UI::RectTransform>();
    Engine::RegisterComponent<Engine::UI::CanvasGroup>();
    Engine::RegisterComponent<Engine::UI::Image>();
    Engine::RegisterComponent<Engine::UI::Text>();
    Engine::RegisterComponent<Engine::UI::Button>();

    // The shared vocabulary of the screen flow comes first: the status type, the two interfaces,
    // and the view components that concrete screens build on.
    Engine::Register<BaseScreen::Presenter::ScreenStatus>();
    Engine::Register<BaseScreen::Presenter::IScreenPresenter>();
    Engine::Register<BaseScreen::View::IScreenView>();
    Engine::RegisterComponent<BaseScreen::View::UIScreenTransition>();
    Engine::RegisterComponent<BaseScreen::View::BaseView>();

    // These are the signals that ScreenFlowInstaller declares on the bus. Registering a type here
    // does not declare it there, so both lists must be kept equal.
    Engine::Register<Signals::StartLoadingNewSceneSignal>();
    Engine::Register<Signals::FinishLoadingNewSceneSignal>();
    Engine::Register<Signals::ScreenCloseSignal>();
    Engine::Register<Signals::ScreenShowSignal>();
    Engine::Register<Signals::ScreenHideSignal>();
    Engine::Register<Signals::ManualInitScreenSignal>();
    Engine::Register<Signals::ScreenSelfDestroyedSignal>();
    Engine::Register<Signals::PopupShowedSignal>();
    Engine::Register<Signals::PopupHiddenSignal>();
    Engine::Register<Signals::PopupBlurBgShowedSignal>();
    // Injectable because its constructor takes the signal bus and the asset service, which the
    // container has to supply.
    Engine::RegisterInjectable<SceneDirector>();
    Engine::Register<ScreenFlowInstaller>();

    Engine::RegisterComponent<CommonScreen::NotificationPopupUIView>();
    // The attribute is attached to the registered type, so the popup's settings can be known
    // before a presenter exists. The asset key comes from the presenter's own constant, which
    // keeps it defined in one place. The three flags are positional and must follow the order of
    // the PopupInfoAttribute constructor.
    Engine::RegisterInjectable<CommonScreen::NotificationPopupPresenter>().Attr(
        BaseScreen::Presenter::PopupInfoAttribute(CommonScreen::NotificationPopupPresenter::kViewAssetKey,
                                                  true, false, true));

    // The installer's BindFactory makes these timers; the base records that each one is
    // disposable.
    Engine::RegisterInjectable<UIModule::Utilities::AutoCooldownTimer>().Base<Engine::IDisposable>();
    Engine::RegisterComponent<UIModule::Utilities::AnimationButton>();
    Engine::RegisterComponent<UIModule::Utilities::MechButton>();
    Engine::RegisterComponent<UIModule::Utilities::MechPointerEvent>();
}

}  // namespace Grundwerk::Scripts
