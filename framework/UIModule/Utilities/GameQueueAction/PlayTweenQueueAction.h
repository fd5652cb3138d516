#pragma once
// A queued tween: paused when the action is made, played when its turn comes; the action
// completes when the tween completes or is killed (the second of the two raises nothing). A
// tween that is already dead when its turn comes completes the action at once.
#include <string>

#include "engine/Tween/Tween.h"
#include "framework/UIModule/Utilities/GameQueueAction/BaseQueueAction.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

class PlayTweenQueueAction final : public BaseQueueAction {
public:
    PlayTweenQueueAction(Engine::Tween tween, std::string id, std::string where);

    void Execute() override;
    // Also lets go of the tween: its callbacks hold the action.
    void Dispose() override;

protected:
    void Action() override;

private:
    Engine::Tween tween;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
