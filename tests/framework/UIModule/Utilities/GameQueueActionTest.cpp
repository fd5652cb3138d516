/*
 * Checks that queued UI actions wait for their screen, run one after another and release the queue
 * when they complete. Actions go in through the context; the tests then open and close screens,
 * advance frames and read the service's queues by location. Note's callback writes each id to a
 * shared record as it runs, so order is checked on that record, while a manual action holds the
 * queue until the test completes it. Later tests do the same with popups, sequences and tweens.
 */
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Runtime/Runtime.h"
#include "engine/Tween/Tweens.h"
#include "framework/UIModule/CommonScreen/NotificationPopupPresenter.h"
#include "framework/UIModule/ScreenFlow/SceneDirector.h"
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionContext.h"
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionInstaller.h"
#include "tests/framework/UIModule/Managers/ScreenManagerFixture.h"

namespace Grundwerk::Scripts::UIModule::ManagerTesting {
namespace {

using Engine::LogType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Utilities::GameQueueAction::GameQueueActionContext;
using Utilities::GameQueueAction::GameQueueActionServices;
using Utilities::GameQueueAction::IGameQueueAction;

class GameQueueActionTest : public ManagerFixture {
protected:
    GameQueueActionTest() {
        // Bindings are installed first, then the scope starts, and only then is anything resolved.
        // Both objects come from this one scope, so what the context adds shows up in the
        // service's queues.
        auto scope = container->CreateSubContainer();
        scope->Install<Utilities::GameQueueAction::GameQueueActionInstaller>();
        scope->Start();
        queue = scope->Resolve<GameQueueActionServices>();
        context = scope->Resolve<GameQueueActionContext>();
        actions = scope;
    }
    ~GameQueueActionTest() override { actions->Dispose(); }

    std::string HomeId() const { return ScreenFlow::ScreenHelper::GetScreenId<HomeView>(); }
    std::string ShopId() const { return ScreenFlow::ScreenHelper::GetScreenId<ShopView>(); }

    // A callback action that notes its id when it runs; it completes at once unless `manual`.
    IGameQueueAction& Note(const std::string& id, const std::string& location, bool manual = false) {
        return context->AddCommonActionToQueueAction(
            [this, id](IGameQueueAction& a) {
                ran.push_back(id);
                // An action has to count as executing by the time its callback runs; if not, the
                // extra entry breaks the exact ElementsAre checks on ran.
                if (!a.IsExecuting()) ran.push_back("not executing?");
                // A plain pointer that owns nothing. The tests follow it only for manual actions
                // that have not completed yet.
                running[id] = &a;
            },
            id, location, !manual);
    }
    // Lists waiting ids front to back. A started action is missing from it, except one that is
    // still in its delay.
    std::vector<std::string> Ids(const std::string& location) const {
        std::vector<std::string> ids;
        for (const auto& a : queue->QueueAt(location)) ids.push_back(a->ActionId());
        return ids;
    }

    std::shared_ptr<Engine::DiContainer> actions;
    std::shared_ptr<GameQueueActionServices> queue;
    std::shared_ptr<GameQueueActionContext> context;
    std::vector<std::string> ran;
    std::map<std::string, IGameQueueAction*> running;
};

TEST_F(GameQueueActionTest, ActionsWaitForTheirScreenAndRunOneAtATimeStartingAFrameAfterItShows) {
    Note("first", HomeId(), true);
    Note("second", HomeId());
    Step(2);
    EXPECT_THAT(ran, IsEmpty()) << "the home screen is not on top";

    auto home = Open<HomePresenter>();
    EXPECT_EQ(queue->CurrentLocation(), HomeId());
    EXPECT_THAT(ran, IsEmpty()) << "not in the frame the screen shows";
    Step();
    EXPECT_THAT(ran, ElementsAre("first"));
    Step(3);
    EXPECT_THAT(ran, ElementsAre("first")) << "the second waits for the first to complete";
    EXPECT_THAT(Ids(HomeId()), ElementsAre("second")) << "a started action leaves its queue";
    // Complete starts the next action within the call: no Step lies between it and the check that
    // second has run.
    running["first"]->Complete();
    EXPECT_THAT(ran, ElementsAre("first", "second"));
    EXPECT_FALSE(queue->IsTracked("first"));
}

TEST_F(GameQueueActionTest, QueueingAtTheActiveIdleScreenStartsNextFrameAndWhileBusyOnlyAppends) {
    Open<HomePresenter>();
    Step(2);
    Note("busy", HomeId(), true);
    EXPECT_THAT(ran, IsEmpty());
    Step();
    EXPECT_THAT(ran, ElementsAre("busy"));
    Note("later", HomeId());
    Step(3);
    EXPECT_THAT(ran, ElementsAre("busy"));
    running["busy"]->Complete();
    EXPECT_THAT(ran, ElementsAre("busy", "later"));
}

TEST_F(GameQueueActionTest, ARepeatedIdReplacesOrMovesTheQueuedEntry) {
    // The shop is never opened here, so nothing starts and the queue shows only the effect of each
    // edit.
    Note("a", ShopId());
    Note("b", ShopId());
    Note("c", ShopId());
    auto replacement = std::make_shared<Utilities::GameQueueAction::BaseQueueAction>("b", ShopId());
    // Insert returns false when the id was queued already, both for this swap in place and for the
    // move to index 0 below, which turns a, b, c into c, a, b.
    EXPECT_FALSE(queue->Insert(ShopId(), replacement));
    EXPECT_EQ(queue->QueueAt(ShopId())[1], replacement) << "in place";
    EXPECT_FALSE(queue->Insert(
        ShopId(), std::make_shared<Utilities::GameQueueAction::BaseQueueAction>("c", ShopId()), 0));
    EXPECT_THAT(Ids(ShopId()), ElementsAre("c", "a", "b"));

    struct Case {
        const char* name;
        int priority;
        std::vector<std::string> expected;
    };
    // Each case starts from the order the one before left. From c, a, b, priority -1 sends c to
    // the end; 7 sends a there, giving b, c, a; 1 puts b at index 1 of what remains, giving c, b,
    // a.
    for (const Case& c : {Case{"negative", -1, {"a", "b", "c"}}, Case{"past the end", 7, {"b", "c", "a"}},
                          Case{"inside", 1, {"c", "b", "a"}}}) {
        SCOPED_TRACE(c.name);
        context->SetPriority(queue->QueueAt(ShopId())[0], c.priority);
        EXPECT_EQ(Ids(ShopId()), c.expected);
    }
    EXPECT_TRUE(queue->Remove(*queue->QueueAt(ShopId())[0]));
    EXPECT_FALSE(queue->Remove(Utilities::GameQueueAction::BaseQueueAction("missing", ShopId())));
    EXPECT_THAT(Ids(ShopId()), ElementsAre("b", "a"));
}

TEST_F(GameQueueActionTest, AnActionWaitsForItsDependenciesWhileLaterOnesMayGoFirst) {
    Note("intro", HomeId(), true);
    Note("reward", HomeId()).SetDependActions({"intro"});
    Open<HomePresenter>();
    Step();
    EXPECT_THAT(ran, ElementsAre("intro"));
    running["intro"]->Complete();
    EXPECT_THAT(ran, ElementsAre("intro", "reward"));

    // A dependency that is still queued is skipped over; a later entry runs first.
    ran.clear();
    Note("blocked", HomeId()).SetDependActions({"waiting"});
    Note("free", HomeId()).SetDependActions({"never-queued"});
    // This one sits in the shop's queue, so a dependency holds an action back across locations.
    Note("waiting", ShopId());
    Step(2);
    EXPECT_THAT(ran, ElementsAre("free")) << "an id never queued does not block";
    EXPECT_THAT(Ids(HomeId()), ElementsAre("blocked"));

    // Removal is not completion: the dependant waits for good.
    EXPECT_TRUE(queue->Remove(*queue->QueueAt(ShopId())[0]));
    // Leaving home and coming back gives its queue another chance to start, and blocked still must
    // not run.
    Open<ShopPresenter>();
    Open<HomePresenter>();
    Step(3);
    EXPECT_THAT(ran, ElementsAre("free"));
}

TEST_F(GameQueueActionTest, ADelayedActionKeepsItsPlaceAndBlocksItsQueueUntilItStarts) {
    // A step is 0.125 s (14 steps make 1.75 s), so the 2 s delay takes 16 steps after the one that
    // begins it.
    Note("slow", HomeId()).SetDelay(2.0f);
    Note("next", HomeId());
    Open<HomePresenter>();
    Step();
    ASSERT_EQ(queue->QueueAt(HomeId()).size(), 2u);
    // During its delay an action already counts as executing, though its callback has not run and
    // it still holds the first place.
    EXPECT_TRUE(queue->QueueAt(HomeId())[0]->IsExecuting());
    Step(14);  // 1.75 s more
    EXPECT_THAT(ran, IsEmpty());
    EXPECT_THAT(Ids(HomeId()), ElementsAre("slow", "next"));
    Step(2);
    EXPECT_THAT(ran, ElementsAre("slow", "next"));
}

TEST_F(GameQueueActionTest, AQueuedPopupOpensAtItsScreenAndTheQueueGoesOnWhenItCloses) {
    // Without an explicit id and location, the id is ShowScreen_ plus the popup's class name and
    // the location is the id of HomeView.
    auto& popupAction = context->AddScreenToQueueAction<RewardPopup, HomeView>();
    EXPECT_EQ(popupAction.ActionId(), "ShowScreen_RewardPopup");
    EXPECT_EQ(popupAction.Location(), HomeId());
    Note("after", HomeId()).SetDependActions({"ShowScreen_RewardPopup"});
    auto home = Open<HomePresenter>();
    Step(4);
    auto popup = manager->GetScreen<RewardPopup>().Result();
    ASSERT_TRUE(popup);
    EXPECT_EQ(Current(), popup.get());
    EXPECT_THAT(ran, IsEmpty()) << "the popup is on top: the home queue waits";

    // Closing the popup both completes its action and puts home back on top; after needs the two
    // of them.
    Finish(popup->CloseViewAsync());
    Step(3);
    EXPECT_EQ(Current(), home.get());
    EXPECT_THAT(ran, ElementsAre("after"));
}

TEST_F(GameQueueActionTest, APopupActionWithoutALocationRunsAtTheActiveScreen) {
    Open<HomePresenter>();
    auto model = std::make_shared<CommonScreen::NotificationPopupModel>();
    model->Title = "Daily reward";
    // The location is taken from the active screen when the action is added, so home has to be
    // open before this call.
    auto& action = context->AddScreenToQueueAction<CommonScreen::NotificationPopupPresenter,
                                                   CommonScreen::NotificationPopupModel>(model);
    EXPECT_EQ(action.ActionId(), "ShowScreen_NotificationPopupPresenter");
    EXPECT_EQ(action.Location(), HomeId());
    Step(4);
    auto notice = manager->GetScreen<CommonScreen::NotificationPopupPresenter>().Result();
    ASSERT_TRUE(notice);
    EXPECT_EQ(Current(), notice.get());
    auto* view = dynamic_cast<CommonScreen::NotificationPopupUIView*>(
        notice->CurrentTransform()->GetGameObject().GetComponent<BaseView>());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TxtTitle()->GetText(), "Daily reward");
}

TEST_F(GameQueueActionTest, APopupThatCannotOpenCompletesItsActionSoTheQueueGoesOn) {
    context->AddScreenToQueueAction<BrokenPresenter>("broken", HomeId());
    Note("after", HomeId()).SetDependActions({"broken"});
    Open<HomePresenter>();
    Step(6);
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "[GameQueueAction] The popup BrokenPresenter of the action broken could not be opened"));
    // Were the action still tracked after the failure, after would wait for it without end, as it
    // depends on its id.
    EXPECT_FALSE(queue->IsTracked("broken"));
    EXPECT_THAT(ran, ElementsAre("after"));
}

TEST_F(GameQueueActionTest, SequenceAndTweenActionsCompleteWhenTheyEnd) {
    auto& go = Engine::GameObject::Create("Sequence");
    auto& player = go.AddComponent<Engine::SequencePlayer>();
    auto asset = std::make_shared<Engine::SequenceAsset>();
    asset->SetDuration(0.5);
    player.SetAsset(asset);
    float value = 0.0f;
    auto tween = Engine::Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5);
    context->AddSequenceToQueueAction(&player, "sequence", HomeId());
    context->AddTweenToQueueAction(tween, "tween", HomeId()).SetDependActions({"sequence"});
    Note("done", HomeId()).SetDependActions({"tween"});
    Step(3);
    EXPECT_EQ(value, 0.0f) << "the tween waits paused";
    Open<HomePresenter>();
    Step();
    EXPECT_TRUE(player.IsPlaying());
    // Half a second is four steps of 0.125 s, so five end the sequence; six more cover the start
    // and the run of the tween.
    Step(5);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(queue->IsTracked("tween"));
    Step(6);
    EXPECT_EQ(value, 1.0f);
    EXPECT_THAT(ran, ElementsAre("done"));
}

TEST_F(GameQueueActionTest, TheServiceIsReachableWhileItLives) {
    EXPECT_EQ(Engine::Runtime::Current().Get<GameQueueActionServices>(), queue.get());
    EXPECT_EQ(context->GetCurrentLocation(), "") << "no screen is active";
    EXPECT_EQ(context->GetCurrentLocation("Base:Main"), "Base:Main");
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::ManagerTesting
