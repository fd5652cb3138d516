#pragma once
// Builds queued actions and appends them to the queue service:
//
//   context->AddScreenToQueueAction<RewardPopupPresenter, RewardModel, HomeScreenView>(model);
//   context->AddCommonActionToQueueAction([](IGameQueueAction& a) { ... }, "FlyCoins", homeId)
//       .SetDependActions({"ShowScreen_RewardPopupPresenter"});
//
// Every operation returns the action, for chaining SetDelay, SetDependActions or SetState. The
// popup forms default the id to "ShowScreen_" and the presenter type's name, and the location to
// the screen id of the active screen (a caller that gives no location does so while a screen is
// active).
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/Handle.h"
#include "engine/Sequence/SequencePlayer.h"
#include "engine/Tween/Tween.h"
#include "framework/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/UIModule/ScreenFlow/ScreenHelper.h"
#include "framework/UIModule/Utilities/GameQueueAction/BaseQueueAction.h"
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionServices.h"
#include "framework/UIModule/Utilities/GameQueueAction/PlaySequenceQueueAction.h"
#include "framework/UIModule/Utilities/GameQueueAction/PlayTweenQueueAction.h"
#include "framework/UIModule/Utilities/GameQueueAction/ShowPopupQueueAction.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

class GameQueueActionContext {
public:
    GameQueueActionContext(std::shared_ptr<GameQueueActionServices> services,
                           std::shared_ptr<ScreenFlow::Managers::IScreenManager> manager)
        : gameQueueActionServices(std::move(services)), screenManager(std::move(manager)) {
        if (!gameQueueActionServices) throw Engine::ArgumentNullException("gameQueueActionServices");
        if (!screenManager) throw Engine::ArgumentNullException("screenManager");
    }

    // A callback: when its turn comes it calls `action` with the queued action and, with
    // `autoHandleComplete`, completes at once; otherwise the callback's owner calls Complete.
    IGameQueueAction& AddCommonActionToQueueAction(std::function<void(IGameQueueAction&)> action,
                                                   const std::string& actionId, const std::string& location,
                                                   bool autoHandleComplete = true) {
        auto queued = std::make_shared<BaseQueueAction>(actionId, location);
        // Added before the service's start handler, so it runs first.
        queued->AddOnStart([action = std::move(action), autoHandleComplete](IGameQueueAction& a) {
            if (action) action(a);
            if (autoHandleComplete) a.Complete();
        });
        return Append(queued);
    }

    // A popup, at the active screen (or `location`).
    template <class TPresenter>
    IGameQueueAction& AddScreenToQueueAction(const std::string& actionId = {},
                                             const std::string& location = {}) {
        return Append(std::make_shared<ShowPopupQueueAction<TPresenter>>(
            screenManager, IdFor<TPresenter>(actionId), GetCurrentLocation(location)));
    }
    // A popup at the screen whose view type is TLocationView.
    template <class TPresenter, class TLocationView>
    requires(!std::is_base_of_v<ScreenFlow::BaseScreen::Presenter::IScreenPresenter, TLocationView>)
        IGameQueueAction& AddScreenToQueueAction(const std::string& actionId = {}) {
        return AddScreenToQueueAction<TPresenter>(actionId,
                                                  ScreenFlow::ScreenHelper::GetScreenId<TLocationView>());
    }
    // A popup opened with `model`, at the active screen (or `location`).
    template <class TPresenter, class TModel>
    IGameQueueAction& AddScreenToQueueAction(std::shared_ptr<TModel> model, const std::string& actionId = {},
                                             const std::string& location = {}) {
        auto queued = std::make_shared<ShowPopupQueueAction<TPresenter, TModel>>(
            screenManager, IdFor<TPresenter>(actionId), GetCurrentLocation(location));
        queued->SetState(std::move(model));
        return Append(queued);
    }
    // A popup opened with `model`, at the screen whose view type is TLocationView.
    template <class TPresenter, class TModel, class TLocationView>
    IGameQueueAction& AddScreenToQueueAction(std::shared_ptr<TModel> model,
                                             const std::string& actionId = {}) {
        return AddScreenToQueueAction<TPresenter, TModel>(
            std::move(model), actionId, ScreenFlow::ScreenHelper::GetScreenId<TLocationView>());
    }

    // An engine sequence, played when its turn comes; completes when the player stops.
    IGameQueueAction& AddSequenceToQueueAction(Engine::Handle<Engine::SequencePlayer> sequence,
                                               const std::string& actionId, const std::string& location) {
        return Append(std::make_shared<PlaySequenceQueueAction>(std::move(sequence), actionId, location));
    }
    // A tween (paused now), played when its turn comes; completes when it completes or dies.
    IGameQueueAction& AddTweenToQueueAction(Engine::Tween tween, const std::string& actionId,
                                            const std::string& location) {
        return Append(std::make_shared<PlayTweenQueueAction>(std::move(tween), actionId, location));
    }

    // Moves a queued action to `priority` (the end when outside the queue).
    IGameQueueAction& SetPriority(const GameQueueActionPtr& action, int priority) {
        gameQueueActionServices->UpdateIndexInQueue(action, priority);
        return *action;
    }

    // `location` when given, else the screen id of the active screen (empty when none).
    std::string GetCurrentLocation(const std::string& location = {}) const {
        if (!location.empty()) return location;
        const auto& current = screenManager->CurrentActiveScreen().Value();
        return current ? current->ScreenId() : std::string();
    }

private:
    template <class TPresenter>
    static std::string IdFor(const std::string& actionId) {
        return actionId.empty() ? "ShowScreen_" + ScreenFlow::ScreenHelper::SimpleNameOf(typeid(TPresenter))
                                : actionId;
    }
    IGameQueueAction& Append(const GameQueueActionPtr& action) {
        gameQueueActionServices->Append(action);
        return *action;
    }

    std::shared_ptr<GameQueueActionServices> gameQueueActionServices;
    std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
