#pragma once
// The base of every queued action, and the callback kind. Execute raises OnExecute, marks the
// action executing and runs Action (at once, or after Delay seconds of scaled game time); Action
// raises OnStart; Complete raises OnComplete and disposes; Dispose clears the executing mark and
// drops every handler, so a second Complete raises nothing.
//
// Actions are shared objects: the queue and whatever runs them hold them by std::shared_ptr,
// and timers and callbacks reach them through weak references.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Event.h"
#include "framework/UIModule/Utilities/GameQueueAction/IGameQueueAction.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

class BaseQueueAction : public IGameQueueAction, public std::enable_shared_from_this<BaseQueueAction> {
public:
    BaseQueueAction(std::string actionId, std::string location);
    ~BaseQueueAction() override = default;
    BaseQueueAction(const BaseQueueAction&) = delete;
    BaseQueueAction& operator=(const BaseQueueAction&) = delete;

    const std::string& ActionId() const final { return actionId; }
    const std::optional<std::vector<std::string>>& DependActions() const final { return dependActions; }
    const std::string& Location() const final { return location; }
    const std::shared_ptr<void>& State() const final { return state; }
    float Delay() const final { return delay; }
    bool IsExecuting() const final { return isExecuting; }

    Engine::Subscription AddOnExecute(QueueActionHandler handler) final;
    Engine::Subscription AddOnStart(QueueActionHandler handler) final;
    Engine::Subscription AddOnComplete(QueueActionHandler handler) final;

    void Execute() override;
    void Complete() override;
    void Dispose() override;

    IGameQueueAction& SetState(std::shared_ptr<void> value) final;
    IGameQueueAction& SetDelay(float seconds) final;
    IGameQueueAction& SetDependActions(std::vector<std::string> ids) final;

    // When taken from a pool: the id and location, the other fields back to their defaults.
    virtual void OnSpawned(std::string id, std::string where);
    virtual void OnDespawned() {}

protected:
    void RaiseStart() { onStart.Invoke(*this); }
    // The body: raises OnStart. Kinds raise it first too, then do their work.
    virtual void Action();

    std::shared_ptr<BaseQueueAction> Self() { return shared_from_this(); }

    std::string actionId;
    std::optional<std::vector<std::string>> dependActions;
    std::string location;
    std::shared_ptr<void> state;
    float delay = -1.0f;
    bool isExecuting = false;

private:
    Engine::Event<IGameQueueAction&> onExecute, onStart, onComplete;
    // Changes with every dispose: a delay timer of an earlier run does nothing.
    uint64_t run = 0;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
