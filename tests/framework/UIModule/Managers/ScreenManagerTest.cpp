/*
 * Exercises the screen manager through its public requests, its signals and the back key, on top
 * of the shared fixture. Most tests open one or two presenters, then check the stack, the current
 * presenter, the status and the root under which each view sits. Those four must agree: an open
 * non-overlay view is under the show root, a closed one is parked under the closed root, and the
 * top of the stack is the current presenter. Others cover what can interrupt this, such as a scene
 * switch during a load, a failed load or a destroyed view. Many steps need a few frames, so checks
 * made without one show what happens at once.
 */
#include "framework/UIModule/ScreenFlow/Managers/ScreenManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Scene/Input.h"
#include "framework/UIModule/CommonScreen/NotificationPopupPresenter.h"
#include "framework/UIModule/ScreenFlow/Managers/BaseSceneInstaller.h"
#include "tests/framework/UIModule/Managers/ScreenManagerFixture.h"

namespace Grundwerk::Scripts::UIModule::ManagerTesting {
namespace {

using Engine::LogType;
using ScreenFlow::BaseScreen::Presenter::ScreenStatus;
using ScreenFlow::Signals::StartLoadingNewSceneSignal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts the open sequences a view plays.
struct OpenCounter {
    explicit OpenCounter(BaseView* view) {
        // The callback captures this, so the counter must stay where it was made. A null view
        // leaves the subscription empty and the count at 0.
        if (view) subscription = view->AddViewDidOpen([this] { ++opens; });
    }
    // Ends the subscription before the counter goes, since the view may live on and open again.
    ~OpenCounter() { subscription.Dispose(); }
    int opens = 0;
    Engine::Subscription subscription;
};

class ScreenManagerTest : public ManagerFixture {};

TEST_F(ScreenManagerTest, TwoOpensOfANewTypeInOneFrameMakeOnePresenterAndOneView) {
    auto first = manager->OpenScreen<HomePresenter>();
    // Asked for before any frame has run, so the first creation is still pending and the second
    // request has to join it instead of starting its own.
    auto second = manager->OpenScreen<HomePresenter>();
    auto home = Finish(first);
    ASSERT_TRUE(home);
    EXPECT_EQ(Finish(second), home);
    EXPECT_EQ(show->ChildCount(), 1) << "one view";
    EXPECT_EQ(Current(), home.get());
    EXPECT_THAT(Stack(), ElementsAre(home.get()));
    // Later requests get the same presenter without a new load.
    EXPECT_EQ(manager->GetScreen<HomePresenter>().Result(), home);
}

TEST_F(ScreenManagerTest, OpeningAnOpenedScreenOnlyBindsItsDataAgain) {
    auto home = Open<HomePresenter>();
    auto shop = Open<ShopPresenter>();
    ASSERT_TRUE(home && shop);
    Open<ShopPresenter>();
    // One bind from the first open and one from the second.
    EXPECT_EQ(shop->binds, 2);
    // The repeated open adds no second entry for the shop.
    EXPECT_THAT(Stack(), ElementsAre(home.get(), shop.get()));
    EXPECT_EQ(Current(), shop.get());
}

TEST_F(ScreenManagerTest, AScreenHidesTheOneBelowAndOpeningThatOneAgainBringsItToTheTop) {
    auto home = Open<HomePresenter>();
    auto shop = Open<ShopPresenter>();
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Hide);
    // The overlap is reported once, in addition to the screen being hidden.
    EXPECT_EQ(home->overlaps, 1);
    EXPECT_EQ(ParentOf(*home), show) << "a hidden screen's view stays under the show root";
    EXPECT_THAT(Stack(), ElementsAre(home.get(), shop.get()));

    Open<HomePresenter>();
    // Home moves from the bottom to the top, so [home, shop] becomes [shop, home] with no
    // duplicate entry.
    EXPECT_THAT(Stack(), ElementsAre(shop.get(), home.get()));
    EXPECT_EQ(shop->GetScreenStatus(), ScreenStatus::Hide);
    EXPECT_EQ(Current(), home.get());
    // Siblings draw in child order, so the view on top is the last child, at index ChildCount() -
    // 1.
    EXPECT_EQ(show->GetChild(show->ChildCount() - 1).GetGameObject().GetComponent<HomeView>(), home->ViewOf())
        << "the shown view draws above its siblings";
}

TEST_F(ScreenManagerTest, ClosingAScreenReopensTheHiddenOneBelowWithItsData) {
    auto home = Open<HomePresenter>();
    auto shop = Open<ShopPresenter>();
    // Subscribed after the first open has finished, so only the reopening is counted.
    OpenCounter homeOpens(home->ViewOf());
    const int bindsBefore = home->binds;
    Finish(manager->CloseCurrentScreen());
    Step();
    EXPECT_EQ(home->binds, bindsBefore + 1);
    EXPECT_EQ(homeOpens.opens, 1) << "its open sequence plays again";
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);
    EXPECT_EQ(Current(), home.get());
    EXPECT_THAT(Stack(), ElementsAre(home.get()));
    EXPECT_EQ(ParentOf(*shop), closed) << "the closed view is parked";

    // Opening the parked view again reuses it: no new view.
    const int views = show->ChildCount() + closed->ChildCount();
    Open<ShopPresenter>();
    EXPECT_EQ(ParentOf(*shop), show);
    // The view only moved from the closed root to the show root, so the sum over both is
    // unchanged; a newly made view would raise it by one.
    EXPECT_EQ(show->ChildCount() + closed->ChildCount(), views);
}

TEST_F(ScreenManagerTest, APopupLeavesTheScreenVisibleAndClosingItMakesTheScreenCurrentAtOnce) {
    struct Case {
        const char* name;
        // Returns the interface pointer, so that opens of different presenter types fit in one
        // table.
        std::function<std::shared_ptr<IScreenPresenter>()> open;
    };
    const Case cases[] = {
        {"a popup registered with its bases", [this] { return Open<RewardPopup>(); }},
        {"a popup registered without its bases", [this] { return Open<UndescribedPopup>(); }},
    };
    auto home = Open<HomePresenter>();
    OpenCounter homeOpens(home->ViewOf());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Home stays open through both passes and its counters keep growing, so each pass compares
        // with the value at its start.
        const int overlaps = home->overlaps;
        auto popup = c.open();
        ASSERT_TRUE(popup);
        EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);
        // The screen is told about the overlap even though it stays open and visible.
        EXPECT_EQ(home->overlaps, overlaps + 1);
        EXPECT_EQ(Current(), popup.get());
        EXPECT_EQ(ParentOf(*popup), show) << "a popup that is not an overlay goes under the show root";

        const int binds = home->binds;
        Finish(manager->CloseCurrentScreen());
        // Checked before any further step, so home must be current as soon as the close task is
        // complete.
        EXPECT_EQ(Current(), home.get());
        EXPECT_THAT(Stack(), ElementsAre(home.get()));
        EXPECT_EQ(home->binds, binds) << "no new bind";
        // Leaves time for a late open sequence to start, so that the zero below means none was
        // played.
        Step(2);
        EXPECT_EQ(homeOpens.opens, 0) << "no open sequence again";
        EXPECT_EQ(ParentOf(*popup), closed);
    }
}

TEST_F(ScreenManagerTest, OverlayPopupsGoUnderTheOverlayRoot) {
    Open<HomePresenter>();
    auto toast = Open<ToastOverlay>();
    ASSERT_TRUE(toast);
    EXPECT_EQ(ParentOf(*toast), overlay);
    EXPECT_TRUE(ScreenFlow::Managers::ScreenManager::IsOverlay(*toast));
    // Opens a popup without the overlay flag as the opposite case, which shows that not every
    // popup counts as an overlay.
    EXPECT_FALSE(ScreenFlow::Managers::ScreenManager::IsOverlay(*Open<RewardPopup>()));
}

TEST_F(ScreenManagerTest, APresenterThatClosesThePreviousClosesItInsteadOfHidingIt) {
    struct Case {
        const char* name;
        bool popup;
    };
    for (const Case& c : {Case{"screen", false}, Case{"popup", true}}) {
        SCOPED_TRACE(c.name);
        auto home = Open<HomePresenter>();
        std::shared_ptr<IScreenPresenter> next;
        if (c.popup)
            next = Open<TakeoverPopup>();
        else
            next = Open<TakeoverPresenter>();
        // The close of the previous screen may end after the open, so it gets two more frames
        // before its status and parent are checked.
        Step(2);
        EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Closed);
        EXPECT_EQ(ParentOf(*home), closed);
        EXPECT_THAT(Stack(), ElementsAre(next.get()));
        EXPECT_EQ(Current(), next.get());
        // Empties the stack, so the second pass starts from home alone again.
        manager->CloseAllScreen();
        Step(2);
    }
}

TEST_F(ScreenManagerTest, ClosingAPresenterBelowTheTopTakesItOutAndKeepsTheCurrentOne) {
    auto home = Open<HomePresenter>();
    auto popup = Open<RewardPopup>();
    // Closed through the presenter and not through the manager, which still has to take it out of
    // the stack and park its view.
    Finish(home->CloseViewAsync());
    EXPECT_THAT(Stack(), ElementsAre(popup.get()));
    EXPECT_EQ(Current(), popup.get());
    EXPECT_EQ(ParentOf(*home), closed);
}

TEST_F(ScreenManagerTest, CloseAllClosesEveryPresenterAndParksTheirViews) {
    auto home = Open<HomePresenter>();
    auto popup = Open<RewardPopup>();
    Finish(manager->CloseAllScreenAsync());
    EXPECT_THAT(Stack(), IsEmpty());
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(ParentOf(*home), closed);
    EXPECT_EQ(ParentOf(*popup), closed);
}

TEST_F(ScreenManagerTest, ASceneLoadForgetsThePresentersSoTheNextSceneMakesItsOwn) {
    auto home = Open<HomePresenter>();
    bus->Fire(StartLoadingNewSceneSignal{});
    // No frame runs after the signal, so the manager must drop its presenters while the signal is
    // being handled.
    EXPECT_EQ(Current(), nullptr);
    EXPECT_THAT(Stack(), IsEmpty());
    auto again = Open<HomePresenter>();
    ASSERT_TRUE(again);
    // The test still holds the old presenter, so its address cannot have been reused and the
    // comparison is reliable.
    EXPECT_NE(again, home);
    EXPECT_EQ(Current(), again.get());
}

TEST_F(ScreenManagerTest, ACreationThatEndsAfterASceneSwitchIsDropped) {
    // Not awaited: the creation must still be pending when the scene switch is signalled.
    auto late = manager->OpenScreen<HomePresenter>();
    bus->Fire(StartLoadingNewSceneSignal{});
    // The old scene's roots go with it.
    Engine::Object::DestroyImmediate(&show->GetGameObject().GetTransform().Parent()->GetGameObject());
    // Gives the manager a living set of roots again, so the late creation has a place it could
    // wrongly use; the child count below checks this new show root.
    MakeCanvas();
    // The request completes with no presenter, and both a warning and an error are logged.
    EXPECT_EQ(Finish(late), nullptr);
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "The HomePresenter screen was made for a scene that has gone"));
    EXPECT_TRUE(log.Contains(LogType::Error, "The HomePresenter screen does not exist"));
    EXPECT_EQ(show->ChildCount(), 0) << "no view of the old scene's request";
    EXPECT_THAT(Stack(), IsEmpty());
    // The new scene makes its own.
    auto home = Open<HomePresenter>();
    ASSERT_TRUE(home);
    EXPECT_EQ(ParentOf(*home), show);
}

TEST_F(ScreenManagerTest, AFailedCreationIsForgottenSoALaterRequestTriesAgain) {
    auto failed = manager->OpenScreen<BrokenPresenter>();
    // Runs the loop directly instead of through Finish, because the fault itself is checked and
    // Finish would turn it into a null result.
    Loop().RunUntil([&] { return failed.IsCompleted(); }, 20, Testing::kFrame);
    EXPECT_TRUE(failed.IsFaulted());
    // Only the prefab file was absent; the index already lists the key, so the catalogue needs no
    // reload before the second try.
    files->Write("Prefabs/UIBroken.json", ViewPrefab<HomeView>("UIBroken"));
    auto retried = Open<BrokenPresenter>();
    ASSERT_TRUE(retried);
    EXPECT_EQ(Current(), retried.get());
}

TEST_F(ScreenManagerTest, ManualInitBindsAViewAlreadyInTheSceneOrLogsThatItIsMissing) {
    // Loads the prefab synchronously and puts a copy under the show root, standing in for a view
    // that was placed in the scene by hand.
    auto& placed = Engine::Object::Instantiate(
        *catalog->LoadAssetAsync<Engine::GameObject>("UIHome").WaitForCompletion(), show);
    // Gives the object the presenter's asset key as its name, the same kind of name that the error
    // for the missing shop view reports.
    placed.SetName("UIHome");
    auto home = container->Instantiate<HomePresenter>();
    bus->Fire(ScreenFlow::Signals::ManualInitScreenSignal{home, true});
    EXPECT_EQ(home->ViewOf(), placed.GetComponent<HomeView>());
    // The signal was fired with true, and the data is bound once without any open.
    EXPECT_EQ(home->binds, 1);
    EXPECT_EQ(manager->GetScreen<HomePresenter>().Result(), home) << "registered under its type";

    auto shop = container->Instantiate<ShopPresenter>();
    bus->Fire(ScreenFlow::Signals::ManualInitScreenSignal{shop, false});
    EXPECT_TRUE(
        log.Contains(LogType::Error, "The UIShop object may be not instantiated in the RootUICanvas!!!"));
    // The manager only reports the missing object; it does not load the prefab in its place.
    EXPECT_EQ(shop->ViewOf(), nullptr);
}

TEST_F(ScreenManagerTest, ADestroyedViewTakesItsPresenterOutOfTheStackAndTheMap) {
    auto home = Open<HomePresenter>();
    auto shop = Open<ShopPresenter>();
    Engine::Object::DestroyImmediate(&shop->ViewOf()->GetGameObject());
    // Checked without a frame in between: the destruction alone takes the presenter out, with no
    // call to close it.
    EXPECT_THAT(Stack(), ElementsAre(home.get()));
    // The old presenter is still held here, so the inequality below cannot come from a reused
    // address.
    auto again = Open<ShopPresenter>();
    EXPECT_NE(again, shop) << "a new presenter with a new view";
}

class BackKeyTest : public ManagerFixture {
protected:
    void PressBack() {
        // The key press is only queued, and the frame that follows delivers it.
        Engine::Input::Queue().KeyPress(Engine::KeyCode::Escape);
        Step();
    }
    std::shared_ptr<CommonScreen::NotificationPopupPresenter> Notice() {
        // Does not wait for the task, so call it only once the popup has been created.
        return manager->GetScreen<CommonScreen::NotificationPopupPresenter>().Result();
    }
    void ExpectQuitConfirmation(bool withScreen);
};

TEST_F(BackKeyTest, IsOffUntilTurnedOn) {
    Open<HomePresenter>();
    Open<ShopPresenter>();
    PressBack();
    Step(3);
    // Three extra frames have passed, so a close that was merely delayed would show up here.
    EXPECT_EQ(Stack().size(), 2u);
    EXPECT_FALSE(log.Contains(LogType::Log, "Close last screen"));
}

TEST_F(BackKeyTest, ClosesTheTopWhenTwoOrMoreAreOpen) {
    manager->EnableBackToClose(true);
    auto home = Open<HomePresenter>();
    Open<ShopPresenter>();
    PressBack();
    Step(2);
    EXPECT_TRUE(log.Contains(LogType::Log, "Close last screen"));
    // The shop was on top and is closed, which leaves home as the current screen.
    EXPECT_EQ(Current(), home.get());
}

// With one presenter or none the back key opens the quit confirmation; its OK quits.
void BackKeyTest::ExpectQuitConfirmation(bool withScreen) {
    manager->EnableBackToClose(true);
    // With the flag the stack holds one presenter, otherwise none; both must lead to the
    // confirmation.
    if (withScreen) Open<HomePresenter>();
    PressBack();
    // The first confirmation has to load its asset and make its view, so it gets more frames than
    // a plain close.
    Step(4);
    EXPECT_TRUE(log.Contains(LogType::Log, "Show popup confirm quit app"));
    auto notice = Notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(Current(), notice.get());
    EXPECT_EQ(ParentOf(*notice), overlay);
    // The component is looked up as a BaseView and then cast, so a view of another type fails the
    // check below instead of being misread.
    auto* view = dynamic_cast<CommonScreen::NotificationPopupUIView*>(
        notice->CurrentTransform()->GetGameObject().GetComponent<BaseView>());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TxtTitle()->GetText(), "Are you sure?");
    EXPECT_EQ(view->TxtContent()->GetText(), "Do you really want to quit?");
    EXPECT_TRUE(view->NoticeObj()->ActiveSelf()) << "the option buttons";
    if (withScreen) {
        // The confirmation is a second presenter: the next back press closes it.
        log.Clear();
        PressBack();
        Step(2);
        EXPECT_TRUE(log.Contains(LogType::Log, "Close last screen"));
        EXPECT_EQ(notice->GetScreenStatus(), ScreenStatus::Closed);
        // Only home is left after that close, so this press asks again, and the same presenter
        // object is reopened.
        PressBack();
        Step(4);
        EXPECT_EQ(notice->GetScreenStatus(), ScreenStatus::Opened);
    }
    // Showing the confirmation must not quit by itself; only its action does. The action is called
    // directly here, without a click on the button.
    EXPECT_FALSE(Loop().IsQuitting());
    notice->OkNoticeAction();
    EXPECT_TRUE(Loop().IsQuitting());
}

TEST_F(BackKeyTest, AsksToQuitWhenNoScreenIsOpen) {
    ExpectQuitConfirmation(false);
}
TEST_F(BackKeyTest, AsksToQuitOverTheLastScreen) {
    ExpectQuitConfirmation(true);
}

TEST_F(ScreenManagerTest, ASceneInstallerHandsItsCanvasRootsToTheManager) {
    auto& sceneCanvas = Engine::GameObject::Create("SceneCanvas");
    auto& canvas = sceneCanvas.AddComponent<ScreenFlow::Managers::RootUICanvas>();
    // With none of its three roots set, the canvas falls back to its own transform.
    EXPECT_EQ(canvas.RootUIShowTransform().Get(), &sceneCanvas.GetTransform())
        << "unset roots are the canvas";

    auto& installerObject = Engine::GameObject::Create("Installer");
    auto& installer = installerObject.AddComponent<ScreenFlow::Managers::BaseSceneInstaller>();
    // Injected by hand before it is installed, as the installer was added to a scene object and
    // not made by the container.
    container->Inject(installer);
    auto scene = container->CreateSubContainer();
    // Without a canvas the manager keeps its roots.
    scene->Install(installer);
    EXPECT_EQ(manager->CurrentRootScreen().Get(), show);

    // Set before the second install, which uses a new sub-container. Installing is the moment when
    // the canvas reaches the manager.
    installer.rootUICanvas = &canvas;
    auto next = container->CreateSubContainer();
    next->Install(installer);
    EXPECT_EQ(manager->GetRootUICanvas().Get(), &canvas);
    // This root and the two below are the same transform, since the canvas has no separate roots.
    EXPECT_EQ(manager->CurrentRootScreen().Get(), &sceneCanvas.GetTransform());
    EXPECT_EQ(manager->CurrentHiddenRoot().Get(), &sceneCanvas.GetTransform());
    EXPECT_EQ(manager->CurrentOverlayRoot().Get(), &sceneCanvas.GetTransform());
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::ManagerTesting
