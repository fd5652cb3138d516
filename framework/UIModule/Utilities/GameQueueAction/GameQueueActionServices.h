#pragma once
// The queue of deferred UI actions, one ordered queue per location (a screen id). It works the
// queue of the screen that is on top of the screen manager: one frame after that screen becomes
// current it starts the first action that may run (its location is current and every action it
// depends on has completed), waits for it to complete, then starts the next one. Actions of
// other locations wait until their screen is on top.
//
// One instance lives in the container (GameQueueActionInstaller); code that is not injected
// reaches the one made last through Runtime::Current().Get<GameQueueActionServices>(). Main thread
// only.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "framework/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/UIModule/Utilities/GameQueueAction/IGameQueueAction.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

class GameQueueActionServices {
public:
    using ActionList = std::vector<GameQueueActionPtr>;

    explicit GameQueueActionServices(std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager);
    ~GameQueueActionServices();
    GameQueueActionServices(const GameQueueActionServices&) = delete;
    GameQueueActionServices& operator=(const GameQueueActionServices&) = delete;

    // Queues a new action at `location` (at `index` when it lies inside the queue, else at the
    // end) and returns true. An action whose id is queued there already takes that entry's place
    // (index below 0 or equal to the entry's) or moves to `index`; that returns false and starts
    // nothing.
    bool Insert(const std::string& location, GameQueueActionPtr action, int index = -1);
    void Append(const std::string& location, GameQueueActionPtr action) {
        Insert(location, std::move(action));
    }
    // At the action's own location.
    void Append(GameQueueActionPtr action);
    // Takes the queued action with the same id out of its location's queue. Its id stays
    // tracked: removal is not completion, so its dependants keep waiting.
    bool Remove(const IGameQueueAction& action);
    // Moves a queued action to `index` (the end when outside the queue).
    void UpdateIndexInQueue(const GameQueueActionPtr& action, int index);

    // The steps of the work, for the screen manager's current screen and for a queue.
    void OnStartAtLocation(const ScreenFlow::Managers::ScreenPresenterPtr& currentScreen);
    bool CheckAllDependActionComplete(const IGameQueueAction& action) const;

    const std::string& CurrentLocation() const { return curLocation; }
    bool IsDequeuing() const { return isDequeuing; }
    // The queue of a location (empty when there is none), and whether an id is still tracked.
    ActionList QueueAt(const std::string& location) const;
    bool IsTracked(const std::string& actionId) const { return trackUnCompleteActions.contains(actionId); }

private:
    void Dequeue(const std::shared_ptr<ActionList>& list);
    void OnActionStart(const std::shared_ptr<ActionList>& list, IGameQueueAction& action);
    void OnActionComplete(const std::shared_ptr<ActionList>& list, IGameQueueAction& action);

    std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager;
    std::unordered_map<std::string, std::shared_ptr<ActionList>> queueActions;
    std::set<std::string> trackUnCompleteActions;
    // Started and not yet completed: held here once they leave their queue, so that an action
    // whose owner completes it later (a callback without auto-completion) still exists then.
    std::vector<GameQueueActionPtr> runningActions;
    bool isDequeuing = false;
    std::string curLocation;
    Engine::Subscription activeScreen;
    // Scheduled work and handlers hold it weakly: the service may go first.
    std::shared_ptr<GameQueueActionServices*> alive;
    // Makes it the runtime's (Runtime::Current().Get<GameQueueActionServices>()) while it lives.
    Engine::Subscription publication_;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
