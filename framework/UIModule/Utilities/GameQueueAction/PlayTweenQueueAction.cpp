/*
 * Ties an action's completion to its tween's end. The constructor pauses the tween, Execute hooks
 * its callbacks, and Action resumes it.
 */
#include "framework/UIModule/Utilities/GameQueueAction/PlayTweenQueueAction.h"

#include <memory>
#include <utility>

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

PlayTweenQueueAction::PlayTweenQueueAction(Engine::Tween queued, std::string id, std::string where)
    : BaseQueueAction(std::move(id), std::move(where)), tween(std::move(queued)) {
    tween.Pause();
}

void PlayTweenQueueAction::Execute() {
    // Hooked before the base call, so a tween killed during the delay also completes the action.
    if (tween.IsActive()) {
        // The tween owns the running action until it completes or dies.
        std::shared_ptr<BaseQueueAction> self = Self();
        tween.OnComplete([self] { self->Complete(); });
        tween.OnKill([self] { self->Complete(); });
    }
    BaseQueueAction::Execute();
}

void PlayTweenQueueAction::Dispose() {
    BaseQueueAction::Dispose();
    tween = Engine::Tween();
}

void PlayTweenQueueAction::Action() {
    auto self = Self();
    RaiseStart();
    // Checked after RaiseStart, whose handlers may kill the tween; the kill callback may then have
    // completed the action already.
    if (!tween.IsActive()) {
        if (isExecuting) Complete();
        return;
    }
    tween.Play();
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
