#pragma once
// A deferred piece of UI work queued at a screen (its location) by GameQueueActionServices: it
// starts when that screen is on top and the actions it depends on have completed, and the next
// action of the queue starts when it completes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Kernel/Disposable.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

class IGameQueueAction;
using GameQueueActionPtr = std::shared_ptr<IGameQueueAction>;
using QueueActionHandler = std::function<void(IGameQueueAction&)>;

class IGameQueueAction : public Engine::IDisposable {
public:
    // Identity inside its location's queue; what other actions name to depend on it.
    virtual const std::string& ActionId() const = 0;
    // Ids of actions that must have completed before this one starts (none when absent).
    virtual const std::optional<std::vector<std::string>>& DependActions() const = 0;
    // The screen id at which it runs.
    virtual const std::string& Location() const = 0;
    // The payload (the model of a popup action); may be empty.
    virtual const std::shared_ptr<void>& State() const = 0;
    // Seconds between the start request and the body; not above 0: no wait.
    virtual float Delay() const = 0;
    // From the start request until the action is disposed.
    virtual bool IsExecuting() const = 0;

    // Raised on the start request, when the body starts and when the action completes; handlers
    // run in the order added. The subscription removes the handler.
    virtual Engine::Subscription AddOnExecute(QueueActionHandler handler) = 0;
    virtual Engine::Subscription AddOnStart(QueueActionHandler handler) = 0;
    virtual Engine::Subscription AddOnComplete(QueueActionHandler handler) = 0;

    // The start request.
    virtual void Execute() = 0;
    // Finishes the action: OnComplete, then Dispose.
    virtual void Complete() = 0;

    // Chainable configuration.
    virtual IGameQueueAction& SetState(std::shared_ptr<void> state) = 0;
    virtual IGameQueueAction& SetDelay(float seconds) = 0;
    virtual IGameQueueAction& SetDependActions(std::vector<std::string> dependActions) = 0;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
