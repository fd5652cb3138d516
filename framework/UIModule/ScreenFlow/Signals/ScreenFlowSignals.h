#pragma once
// The signals of the screen flow. Presenters, the scene director and the screen manager report
// changes through them on the container's signal bus instead of calling each other; the
// screen-flow installer declares all of them.
#include <memory>

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {
class IScreenPresenter;
}

namespace Grundwerk::Scripts::UIModule::ScreenFlow::Signals {

using ScreenPresenterPtr = std::shared_ptr<BaseScreen::Presenter::IScreenPresenter>;

// A presenter became Opened (before its view's open sequence).
struct ScreenShowSignal {
    ScreenPresenterPtr ScreenPresenter;
};

// A presenter's view has closed (after its close sequence).
struct ScreenCloseSignal {
    ScreenPresenterPtr ScreenPresenter;
};

// Declared for subscribers of the template and the game; the screen flow never fires it.
struct ScreenHideSignal {
    ScreenPresenterPtr ScreenPresenter;
};

// A presenter is to be bound to a view already placed in the scene.
struct ManualInitScreenSignal {
    ScreenPresenterPtr ScreenPresenter;
    bool IncludingBindData = false;
};

// A presenter's view was destroyed.
struct ScreenSelfDestroyedSignal {
    ScreenPresenterPtr ScreenPresenter;
};

// A popup became Opened.
struct PopupShowedSignal {
    ScreenPresenterPtr ScreenPresenter;
};

// A popup closed or hid.
struct PopupHiddenSignal {
    ScreenPresenterPtr ScreenPresenter;
};

// Declared for the screen manager's handler; the screen flow never fires it.
struct PopupBlurBgShowedSignal {};

// Before a scene load starts, and after it has finished.
struct StartLoadingNewSceneSignal {};
struct FinishLoadingNewSceneSignal {};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::Signals
