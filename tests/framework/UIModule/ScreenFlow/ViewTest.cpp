/*
 * Plays view transitions over stepped frames and checks when a view is visible, when it takes
 * input and when UI input as a whole is locked. These are two separate states: TakesInput()
 * follows the view's own alpha, while InputOn() follows the running transition. A test starts
 * Open() or Close(), looks at the state at once, then runs the loop until the task completes.
 * JournalView notes hooks and events in one list, so their order can be compared directly.
 */
#include "framework/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene/Object.h"
#include "tests/framework/UIModule/ScreenFlowFixture.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View {
namespace {

using Engine::GameObject;
using Engine::LogType;
using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

// Notes its hooks and events in order.
class JournalView : public BaseView {
public:
    // Needed because the copy constructor below suppresses the implicit default one.
    JournalView() = default;
    // A copy starts its own journal.
    JournalView(const JournalView& other) : BaseView(other) {}

    Lines journal;
    // Starts as true, so a hook that never ran would fail the test that expects false.
    bool readyInCreatedHook = true;

protected:
    // Subscribing this early catches the events of the very first open.
    void OnViewCreated() override {
        readyInCreatedHook = IsReadyToUse();
        journal.push_back("created");
        subscriptions.push_back(AddViewDidOpen([this] { journal.push_back("did open"); }));
        subscriptions.push_back(AddViewDidClose([this] { journal.push_back("did close"); }));
    }
    void OnViewStart() override { journal.push_back("start"); }
    void OnViewDestroy() override { journal.push_back("destroy hook"); }

private:
    // The copy constructor leaves this empty. The callbacks capture this, so a copy needs its own
    // subscriptions from its own created hook to write to its own journal.
    std::vector<Engine::Subscription> subscriptions;
};

class ViewTest : public Testing::ScreenFlowFixture {
protected:
    // Returns false when maxFrames pass first, so a low limit can also serve as a time limit.
    bool Finish(const Engine::Task<>& task, int maxFrames = 40) {
        return Loop().RunUntil([&] { return task.IsCompleted(); }, maxFrames, Testing::kFrame);
    }
    // Asks the class, so it needs no pointer to the fixture's component.
    bool InputOn() const { return Engine::EventSystem::IsUiInputEnabled(); }
};

TEST_F(ViewTest, ANewViewIsInvisibleAndBlindToInputUntilShown) {
    auto& view = MakeView<JournalView>("Home");
    EXPECT_TRUE(view.IsReadyToUse());
    EXPECT_FALSE(view.readyInCreatedHook) << "the hook runs before the view reports ready";
    EXPECT_EQ(AlphaOf(view), 0.0f);
    EXPECT_FALSE(TakesInput(view));
    EXPECT_EQ(view.ViewRect(),
              Engine::Handle<Engine::UI::RectTransform>(view.GetComponent<Engine::UI::RectTransform>()));

    struct Case {
        float alpha;
        bool takesInput;
    };
    // Only full alpha takes input: 0.99 is not enough, and going from 1 to 0.5 takes the input
    // away again.
    for (const Case& c : {Case{0.99f, false}, Case{1.0f, true}, Case{0.5f, false}, Case{0.0f, false}}) {
        view.UpdateAlpha(c.alpha);
        EXPECT_EQ(AlphaOf(view), c.alpha);
        EXPECT_EQ(TakesInput(view), c.takesInput) << c.alpha;
    }
    view.Show();
    EXPECT_TRUE(TakesInput(view));
    view.Hide();
    EXPECT_EQ(AlphaOf(view), 0.0f);
    EXPECT_TRUE(view.GetGameObject().ActiveSelf());
}

TEST_F(ViewTest, OpenShowsBeforeItsSequenceAndCloseHidesAfterItsSequenceWithInputLockedMeanwhile) {
    auto& view = MakeView<JournalView>("Home", 0.5, 0.25);
    // One frame lets the start hook run, which puts "start" ahead of "did open" in the journal.
    Step();
    Engine::Task<> open = view.Open();
    EXPECT_EQ(AlphaOf(view), 1.0f);
    EXPECT_FALSE(InputOn());
    Step(2);
    EXPECT_FALSE(open.IsCompleted());
    EXPECT_FALSE(InputOn());
    ASSERT_TRUE(Finish(open));
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(log.Contains(LogType::Log, "open screen view Home"));

    Engine::Task<> close = view.Close();
    // The lock begins with the call, but hiding waits for the end of the sequence.
    EXPECT_EQ(AlphaOf(view), 1.0f) << "visible while the close sequence plays";
    EXPECT_FALSE(InputOn());
    ASSERT_TRUE(Finish(close));
    EXPECT_EQ(AlphaOf(view), 0.0f);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(log.Contains(LogType::Log, "Close screen view Home"));
    EXPECT_THAT(view.journal, ElementsAre("created", "start", "did open", "did close"));
}

TEST_F(ViewTest, TransitionsPlayOnUnscaledTimeByDefault) {
    auto& view = MakeView<JournalView>("Home", 0.5, 0.5);
    // Scaled time now stands still, so a sequence that followed it would never end and Finish()
    // would return false after its 8 frames.
    Loop().SetTimeScale(0.0f);
    EXPECT_TRUE(Finish(view.Open(), 8)) << "half a second of frames, with the game's time stopped";
}

TEST_F(ViewTest, WithoutTheLockOrWithoutAnEventSystemNothingIsLocked) {
    auto& unlocked = MakeView<JournalView>("Unlocked");
    // Set per transition, and read when Open() starts.
    unlocked.ScreenTransition()->lockInput = false;
    Engine::Task<> open = unlocked.Open();
    EXPECT_TRUE(InputOn());
    ASSERT_TRUE(Finish(open));

    // With no event system left there is nothing to lock, and both transitions must still run to
    // their end.
    GameObject::DestroyImmediate(&eventSystem->GetGameObject());
    auto& alone = MakeView<JournalView>("Alone");
    EXPECT_TRUE(Finish(alone.Open()));
    EXPECT_TRUE(Finish(alone.Close()));
}

TEST_F(ViewTest, ACloseWhileTheOpenSequencePlaysReturnsAtOnceAndTheInputComesBackWhenItStops) {
    auto& view = MakeView<JournalView>("Home", 0.5, 0.5);
    Engine::Task<> open = view.Open();
    Step();
    // Closing during the intro hides the view at once and skips the outro. The input lock stays
    // with the intro and is lifted when that stops, which the checks below follow step by step.
    Engine::Task<> close = view.Close();
    EXPECT_TRUE(close.IsCompleted()) << "the outro does not play";
    EXPECT_EQ(AlphaOf(view), 0.0f);
    EXPECT_FALSE(InputOn()) << "the intro still plays";
    ASSERT_TRUE(Finish(open));
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(view.ScreenTransition()->OutroAnimation()->IsPlaying());
}

// A close started as soon as the open ends must play with the input locked.
TEST_F(ViewTest, ATransitionStartedWhenTheLastOneEndsKeepsTheInputLocked) {
    auto& view = MakeView<JournalView>("Home", 0.25, 0.5);
    // Filled in by the callback below, which runs as the open ends.
    Engine::Task<> close;
    auto chained = view.AddViewDidOpen([&] { close = view.Close(); });
    ASSERT_TRUE(Finish(view.Open()));
    // The outro has already begun when the open completes, so ending the intro must not release
    // the lock that the close now relies on.
    EXPECT_TRUE(view.ScreenTransition()->OutroAnimation()->IsPlaying());
    EXPECT_FALSE(InputOn());
    ASSERT_TRUE(Finish(close));
    EXPECT_TRUE(InputOn());
}

TEST_F(ViewTest, AViewWithoutSequencesOpensAndClosesAtOnce) {
    // Durations of 0 leave the view without players; the two warnings come while it is made,
    // before anything is opened.
    auto& view = MakeView<JournalView>("Plain", 0, 0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Intro Animation for Plain is not available"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Outro animation for Plain is not available"));
    EXPECT_TRUE(view.Open().IsCompleted());
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(AlphaOf(view), 1.0f);
    EXPECT_TRUE(view.Close().IsCompleted());
    EXPECT_EQ(AlphaOf(view), 0.0f);
}

TEST_F(ViewTest, AViewWithoutATransitionOrAGroupStillShowsAndHides) {
    auto& go = GameObject::Create("Bare");
    // Added to an object with neither a transition nor a group. The missing transition is logged
    // as an error at once, yet the view stays usable.
    auto& view = go.AddComponent<JournalView>();
    EXPECT_TRUE(log.Contains(LogType::Error, "Can not find UIScreenTransition component in Bare screen"));
    // Alpha is kept on the group, so without one the view could not be hidden.
    ASSERT_NE(view.ViewRoot().Get(), nullptr) << "a group of its own";
    EXPECT_EQ(AlphaOf(view), 0.0f);
    EXPECT_TRUE(view.Open().IsCompleted());
    EXPECT_EQ(AlphaOf(view), 1.0f);
    EXPECT_TRUE(view.Close().IsCompleted());
    EXPECT_EQ(AlphaOf(view), 0.0f);
}

// A view that goes while its transition plays leaves neither the input off nor its caller waiting.
TEST_F(ViewTest, AViewDestroyedWhileItsTransitionPlaysUnlocksTheInputAndEndsTheOpen) {
    auto& view = MakeView<JournalView>("Home", 0.5, 0.5);
    bool destroyed = false;
    auto hook = view.AddViewDidDestroy([&] { destroyed = true; });
    Engine::Task<> open = view.Open();
    Step();
    // Without a lock at this point the later check for free input would prove nothing.
    ASSERT_FALSE(InputOn());
    GameObject::DestroyImmediate(&view.GetGameObject());
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(InputOn());
    // The open ends as a success although its sequence was cut short.
    EXPECT_TRUE(open.IsCompletedSuccessfully());
}

TEST_F(ViewTest, DestroySelfRunsTheHookThenTheEventAtTheEndOfTheFrame) {
    auto& view = MakeView<JournalView>("Home");
    Step();
    Lines order;
    // Copies the journal at the moment of the event. "destroy hook" is already in it, which proves
    // the order, and the copy can be read after the view is gone.
    auto hook = view.AddViewDidDestroy([&] { order = view.journal; });
    view.DestroySelf();
    EXPECT_TRUE(order.empty());
    Step();
    EXPECT_THAT(order, ElementsAre("created", "start", "destroy hook"));
}

// A copy made by Instantiate plays its own players and follows its own events.
TEST_F(ViewTest, ACopyOfAViewPlaysItsOwnTransition) {
    auto& original = MakeView<JournalView>("Home", 0.25, 0.25);
    // Copies the whole object, including the transition and its players below it.
    auto& copy = *Engine::Object::Instantiate(original.GetGameObject()).GetComponent<JournalView>();
    ASSERT_NE(&copy, &original);
    EXPECT_NE(copy.ScreenTransition(), original.ScreenTransition());
    EXPECT_NE(copy.ScreenTransition()->IntroAnimation(), original.ScreenTransition()->IntroAnimation());
    // A player outside the copy would mean that it still refers to the original's.
    EXPECT_TRUE(copy.ScreenTransition()->IntroAnimation()->GetGameObject().GetTransform().IsChildOf(
        copy.GetTransform()));
    Engine::Task<> open = copy.Open();
    EXPECT_TRUE(copy.ScreenTransition()->IntroAnimation()->IsPlaying());
    EXPECT_FALSE(original.ScreenTransition()->IntroAnimation()->IsPlaying());
    ASSERT_TRUE(Finish(open));
    // The copy starts with an empty journal and runs its own created and start hooks, so each
    // entry appears once.
    EXPECT_THAT(copy.journal, ElementsAre("created", "start", "did open"));
    EXPECT_EQ(AlphaOf(original), 0.0f);
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View
