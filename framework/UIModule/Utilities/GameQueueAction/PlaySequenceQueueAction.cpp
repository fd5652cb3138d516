/*
 * Ties an action's completion to the player's Stopped event. Execute subscribes before the base
 * class handles the start request, Action starts playback, and Dispose ends the subscription,
 * which also releases the reference its handler holds on the action.
 */
#include "framework/UIModule/Utilities/GameQueueAction/PlaySequenceQueueAction.h"

#include <memory>
#include <utility>

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

PlaySequenceQueueAction::PlaySequenceQueueAction(Engine::Handle<Engine::SequencePlayer> player,
                                                 std::string id, std::string where)
    : BaseQueueAction(std::move(id), std::move(where)), sequence(std::move(player)) {}

void PlaySequenceQueueAction::Execute() {
    stopped.Dispose();
    if (Engine::SequencePlayer* player = sequence.Get()) {
        // The player owns the running action until it stops.
        std::shared_ptr<BaseQueueAction> self = Self();
        stopped = player->Stopped.Add([self](Engine::SequencePlayer&) {
            static_cast<PlaySequenceQueueAction&>(*self).OnSequenceStop();
        });
    }
    BaseQueueAction::Execute();
}

void PlaySequenceQueueAction::Action() {
    auto self = Self();
    RaiseStart();
    // Looked up again after Play, whose callbacks may destroy the player. A stop raised inside
    // Play has already completed the action, so isExecuting keeps Complete from running twice.
    Engine::SequencePlayer* player = sequence.Get();
    if (player) player->Play();
    player = sequence.Get();
    if (isExecuting && (!player || !player->IsPlaying())) Complete();
}

void PlaySequenceQueueAction::OnSequenceStop() {
    Complete();
}

void PlaySequenceQueueAction::Dispose() {
    stopped.Dispose();
    BaseQueueAction::Dispose();
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
