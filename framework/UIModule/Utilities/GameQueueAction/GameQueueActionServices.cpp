/*
 * Runs queued UI actions in turn for the screen on top. A screen change reaches OnStartAtLocation,
 * which schedules a walk; Dequeue picks the first entry that may start, hooks its start and
 * complete events and executes it. The start event takes the entry out of its queue; the complete
 * event drops its id from the tracked set and calls Dequeue again, so a completion drives the next
 * start. isDequeuing tells Insert that a walk is already pending or under way, so that it
 * schedules no second one.
 */
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionServices.h"

#include <algorithm>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

namespace {
// An index equal to the count is outside; callers then append, which puts the element in that same
// place.
bool InRange(int index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count;
}
}  // namespace

GameQueueActionServices::GameQueueActionServices(
    std::shared_ptr<ScreenFlow::Managers::IScreenManager> manager)
    : screenManager(std::move(manager)), alive(std::make_shared<GameQueueActionServices*>(this)) {
    if (!screenManager) throw Engine::ArgumentNullException("screenManager");
    publication_ = Engine::Runtime::Current().Publish(*this);
    // Called at once with the current screen, then with every change.
    std::weak_ptr<GameQueueActionServices*> weak = alive;
    // The handler already runs during this call, so alive has to be set before it. With nothing
    // queued yet, that first run only records the location.
    activeScreen = screenManager->CurrentActiveScreen().Subscribe(
        [weak](const ScreenFlow::Managers::ScreenPresenterPtr& screen) {
            if (auto self = weak.lock()) (*self)->OnStartAtLocation(screen);
        });
}

GameQueueActionServices::~GameQueueActionServices() {
    // The screen subscription goes first, so that no screen change starts work during teardown.
    // Resetting alive then turns waiters and action handlers that still exist into no-ops.
    activeScreen.Dispose();
    alive.reset();
    publication_.Dispose();
}

void GameQueueActionServices::OnStartAtLocation(
    const ScreenFlow::Managers::ScreenPresenterPtr& currentScreen) {
    curLocation = currentScreen ? currentScreen->ScreenId() : std::string();
    // Cleared before the early return: with nothing queued here, the next Insert at this location
    // has to schedule the walk itself.
    isDequeuing = false;
    auto found = queueActions.find(curLocation);
    if (found == queueActions.end() || found->second->empty()) return;
    isDequeuing = true;
    // A frame of delay lets the new screen finish opening before the first action starts: the
    // walk runs after the late update of the next frame.
    std::weak_ptr<GameQueueActionServices*> weak = alive;
    std::weak_ptr<ActionList> list = found->second;
    auto& loop = Engine::Runtime::Current().Loop();
    // With a count of 10 here, the waiter keeps waiting while the count is 10 and walks the queue
    // once it reads 11.
    const int64_t scheduled = loop.FrameCount();
    loop.AddWaiter(Engine::FramePhase::LateUpdate, [weak, list, scheduled] {
        // Inside a frame the count is that frame's; between frames, the one just ended.
        if (Engine::Runtime::Current().Loop().FrameCount() <= scheduled) return false;
        auto self = weak.lock();
        auto queue = list.lock();
        if (self && queue) (*self)->Dequeue(queue);
        return true;
    });
}

bool GameQueueActionServices::Insert(const std::string& location, GameQueueActionPtr action, int index) {
    if (!action) throw Engine::ArgumentNullException("action");
    auto found = queueActions.find(location);
    if (found != queueActions.end()) {
        ActionList& list = *found->second;
        auto same = std::find_if(list.begin(), list.end(), [&](const GameQueueActionPtr& a) {
            return a->ActionId() == action->ActionId();
        });
        if (same != list.end()) {
            const auto position = same - list.begin();
            if (index < 0 || index == position) {
                *same = std::move(action);
            } else {
                // Erased first, so index counts in the shortened queue: moving A in [A, B, C] to 1
                // gives [B, A, C]; 2 is outside the two entries left, so A is appended: [B, C, A].
                list.erase(same);
                if (InRange(index, list.size()))
                    list.insert(list.begin() + index, std::move(action));
                else
                    list.push_back(std::move(action));
            }
            return false;
        }
        if (InRange(index, list.size()))
            list.insert(list.begin() + index, action);
        else
            list.push_back(action);
    } else {
        queueActions.emplace(location, std::make_shared<ActionList>(ActionList{action}));
    }
    // Tracked from queueing on, not from the start, so dependants also wait while this action
    // still sits in its queue.
    trackUnCompleteActions.insert(action->ActionId());
    // While a walk is pending or an action runs, nothing is scheduled: the next walk reads the
    // queue afresh and finds this entry.
    if (location == curLocation && !isDequeuing)
        OnStartAtLocation(screenManager->CurrentActiveScreen().Value());
    return true;
}

void GameQueueActionServices::Append(GameQueueActionPtr action) {
    if (!action) throw Engine::ArgumentNullException("action");
    // Copied first, because the next call moves the pointer the location is read through.
    const std::string location = action->Location();
    Insert(location, std::move(action));
}

bool GameQueueActionServices::Remove(const IGameQueueAction& action) {
    auto found = queueActions.find(action.Location());
    if (found == queueActions.end()) return false;
    ActionList& list = *found->second;
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const GameQueueActionPtr& a) { return a->ActionId() == action.ActionId(); });
    if (same == list.end()) return false;
    // The list stays in the map even when this empties it, so the iterator UpdateIndexInQueue
    // holds across this call remains valid.
    list.erase(same);
    return true;
}

void GameQueueActionServices::UpdateIndexInQueue(const GameQueueActionPtr& action, int index) {
    if (!action) throw Engine::ArgumentNullException("action");
    auto found = queueActions.find(action->Location());
    // An action that is not queued is not added. What goes back below is the object passed in,
    // even if the entry removed was another one with the same id.
    if (found == queueActions.end() || !Remove(*action)) return;
    ActionList& list = *found->second;
    if (InRange(index, list.size()))
        list.insert(list.begin() + index, action);
    else
        list.push_back(action);
}

// Completed means absent from the tracked set, so an id that was never queued does not hold the
// action back.
bool GameQueueActionServices::CheckAllDependActionComplete(const IGameQueueAction& action) const {
    const auto& depends = action.DependActions();
    if (!depends) return true;
    return std::none_of(depends->begin(), depends->end(),
                        [&](const std::string& id) { return trackUnCompleteActions.contains(id); });
}

GameQueueActionServices::ActionList GameQueueActionServices::QueueAt(const std::string& location) const {
    auto found = queueActions.find(location);
    return found == queueActions.end() ? ActionList{} : *found->second;
}

void GameQueueActionServices::Dequeue(const std::shared_ptr<ActionList>& list) {
    if (list->empty()) {
        isDequeuing = false;
        return;
    }
    // A copy: starting an action may change the queue.
    const ActionList entries = *list;
    // A blocked entry is passed over: in [A, B] with A depending on B, B starts first, and its
    // completion walks from the front again and starts A.
    for (const GameQueueActionPtr& entry : entries) {
        // Something of this queue is still in its delay: nothing else starts.
        if (entry->IsExecuting()) return;
        if (entry->Location() != curLocation || !CheckAllDependActionComplete(*entry)) continue;
        std::weak_ptr<GameQueueActionServices*> weak = alive;
        std::weak_ptr<ActionList> weakList = list;
        // Both handlers are added before Execute, since the action may start or even complete
        // inside that call.
        entry->AddOnComplete([weak, weakList](IGameQueueAction& action) {
            auto self = weak.lock();
            auto queue = weakList.lock();
            if (self && queue) (*self)->OnActionComplete(queue, action);
        });
        entry->AddOnStart([weak, weakList](IGameQueueAction& action) {
            auto self = weak.lock();
            auto queue = weakList.lock();
            if (self && queue) (*self)->OnActionStart(queue, action);
        });
        // Held before Execute, because the start handler drops the queue's own reference.
        runningActions.push_back(entry);
        entry->Execute();
        // One start per walk; OnActionComplete makes the next one.
        return;
    }
}

void GameQueueActionServices::OnActionStart(const std::shared_ptr<ActionList>& list,
                                            IGameQueueAction& action) {
    // Compared by address, not id: another action queued meanwhile under the same id stays.
    std::erase_if(*list, [&](const GameQueueActionPtr& a) { return a.get() == &action; });
}

void GameQueueActionServices::OnActionComplete(const std::shared_ptr<ActionList>& list,
                                               IGameQueueAction& action) {
    // Dropped before the walk below, so that entries waiting for this id can start in it.
    trackUnCompleteActions.erase(action.ActionId());
    // Kept alive until this handler ends: its caller is the action.
    GameQueueActionPtr keep;
    for (auto& a : runningActions)
        if (a.get() == &action) keep = a;
    std::erase_if(runningActions, [&](const GameQueueActionPtr& a) { return a.get() == &action; });
    // Normally gone since the start; this covers an action that completes before its body has
    // started.
    std::erase_if(*list, [&](const GameQueueActionPtr& a) { return a.get() == &action; });
    Dequeue(list);
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
