#pragma once
// A queued popup: when its turn comes it opens the popup through the screen manager (with the
// model kept in the action's state, for the model form) and completes once the popup is no
// longer Opened (closed, hidden or destroyed), checked once per frame in the Update phase.
//
// A popup that cannot be opened (no presenter, or its creation failed) completes the action at
// once with an error line, so the queue and the actions that depend on it go on.
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Task.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenStatus.h"
#include "framework/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/UIModule/Utilities/GameQueueAction/BaseQueueAction.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

namespace detail {
// Completes `action` once `presenter` leaves Opened; at once, with an error line, when there is
// no presenter.
void WaitForPopup(const std::shared_ptr<BaseQueueAction>& action,
                  std::shared_ptr<ScreenFlow::BaseScreen::Presenter::IScreenPresenter> presenter,
                  const std::string& popupName, const std::string& problem);
}  // namespace detail

template <class TPresenter, class TModel = void>
class ShowPopupQueueAction final : public BaseQueueAction {
public:
    ShowPopupQueueAction(std::shared_ptr<ScreenFlow::Managers::IScreenManager> manager, std::string id,
                         std::string where)
        : BaseQueueAction(std::move(id), std::move(where)), screenManager(std::move(manager)) {}

    // The popup, once opened.
    const std::shared_ptr<TPresenter>& Presenter() const { return presenter; }

protected:
    void Action() override {
        RaiseStart();
        Open(std::static_pointer_cast<ShowPopupQueueAction>(Self())).Forget();
    }

private:
    static Engine::Task<> Open(std::shared_ptr<ShowPopupQueueAction> self) {
        std::string problem;
        std::shared_ptr<TPresenter> opened;
        try {
            if constexpr (std::is_void_v<TModel>) {
                opened = co_await self->screenManager->template OpenScreen<TPresenter>();
            } else {
                auto model = std::static_pointer_cast<TModel>(self->state);
                opened =
                    co_await self->screenManager->template OpenScreen<TPresenter, TModel>(std::move(model));
            }
        } catch (const std::exception& e) {
            problem = e.what();
        }
        self->presenter = opened;
        detail::WaitForPopup(self, opened, ScreenFlow::ScreenHelper::SimpleNameOf(typeid(TPresenter)),
                             problem);
    }

    std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager;
    std::shared_ptr<TPresenter> presenter;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
