#pragma once
// A queued sequence: plays the engine sequence player when its turn comes and completes when the
// player stops (at its end, stopped, or its asset changed). A player that is gone, or that does
// not start (no asset), completes the action at once, so the queue goes on.
#include <string>

#include "engine/Kernel/Disposable.h"
#include "engine/Scene/Handle.h"
#include "engine/Sequence/SequencePlayer.h"
#include "framework/UIModule/Utilities/GameQueueAction/BaseQueueAction.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

class PlaySequenceQueueAction final : public BaseQueueAction {
public:
    PlaySequenceQueueAction(Engine::Handle<Engine::SequencePlayer> sequence, std::string id,
                            std::string where);

    void Execute() override;
    void Dispose() override;

protected:
    void Action() override;

private:
    void OnSequenceStop();

    Engine::Handle<Engine::SequencePlayer> sequence;
    Engine::Subscription stopped;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
