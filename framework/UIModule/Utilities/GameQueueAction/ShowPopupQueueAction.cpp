/*
 * Turns a popup's closing into the completion of its action, by polling the presenter's status
 * from a frame waiter. The waiter's captures keep both action and presenter alive until it returns
 * true.
 */
#include "framework/UIModule/Utilities/GameQueueAction/ShowPopupQueueAction.h"
#include "engine/Runtime/Runtime.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction::detail {

void WaitForPopup(const std::shared_ptr<BaseQueueAction>& action,
                  std::shared_ptr<ScreenFlow::BaseScreen::Presenter::IScreenPresenter> presenter,
                  const std::string& popupName, const std::string& problem) {
    using ScreenFlow::BaseScreen::Presenter::ScreenStatus;
    // Completing here also frees the actions that depend on this one.
    if (!presenter) {
        Engine::Debug::LogError("[GameQueueAction] The popup " + popupName + " of the action " +
                                action->ActionId() + " could not be opened" +
                                (problem.empty() ? "" : ": " + problem) + "; the action is completed");
        action->Complete();
        return;
    }
    // The wait owns the running action: the queue has let go of it when it started.
    Engine::Runtime::Current().Loop().AddWaiter(Engine::FramePhase::Update, [action, presenter] {
        // The action was finished elsewhere, so the waiter ends without completing it a second
        // time.
        if (!action->IsExecuting()) return true;
        // False keeps the waiter for the next frame; any status other than Opened ends the wait.
        if (presenter->GetScreenStatus() == ScreenStatus::Opened) return false;
        action->Complete();
        return true;
    });
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction::detail
