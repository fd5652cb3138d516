/*
 * Drives the screen and popup presenters through opening, hiding, closing and destruction, and
 * checks status, signal order, view alpha, input and hook counts. A test makes a view with the
 * fixture, lets Make() pair it with a presenter from the container, starts an operation, and then
 * either looks at the state at once or runs the frame loop until the returned task completes. What
 * the signal and log recorders hold grows until a test clears it, so later expectations repeat the
 * earlier entries. Small subclasses of the presenter bases count hooks or note bound models, which
 * makes calls visible that leave no other trace.
 */
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/BasePopupPresenter.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/Tasks.h"
#include "framework/UIModule/ScreenFlow/SceneDirector.h"
#include "tests/framework/UIModule/ScreenFlowFixture.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {
namespace {

using Engine::FramePhase;
using Engine::GameObject;
using Engine::LogType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using View::BaseView;
using Lines = std::vector<std::string>;

// Two empty types that differ only by name: ScreenView gives the screen id its last part, and
// OtherView is the wrong type that SetView() has to reject.
class ScreenView : public BaseView {};
class OtherView : public BaseView {};

// Counts the hooks the bases run.
template <class Base>
class Counting : public Base {
public:
    using Base::Base;
    // Goes up once per bind, so opening an already opened presenter shows as 2.
    int binds = 0;
    int disposes = 0;
    int readies = 0;

    using Base::BindData;
    // The returned task is already complete, so binding adds no frame and the checks made right
    // after OpenViewAsync() measure the presenter alone.
    Engine::Task<> BindData() override {
        ++binds;
        return Engine::CompletedTask();
    }
    // Replaces the base's hook without calling it; the count is the only effect.
    void Dispose() override { ++disposes; }

protected:
    // The base runs first, so the count rises only once its own handling has returned.
    void OnViewReady() override {
        Base::OnViewReady();
        ++readies;
    }
};

// The inherited constructors serve both the container and a plain declaration such as loose(bus).
class TestScreen final : public Counting<BaseScreenPresenter<ScreenView>> {
public:
    using Counting::Counting;
};
class TestPopup final : public Counting<BasePopupPresenter<ScreenView>> {
public:
    using Counting::Counting;
};

struct Greeting {
    std::string text;
};

// Notes the text of every model it binds.
template <class Base>
class Greeter : public Base {
public:
    using Base::Base;
    // Holds copies of the texts in bind order, repeats included, so it stays readable after a
    // model is gone.
    Lines bound;

    using Base::BindData;
    // An overload declared here hides the base's other BindData() forms, which is why the using
    // declaration above is needed.
    Engine::Task<> BindData(const Greeting& model) override {
        bound.push_back(model.text);
        return Engine::CompletedTask();
    }
};
// The class name is part of the expected output: the missing-model warning has to contain
// "GreetingScreen don't have Model!!!".
class GreetingScreen final : public Greeter<BaseScreenPresenter<ScreenView, Greeting>> {
public:
    using Greeter::Greeter;
};
class GreetingPopup final : public Greeter<BasePopupPresenter<ScreenView, Greeting>> {
public:
    using Greeter::Greeter;
};

class PresenterTest : public Testing::ScreenFlowFixture {
protected:
    // Goes through the container to get a presenter owned by a shared pointer, since SetView()
    // refuses one that is not shared, as the last test shows. The view stays with its game object,
    // so a test can destroy it under the presenter.
    template <class P>
    std::shared_ptr<P> Make(ScreenView& view) {
        auto presenter = container->Instantiate<P>();
        presenter->SetView(&view);
        return presenter;
    }
    // Returns false when maxFrames pass first. Completion alone does not mean success, so tests
    // that care also check IsCompletedSuccessfully().
    bool Finish(const Engine::Task<>& task, int maxFrames = 40) {
        return Loop().RunUntil([&] { return task.IsCompleted(); }, maxFrames, Testing::kFrame);
    }
    bool InputOn() const { return eventSystem->Enabled(); }
};

// Without durations MakeView() gives sequences that last several frames. Both calls therefore
// return in the middle of the transition, and everything checked before Finish() is the state at
// that point.
TEST_F(PresenterTest, AScreenIsShownBeforeItsOpenSequenceAndReportedClosedAfterItsCloseSequence) {
    auto& view = MakeView<ScreenView>("Home");
    auto screen = Make<TestScreen>(view);
    EXPECT_EQ(screen->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(AlphaOf(view), 0.0f);

    Engine::Task<> open = screen->OpenViewAsync();
    EXPECT_EQ(screen->binds, 1);
    EXPECT_EQ(screen->GetScreenStatus(), ScreenStatus::Opened);
    ASSERT_THAT(signals.Names(), ElementsAre("Show")) << "before the open sequence";
    EXPECT_EQ(signals.entries[0].presenter, screen.get());
    EXPECT_EQ(AlphaOf(view), 1.0f) << "visible while the sequence plays";
    EXPECT_FALSE(InputOn()) << "input locked during the transition";
    EXPECT_FALSE(open.IsCompleted());
    ASSERT_TRUE(Finish(open));
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(log.Contains(LogType::Log, "open screen view Home"));

    Engine::Task<> close = screen->CloseViewAsync();
    EXPECT_EQ(screen->GetScreenStatus(), ScreenStatus::Closed) << "set before the close sequence";
    EXPECT_THAT(signals.Names(), ElementsAre("Show")) << "the close is reported after its sequence";
    // The view is still visible here, so its data must not be disposed until the close sequence
    // has ended.
    EXPECT_EQ(screen->disposes, 0);
    EXPECT_EQ(AlphaOf(view), 1.0f);
    ASSERT_TRUE(Finish(close));
    EXPECT_THAT(signals.Names(), ElementsAre("Show", "Close"));
    EXPECT_EQ(screen->disposes, 1);
    EXPECT_EQ(AlphaOf(view), 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Log, "Close screen view Home"));

    // Closing a closed presenter does nothing.
    EXPECT_TRUE(screen->CloseViewAsync().IsCompleted());
    EXPECT_THAT(signals.Names(), ElementsAre("Show", "Close"));
    EXPECT_EQ(screen->disposes, 1);
}

TEST_F(PresenterTest, OpeningAnOpenedPresenterOnlyBindsItsDataAgain) {
    auto& view = MakeView<ScreenView>("Home", 0, 0);
    auto screen = Make<TestScreen>(view);
    ASSERT_TRUE(Finish(screen->OpenViewAsync()));
    // Drops the line of the first open, so the search at the end can only find one written by the
    // second.
    log.Clear();
    Engine::Task<> again = screen->OpenViewAsync();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(screen->binds, 2);
    EXPECT_THAT(signals.Names(), ElementsAre("Show"));
    // Gives a wrongly started second sequence time to write its log line.
    Step(2);
    EXPECT_FALSE(log.Contains(LogType::Log, "open screen view")) << "no second open sequence";
}

TEST_F(PresenterTest, APopupShowsItsViewAtTheEndOfTheFrameAfterItsSignals) {
    auto& view = MakeView<ScreenView>("Reward", 0, 0);
    auto popup = Make<TestPopup>(view);
    // A value the view's alpha does not take here: if the probe never ran, the comparison with 0
    // would fail instead of passing by accident.
    float alphaAtLateUpdate = -1.0f;
    auto probe = Loop().Add(FramePhase::LateUpdate, [&] { alphaAtLateUpdate = AlphaOf(view); });

    Engine::Task<> open = popup->OpenViewAsync();
    EXPECT_THAT(signals.Names(), ElementsAre("Show", "PopupShowed"));
    EXPECT_EQ(AlphaOf(view), 0.0f);
    // One whole frame: the probe reads the alpha in late update, and the popup shows itself after
    // that, so the two readings are 0 and 1.
    Step();
    EXPECT_EQ(alphaAtLateUpdate, 0.0f) << "still hidden after the frame's late update";
    EXPECT_EQ(AlphaOf(view), 1.0f) << "shown at the frame's last point";
    EXPECT_TRUE(open.IsCompleted());
    // The callback refers to locals of this test and is not needed for the close.
    probe.Dispose();

    ASSERT_TRUE(Finish(popup->CloseViewAsync()));
    // A popup wraps its own pair inside the general one: PopupShowed follows Show, and PopupHidden
    // comes before Close.
    EXPECT_THAT(signals.Names(), ElementsAre("Show", "PopupShowed", "PopupHidden", "Close"));
    EXPECT_EQ(popup->disposes, 1);
}

// A popup closed in the frame it opened in must not show itself at the end of that frame.
TEST_F(PresenterTest, APopupClosedBeforeTheEndOfItsFirstFrameStaysHidden) {
    auto& view = MakeView<ScreenView>("Reward", 0, 0);
    auto popup = Make<TestPopup>(view);
    // Left pending on purpose; its remaining step is due at the end of this frame.
    Engine::Task<> open = popup->OpenViewAsync();
    // With durations of 0 the close completes inside the call, before that step is reached.
    ASSERT_TRUE(popup->CloseViewAsync().IsCompleted());
    // Passes the point where the popup would have been shown, and one more frame.
    Step(2);
    // The overtaken open must still complete, or its caller would wait forever.
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(AlphaOf(view), 0.0f);
    EXPECT_FALSE(TakesInput(view));
    EXPECT_FALSE(log.Contains(LogType::Log, "open screen view"));
}

TEST_F(PresenterTest, HidingTwiceHidesAndDisposesOnce) {
    struct Case {
        const char* name;
        bool popup;
        // Names expected after two HideView() calls together: none for a screen, and a single
        // PopupHidden for a popup.
        Lines signalsOfHiding;
    };
    const Case cases[] = {{"screen", false, {}}, {"popup", true, {"PopupHidden"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& view = MakeView<ScreenView>(c.name, 0, 0);
        // The shared interface lets one set of calls serve both kinds. The counter is not reached
        // through it, so its address is taken while the concrete type is known; the presenter
        // keeps that counter alive.
        std::shared_ptr<IScreenPresenter> presenter;
        int* disposes = nullptr;
        if (c.popup) {
            auto p = Make<TestPopup>(view);
            disposes = &p->disposes;
            presenter = p;
        } else {
            auto p = Make<TestScreen>(view);
            disposes = &p->disposes;
            presenter = p;
        }
        ASSERT_TRUE(Finish(presenter->OpenViewAsync()));
        EXPECT_EQ(AlphaOf(view), 1.0f);
        // Leaves only what hiding sends to be compared below.
        signals.Clear();
        presenter->HideView();
        presenter->HideView();
        EXPECT_EQ(presenter->GetScreenStatus(), ScreenStatus::Hide);
        EXPECT_EQ(*disposes, 1);
        EXPECT_EQ(signals.Names(), c.signalsOfHiding);
        EXPECT_EQ(AlphaOf(view), 0.0f);
        EXPECT_TRUE(view.GetGameObject().ActiveSelf()) << "hiding keeps the object active";
        // A hidden presenter opens again, binding its data.
        ASSERT_TRUE(Finish(presenter->OpenViewAsync()));
        // Hide is not a final state, unlike Destroyed.
        EXPECT_EQ(presenter->GetScreenStatus(), ScreenStatus::Opened);
    }
}

TEST_F(PresenterTest, AViewThatIsReadyLaterGetsOnViewReadyOnTheFirstFrameItIsReady) {
    // The last argument makes the object start inactive, which keeps the view from being ready.
    auto& view = MakeView<ScreenView>("Late", 0, 0, nullptr, false);
    auto screen = Make<TestScreen>(view);
    EXPECT_EQ(screen->ScreenId(), SceneDirector::CurrentSceneName() + "/ScreenView")
        << "set with the view, before it is ready";
    Step(2);
    EXPECT_EQ(screen->readies, 0);
    view.GetGameObject().SetActive(true);
    EXPECT_TRUE(view.IsReadyToUse());
    // Activation makes the view ready but does not call the presenter; the hook waits for the next
    // frame.
    EXPECT_EQ(screen->readies, 0);
    Step();
    EXPECT_EQ(screen->readies, 1);
    // Further frames show that the presenter stops reacting once it has seen the view ready.
    Step(3);
    EXPECT_EQ(screen->readies, 1) << "once per view";

    // From then on the view's destruction is reported.
    GameObject::DestroyImmediate(&view.GetGameObject());
    ASSERT_THAT(signals.Names(), ElementsAre("SelfDestroyed"));
    EXPECT_EQ(signals.entries[0].presenter, screen.get());
}

// Every view access checks that the view still exists.
TEST_F(PresenterTest, APresenterWhoseViewWasDestroyedTouchesNothingOfIt) {
    auto& view = MakeView<ScreenView>("Gone", 0, 0);
    auto popup = Make<TestPopup>(view);
    ASSERT_EQ(popup->readies, 1) << "ready at once";
    ASSERT_TRUE(Finish(popup->OpenViewAsync()));
    // Destroys the view behind the presenter's back, which leaves its status at Opened.
    GameObject::DestroyImmediate(&view.GetGameObject());
    // Drops the signals of the open and of the destruction, so the long list further down starts
    // with HideView().
    signals.Clear();

    popup->HideView();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Hide);
    EXPECT_THAT(signals.Names(), ElementsAre("PopupHidden"));
    // With the view gone the getters answer with null or -1, and the two setters below must simply
    // return; reaching the next line is their test.
    EXPECT_EQ(popup->CurrentTransform(), nullptr);
    EXPECT_EQ(popup->GetViewParent(), nullptr);
    EXPECT_EQ(popup->ViewSiblingIndex(), -1);
    popup->SetViewSiblingIndex(0);
    popup->SetViewParent(&GameObject::Create("Root").GetTransform());

    ASSERT_TRUE(Finish(popup->OpenViewAsync()));
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Opened);
    ASSERT_TRUE(Finish(popup->CloseViewAsync()));
    // The signals do not depend on the view: hiding sends PopupHidden, reopening sends Show and
    // PopupShowed, closing sends PopupHidden and Close.
    EXPECT_THAT(signals.Names(), ElementsAre("PopupHidden", "Show", "PopupShowed", "PopupHidden", "Close"));

    // Only the difference matters here, so the count is taken just before DestroyView().
    const int disposes = popup->disposes;
    popup->DestroyView();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Destroyed);
    EXPECT_EQ(popup->disposes, disposes) << "no Dispose without a view";
}

TEST_F(PresenterTest, DestroyingAViewDisposesTheScreenAndReportsIt) {
    auto& view = MakeView<ScreenView>("Doomed", 0, 0);
    // The handle can be asked whether the view is alive after the reference has become unusable.
    Engine::Handle<ScreenView> handle(&view);
    auto screen = Make<TestScreen>(view);
    // Status and Dispose() change inside this call, while the object and its SelfDestroyed signal
    // follow at the end of the frame.
    screen->DestroyView();
    EXPECT_EQ(screen->GetScreenStatus(), ScreenStatus::Destroyed);
    EXPECT_EQ(screen->disposes, 1);
    EXPECT_TRUE(handle.IsAlive()) << "destroyed at the end of the frame";
    Step();
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_THAT(signals.Names(), ElementsAre("SelfDestroyed"));
    // Neither call may have an effect now: HideView() would otherwise turn the status back to
    // Hide, and the dispose count would reach 2.
    screen->DestroyView();
    screen->HideView();
    EXPECT_EQ(screen->GetScreenStatus(), ScreenStatus::Destroyed) << "a destroyed screen stays destroyed";
    EXPECT_EQ(screen->disposes, 1);
}

TEST_F(PresenterTest, ModelFormsBindTheModelLastGiven) {
    struct Case {
        const char* name;
        bool popup;
    };
    for (const Case& c : {Case{"screen", false}, Case{"popup", true}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto& view = MakeView<ScreenView>(c.name, 0, 0);
        std::shared_ptr<IScreenPresenterWithModel<Greeting>> presenter;
        // Points into the presenter, which the shared pointer above keeps alive for the round.
        const Lines* bound = nullptr;
        std::string typeName;
        if (c.popup) {
            auto p = Make<GreetingPopup>(view);
            bound = &p->bound;
            presenter = p;
            typeName = "GreetingPopup";
        } else {
            auto p = Make<GreetingScreen>(view);
            bound = &p->bound;
            presenter = p;
            typeName = "GreetingScreen";
        }
        // Opened without a model ever given: a warning, and the open goes on.
        ASSERT_TRUE(Finish(presenter->OpenViewAsync()));
        EXPECT_TRUE(log.Contains(LogType::Warning, typeName + " don't have Model!!!"));
        EXPECT_EQ(presenter->GetScreenStatus(), ScreenStatus::Opened);
        EXPECT_THAT(*bound, IsEmpty());
        ASSERT_TRUE(Finish(presenter->CloseViewAsync()));

        // Traces four binds. This open binds "hello"; after the close, OpenView(nullptr) keeps the
        // earlier model and binds "hello" again; OpenViewAsync() on the opened presenter binds it
        // a third time; the last call brings a new model and binds "again".
        ASSERT_TRUE(Finish(presenter->OpenView(std::make_shared<Greeting>(Greeting{"hello"}))));
        ASSERT_TRUE(Finish(presenter->CloseViewAsync()));
        ASSERT_TRUE(Finish(presenter->OpenView(nullptr)));
        ASSERT_TRUE(Finish(presenter->OpenViewAsync()));
        ASSERT_TRUE(Finish(presenter->OpenView(std::make_shared<Greeting>(Greeting{"again"}))));
        EXPECT_THAT(*bound, ElementsAre("hello", "hello", "hello", "again"));
    }
}

TEST_F(PresenterTest, TheViewMovesUnderAParentKeepingItsPlaceInTheWorld) {
    auto& rootA = GameObject::Create("RootA").AddComponent<Engine::UI::RectTransform>();
    auto& rootB = GameObject::Create("RootB").AddComponent<Engine::UI::RectTransform>();
    rootB.GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
    // Takes index 0 under RootB, so the view must arrive at index 1 and can then be moved to 0.
    GameObject::Create("Sibling", &rootB.GetTransform());
    auto& view = MakeView<ScreenView>("Home", 0, 0, &rootA.GetTransform());
    auto screen = Make<TestScreen>(view);
    // RootB stands at x = 100, so a move that kept the local position would shift the view by 100.
    // The check below allows 1e-4 for rounding.
    const Engine::Vector3 before = view.GetTransform().Position();

    screen->SetViewParent(&rootB.GetTransform());
    EXPECT_EQ(screen->GetViewParent(), Engine::Handle<Engine::Transform>(&rootB.GetTransform()));
    EXPECT_EQ(screen->ViewSiblingIndex(), 1) << "the last child of its new parent";
    EXPECT_LT((view.GetTransform().Position() - before).Magnitude(), 1e-4f);
    EXPECT_EQ(screen->CurrentTransform(), Engine::Handle<Engine::Transform>(&view.GetTransform()));
    screen->SetViewSiblingIndex(0);
    EXPECT_EQ(screen->ViewSiblingIndex(), 0);

    // A null parent is refused: the view stays under RootB and the refusal is written as a
    // coloured log line.
    screen->SetViewParent(nullptr);
    EXPECT_EQ(screen->GetViewParent(), Engine::Handle<Engine::Transform>(&rootB.GetTransform())) << "stays";
    const auto lines = log.Messages(LogType::Log);
    // Guards the back() calls below, which are undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("<color=#00FF00")) << lines.back();
    EXPECT_NE(lines.back().find("is null"), std::string::npos) << lines.back();
}

TEST_F(PresenterTest, AViewOfAnotherTypeOrAPresenterNotSharedIsRefused) {
    auto& other = MakeView<OtherView>("Other", 0, 0);
    auto screen = container->Instantiate<TestScreen>();
    EXPECT_THROW(screen->SetView(&other), Engine::InvalidCastException);

    auto& view = MakeView<ScreenView>("Home", 0, 0);
    // Lives on the stack, so no shared pointer owns it.
    TestScreen loose(bus);
    EXPECT_THROW(loose.SetView(&view), Engine::InvalidOperationException);
    // The expression covers both the call and Result(), so the error counts whether it is thrown
    // at once or carried by the task.
    EXPECT_THROW(loose.OpenViewAsync().Result(), Engine::InvalidOperationException);
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
