/*
 * Drives the notification popup with its shipped view prefab, from opening it with a model to
 * clicking its buttons and closing it. The fixture instantiates the view, hands it to a presenter
 * from the container, and builds models whose actions append their names to a shared list. Tests
 * open through a helper that runs the frame step the open needs, then compare that list, the
 * played sounds, the fired signals and the screen status. Since opens and closes add to the same
 * records, tests clear them just before the click they want to measure. Listener counts and
 * repeated opens check that a button runs its action once.
 */
#include "framework/UIModule/CommonScreen/NotificationPopupPresenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets/AssetCatalog.h"
#include "engine/Composition/SceneInjection.h"
#include "engine/Kernel/TypeRegistry.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "framework/Utilities/Extension/TypeExtension.h"
#include "tests/framework/UIModule/ScreenFlowFixture.h"

namespace Grundwerk::Scripts::UIModule::CommonScreen {
namespace {

using ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute;
using ScreenFlow::BaseScreen::Presenter::ScreenStatus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// The shipped view asset, bound to a presenter made by the container.
class NotificationPopupTest : public Testing::ScreenFlowFixture {
protected:
    // The order matters: the view must exist before SetView, and each test may open the popup
    // straight away because the presenter already has its view.
    NotificationPopupTest() {
        Engine::GameObject& go = Engine::InstantiatePrefab(
            *container, NotificationPopupPresenter::kViewAssetKey, nullptr, catalog);
        view = go.GetComponent<NotificationPopupUIView>();
        popup = container->Instantiate<NotificationPopupPresenter>();
        popup->SetView(view);
    }
    // Runs before the members and the base fixture are destroyed, so the catalogue is reset while
    // the container is still there.
    ~NotificationPopupTest() override { catalog.Reset(); }

    // A model whose actions write their names into `actions`.
    std::shared_ptr<NotificationPopupModel> Model(std::string title, NotificationType type,
                                                  std::string tag = {}) {
        auto model = std::make_shared<NotificationPopupModel>();
        model->Title = std::move(title);
        // Reads the title back from the model because the parameter has been moved from by now.
        model->Content = "Body of " + model->Title;
        model->Type = type;
        // Each action copies the tag but captures the fixture by pointer, so a model must not run
        // its actions after the test has ended. The tag tells two models apart, as in "first ok"
        // and "second ok".
        model->OkAction = [this, tag] { actions.push_back(tag + "ok"); };
        model->OkNoticeAction = [this, tag] { actions.push_back(tag + "ok-notice"); };
        model->CancelAction = [this, tag] { actions.push_back(tag + "cancel"); };
        model->CloseAction = [this, tag] { actions.push_back(tag + "close"); };
        return model;
    }
    void Open(std::shared_ptr<NotificationPopupModel> model) {
        // The model is handed over to the presenter, and the task is checked after one step. A
        // failed ASSERT leaves only this helper, so the calling test would carry on.
        Engine::Task<> open = popup->OpenView(std::move(model));
        Step();
        ASSERT_TRUE(open.IsCompletedSuccessfully());
    }
    // Looks at the group's own active flag, not at whether its parents are active.
    bool Shown(const Engine::Handle<Engine::GameObject>& group) const { return group->ActiveSelf(); }

    Engine::AssetCatalog catalog;
    // Owned by the scene object, not by the fixture, so it must not be used once a test has
    // destroyed that object.
    NotificationPopupUIView* view = nullptr;
    std::shared_ptr<NotificationPopupPresenter> popup;
    Lines actions;
};

TEST_F(NotificationPopupTest, TheViewAssetAndTheAttributeMakeAnOverlayPopup) {
    ASSERT_NE(view, nullptr);
    for (const auto* handle : {&view->BtnOk(), &view->BtnOkNotice(), &view->BtnCancel()})
        EXPECT_TRUE(handle->IsAlive());
    EXPECT_TRUE(view->TxtTitle().IsAlive());
    EXPECT_TRUE(view->TxtContent().IsAlive());
    EXPECT_TRUE(view->ScreenTransition().IsAlive());
    // Each OK button sits inside the group that its mode shows, so switching the group is enough
    // to show or hide the button.
    EXPECT_TRUE(view->BtnOk()->GetTransform().IsChildOf(view->CloseObj()->GetTransform()));
    EXPECT_TRUE(view->BtnOkNotice()->GetTransform().IsChildOf(view->NoticeObj()->GetTransform()));

    // The attribute is looked up through the interface, so it has to be found by the presenter's
    // real type and not by the static type of the reference.
    const auto* info = Utilities::Extension::TypeExtension::GetCustomAttribute<PopupInfoAttribute>(
        static_cast<ScreenFlow::BaseScreen::Presenter::IScreenPresenter&>(*popup));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ScreenAssetPath(), "UIPopupNotice");
    EXPECT_TRUE(info->IsEnableBlur());
    EXPECT_FALSE(info->IsCloseWhenTapOutside());
    EXPECT_TRUE(info->IsOverlay());
    EXPECT_TRUE(Utilities::Extension::TypeExtension::IsSubclassOfRawGeneric(
        Engine::TypeOf<NotificationPopupPresenter>(),
        Engine::TypeOf<ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<NotificationPopupUIView>>()));
}

TEST_F(NotificationPopupTest, EachModeShowsItsButtonGroupAndTheTexts) {
    struct Case {
        NotificationType type;
        // True when the notice group is expected; the close group must then be hidden, as exactly
        // one of the two is shown.
        bool notice;
    };
    for (const Case& c : {Case{NotificationType::Option, true}, Case{NotificationType::Close, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Open(Model("Are you sure?", c.type));
        EXPECT_EQ(view->TxtTitle()->GetText(), "Are you sure?");
        EXPECT_EQ(view->TxtContent()->GetText(), "Body of Are you sure?");
        EXPECT_EQ(Shown(view->NoticeObj()), c.notice);
        EXPECT_EQ(Shown(view->CloseObj()), !c.notice);
        EXPECT_EQ(AlphaOf(*view), 1.0f);
        // Closes before the next mode, so that each pass starts from a closed popup and not from
        // one that is bound again while open.
        popup->CloseView();
        Step();
    }
}

TEST_F(NotificationPopupTest, OkButtonsCloseThePopupFirstThenRunTheirAction) {
    struct Case {
        const char* name;
        NotificationType type;
        // A plain function pointer is enough because the lambdas below capture nothing. It fetches
        // the button from the view at click time.
        Engine::Handle<Engine::UI::Button> (*button)(const NotificationPopupUIView&);
        // The actions in the order they must run. Closing the popup runs "close" and "cancel", and
        // an OK button adds its own action after them, so the cancel button gives just those two.
        Lines actions;
    };
    const Case cases[] = {
        {"ok",
         NotificationType::Close,
         [](const NotificationPopupUIView& v) { return v.BtnOk(); },
         {"close", "cancel", "ok"}},
        {"ok-notice",
         NotificationType::Option,
         [](const NotificationPopupUIView& v) { return v.BtnOkNotice(); },
         {"close", "cancel", "ok-notice"}},
        {"cancel",
         NotificationType::Option,
         [](const NotificationPopupUIView& v) { return v.BtnCancel(); },
         {"close", "cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Model("Title", c.type));
        actions.clear();
        audio->played.clear();
        signals.Clear();
        ASSERT_TRUE(c.button(*view)->Click());
        EXPECT_EQ(actions, c.actions);
        // The expected number of click sounds follows from the list: "ok" has three actions and
        // gives 2 sounds, while "cancel" has two actions and gives 1.
        const size_t clicks = c.actions.size() == 3 ? 2 : 1;
        EXPECT_EQ(audio->played, Lines(clicks, "button_click"));
        EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
        EXPECT_THAT(signals.Names(), ElementsAre("PopupHidden", "Close"));
        // The checks from the status to this alpha run with no step after the click, so the whole
        // close happens inside it.
        EXPECT_EQ(AlphaOf(*view), 0.0f);
        for (const auto* button : {&view->BtnOk(), &view->BtnOkNotice(), &view->BtnCancel()})
            EXPECT_EQ((*button)->onClick.ListenerCount(), 0u) << "the close removed the listeners";
    }
}

TEST_F(NotificationPopupTest, ReopeningTheSamePopupRunsEachActionOnce) {
    // Listeners left over from any of these three rounds would make the final click run its
    // actions more than once.
    for (int i = 0; i < 3; ++i) {
        Open(Model("Title", NotificationType::Option));
        popup->CloseView();
        Step();
    }
    Open(Model("Title", NotificationType::Option));
    // Drops what the three earlier closes recorded, so only the click below counts.
    actions.clear();
    view->BtnOkNotice()->Click();
    EXPECT_THAT(actions, ElementsAre("close", "cancel", "ok-notice"));
}

// Opening the popup while it is open binds it again: the listeners of the first bind go first.
TEST_F(NotificationPopupTest, OpeningThePopupWhileItIsOpenKeepsOneListenerPerButton) {
    Open(Model("First", NotificationType::Close, "first "));
    Open(Model("Second", NotificationType::Close, "second "));
    // Checked before the click, because the click closes the popup and that removes the listeners.
    EXPECT_EQ(view->BtnOk()->onClick.ListenerCount(), 1u);
    EXPECT_EQ(view->TxtTitle()->GetText(), "Second");
    actions.clear();
    view->BtnOk()->Click();
    // The tags show that the second model replaced the first completely: neither its close nor its
    // cancel action runs any more.
    EXPECT_THAT(actions, ElementsAre("second close", "second cancel", "second ok"));
}

TEST_F(NotificationPopupTest, ASecondOpenWithANewModelShowsAndRunsTheNewOne) {
    Open(Model("First", NotificationType::Option, "first "));
    popup->CloseView();
    Step();
    // The new model also has the other type, so the visible group must change from the notice
    // buttons to the close button.
    Open(Model("Second", NotificationType::Close, "second "));
    EXPECT_EQ(view->TxtTitle()->GetText(), "Second");
    EXPECT_EQ(view->TxtContent()->GetText(), "Body of Second");
    EXPECT_FALSE(Shown(view->NoticeObj()));
    EXPECT_TRUE(Shown(view->CloseObj()));
    actions.clear();
    view->BtnOk()->Click();
    EXPECT_THAT(actions, ElementsAre("second close", "second cancel", "second ok"));
}

// The listeners live on the view's buttons: hiding or closing after the view is gone drops them
// without touching the destroyed buttons.
TEST_F(NotificationPopupTest, HidingOrClosingAfterTheViewIsGoneTouchesNothingOfIt) {
    Open(Model("Title", NotificationType::Close));
    // Destroys the object at once and without closing the popup, so the presenter still counts as
    // open and its listeners were never removed. The view pointer must not be read from here on.
    Engine::GameObject::DestroyImmediate(&view->GetGameObject());
    signals.Clear();
    actions.clear();
    popup->HideView();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Hide);
    // The helper also asserts that the open succeeds, so a presenter whose view is gone can still
    // go through a full open.
    Open(Model("Again", NotificationType::Option));
    popup->CloseView();
    Step();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    // The first signal comes from hiding, the next two from opening again, and the last two from
    // closing.
    EXPECT_THAT(signals.Names(), ElementsAre("PopupHidden", "Show", "PopupShowed", "PopupHidden", "Close"));
    // One pair of actions for a hide and a close together: they are not run once for each.
    EXPECT_THAT(actions, ElementsAre("close", "cancel"));
}

// The back key's quit confirmation sets only the OK-notice action.
TEST_F(NotificationPopupTest, AModelWithOneActionSkipsTheOthers) {
    int quits = 0;
    // Makes a new model for every open. The OK, cancel and close actions stay unset, so the
    // presenter has to skip them when a button closes the popup.
    auto quit = [&] {
        auto model = std::make_shared<NotificationPopupModel>();
        model->Type = NotificationType::Option;
        model->Title = "Are you sure?";
        model->Content = "Do you really want to quit?";
        model->OkNoticeAction = [&quits] { ++quits; };
        return model;
    };
    Open(quit());
    view->BtnCancel()->Click();
    // Cancelling closes the popup but must not run the OK-notice action, although it is the only
    // one set.
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    Open(quit());
    view->BtnOkNotice()->Click();
    EXPECT_EQ(quits, 1);
    EXPECT_THAT(actions, IsEmpty());
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::CommonScreen
