/*
 * Runs one queued action through its execute, start and complete events. Execute leads to Action,
 * directly or after a delay; Complete raises its event and then disposes. Dispose raises the run
 * number, which cancels the effect of a delay still pending.
 */
#include "framework/UIModule/Utilities/GameQueueAction/BaseQueueAction.h"

#include <utility>

#include "engine/Kernel/Tasks.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

BaseQueueAction::BaseQueueAction(std::string id, std::string where)
    : actionId(std::move(id)), location(std::move(where)) {}

Engine::Subscription BaseQueueAction::AddOnExecute(QueueActionHandler handler) {
    return onExecute.Add(std::move(handler));
}
Engine::Subscription BaseQueueAction::AddOnStart(QueueActionHandler handler) {
    return onStart.Add(std::move(handler));
}
Engine::Subscription BaseQueueAction::AddOnComplete(QueueActionHandler handler) {
    return onComplete.Add(std::move(handler));
}

void BaseQueueAction::Execute() {
    // Handlers may drop the last other reference to the action.
    auto self = Self();
    onExecute.Invoke(*this);
    // Set before Action, which may complete synchronously; setting it afterwards would undo the
    // clearing done by Dispose.
    isExecuting = true;
    // Zero, the default of -1 and NaN all run the action at once.
    if (!(delay > 0.0f)) {
        Action();
        return;
    }
    std::weak_ptr<BaseQueueAction> weak = self;
    const uint64_t thisRun = run;
    // The values are parameters, not captures, because the coroutine outlives this temporary
    // lambda.
    [](std::weak_ptr<BaseQueueAction> action, double seconds, uint64_t expected) -> Engine::Task<> {
        co_await Engine::Delay(seconds, Engine::TimeKind::Scaled);
        auto alive = action.lock();
        if (alive && alive->run == expected && alive->isExecuting) alive->Action();
    }(weak, static_cast<double>(delay), thisRun)
                                                                                        .Forget();
}

void BaseQueueAction::Action() {
    RaiseStart();
}

void BaseQueueAction::Complete() {
    // Keeps the action alive through Dispose should a handler release the last other reference.
    auto self = Self();
    onComplete.Invoke(*this);
    // Comes after the event, since it clears the handlers.
    Dispose();
}

void BaseQueueAction::Dispose() {
    isExecuting = false;
    ++run;
    onExecute.Clear();
    onStart.Clear();
    onComplete.Clear();
}

IGameQueueAction& BaseQueueAction::SetState(std::shared_ptr<void> value) {
    state = std::move(value);
    return *this;
}
IGameQueueAction& BaseQueueAction::SetDelay(float seconds) {
    delay = seconds;
    return *this;
}
IGameQueueAction& BaseQueueAction::SetDependActions(std::vector<std::string> ids) {
    dependActions = std::move(ids);
    return *this;
}

// The run number is not reset, so a delay begun before the last Dispose still fails its check
// after reuse.
void BaseQueueAction::OnSpawned(std::string id, std::string where) {
    actionId = std::move(id);
    location = std::move(where);
    dependActions.reset();
    state.reset();
    delay = -1.0f;
    isExecuting = false;
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
