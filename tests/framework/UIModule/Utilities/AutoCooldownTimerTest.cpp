/*
 * Runs countdown timers on the test's frame loop and checks what they report, when they complete
 * and how time spent away is taken off. Start notes each report and completion with the unscaled
 * seconds since the countdown began, and the tests compare those lists. Timers come by three
 * routes: built directly on the bus, made by the installer's factory, or spawned from a memory
 * pool. The number of focus-signal subscribers shows whether a timer is still attached to the bus.
 */
#include "framework/UIModule/Utilities/AutoCooldownTimer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Kernel/Container/Factory.h"
#include "engine/Kernel/Container/MemoryPool.h"
#include "engine/Runtime/Runtime.h"
#include "tests/framework/UIModule/ScreenFlowFixture.h"

namespace Grundwerk::Scripts::UIModule::Utilities {
namespace {

using Grundwerk::Scripts::Utilities::ApplicationServices::UpdateTimeAfterFocusSignal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A report: the second (unscaled time) and the remaining seconds given to onEveryCycle.
struct Report {
    double at;
    int64_t left;
    bool operator==(const Report&) const = default;
};
void PrintTo(const Report& r, std::ostream* os) {
    *os << "{" << r.at << " s: " << r.left << "}";
}

class AutoCooldownTimerTest : public Testing::ScreenFlowFixture {
protected:
    // The timer as the screen flow hands it out: from the installer's factory.
    std::shared_ptr<AutoCooldownTimer> FromFactory() {
        return container->Resolve<Engine::IFactory<AutoCooldownTimer>>()->Create();
    }
    // Starts a countdown that notes its reports and completion; times count from here.
    void Start(AutoCooldownTimer& timer, int64_t seconds) {
        // The origin is read before the countdown starts, so a tick one second later is noted as
        // 1. The lists are not cleared here; a test that starts several countdowns has to clear
        // them between runs.
        origin = Engine::Runtime::Current().Loop().UnscaledTimeAsDouble();
        timer.CountDown(
            seconds,
            [this](int64_t left) {
                reports.push_back({Now(), left});
            },
            [this] { completions.push_back(Now()); });
    }
    double Now() const { return Engine::Runtime::Current().Loop().UnscaledTimeAsDouble() - origin; }
    void RunFor(double seconds) { Loop().RunFor(seconds, Testing::kFrame); }
    // Plays a return to the application after this many seconds. The loop's clock does not move,
    // so only the timer's remaining time changes.
    void Focus(double away) { bus->Fire(UpdateTimeAfterFocusSignal{away}); }
    size_t FocusFollowers() const { return bus->SubscriberCount<UpdateTimeAfterFocusSignal>(); }

    double origin = 0;
    std::vector<Report> reports;
    std::vector<double> completions;
};

// The limits are strict: exactly 30 days left still gives the hourly cycle and one second more the
// daily one. In the same way exactly 24 hours gives minutes and exactly 3600 s gives seconds. Zero
// and negative times take the shortest cycle.
TEST_F(AutoCooldownTimerTest, TheCycleDependsStrictlyOnTheTimeLeft) {
    AutoCooldownTimer timer(bus);
    struct Case {
        int64_t seconds;
        int64_t cycle;
    };
    for (const Case& c : {Case{30 * 86400 + 1, 86400}, Case{30 * 86400, 3600}, Case{24 * 3600 + 1, 3600},
                          Case{24 * 3600, 60}, Case{3601, 60}, Case{3600, 1}, Case{0, 1}, Case{-5, 1}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(timer.GetCycleByTime(c.seconds), c.cycle);
    }
    // The limits here are 2 minutes, 1 hour and 1 day. Each value below lies one second above its
    // limit: 121 is over 120, 3601 over 3600 and 86401 over 86400.
    AutoCooldownTimer custom(bus, 2, 1, 1);
    EXPECT_EQ(custom.GetCycleByTime(121), 60);
    EXPECT_EQ(custom.GetCycleByTime(3601), 3600);
    EXPECT_EQ(custom.GetCycleByTime(86401), 86400);
}

TEST_F(AutoCooldownTimerTest, ACountdownReportsTheTimeBeforeEachTickAndCompletesAfterZero) {
    struct Case {
        const char* name;
        int64_t seconds;
        float timeScale;
        std::vector<Report> reports;
        double completedAt;
    };
    // A tick reports first and takes its second off afterwards, so 3 seconds give 3, 2, 1, 0 and
    // completion falls at second 4, not 3. A countdown that starts at or below zero still makes
    // one report, with the value it was given, and completes on that first tick.
    const Case cases[] = {
        {"three seconds", 3, 1.0f, {{1, 3}, {2, 2}, {3, 1}, {4, 0}}, 4},
        {"game time stopped", 3, 0.0f, {{1, 3}, {2, 2}, {3, 1}, {4, 0}}, 4},
        {"nothing left", 0, 1.0f, {{1, 0}}, 1},
        {"already over", -7, 1.0f, {{1, -7}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Time::SetTimeScale(c.timeScale);
        reports.clear();
        completions.clear();
        auto timer = FromFactory();
        Start(*timer, c.seconds);
        RunFor(10);
        EXPECT_EQ(reports, c.reports);
        EXPECT_THAT(completions, ElementsAre(c.completedAt));
        EXPECT_FALSE(timer->IsRunning());
    }
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(AutoCooldownTimerTest, ALongerCycleSwitchesToSecondsWithoutCountingTheSwitchingTick) {
    AutoCooldownTimer timer(bus, 1);  // by the minute while more than one minute is left
    // The tick at 120 reports 65 and leaves 5, but the next one still comes a full minute later.
    // At 180 it reports 5, takes nothing off and changes to seconds, so 5 appears again at 181 and
    // completion falls at 186.
    Start(timer, 125);
    RunFor(200);
    EXPECT_THAT(reports,
                ElementsAre(Report{60, 125}, Report{120, 65}, Report{180, 5}, Report{181, 5}, Report{182, 4},
                            Report{183, 3}, Report{184, 2}, Report{185, 1}, Report{186, 0}));
    EXPECT_THAT(completions, ElementsAre(186));
}

// The factory's timers are never spawned from a pool, yet they are the ones callers get: they
// follow the focus signal while they count down.
TEST_F(AutoCooldownTimerTest, AFactoryTimerTakesOffTheTimeSpentInTheBackground) {
    auto timer = FromFactory();
    EXPECT_EQ(FocusFollowers(), 0u);
    Start(*timer, 10);
    EXPECT_EQ(FocusFollowers(), 1u);
    RunFor(2);  // reports 10 and 9; 8 left
    // Two ticks have brought 10 down to 8; the 4.7 s away count as 4, which leaves 4. The reports
    // go on from there without a gap, 4 at second 3 down to 0 at second 7.
    Focus(4.7);
    EXPECT_EQ(timer->CurrentCooldownTime(), 4) << "whole seconds away";
    RunFor(10);
    EXPECT_THAT(reports, ElementsAre(Report{1, 10}, Report{2, 9}, Report{3, 4}, Report{4, 3}, Report{5, 2},
                                     Report{6, 1}, Report{7, 0}));
    EXPECT_THAT(completions, ElementsAre(7));
    EXPECT_EQ(FocusFollowers(), 0u) << "completing disposes the timer";
}

TEST_F(AutoCooldownTimerTest, ATimeAwayLongerThanTheCooldownCompletesItAtOnce) {
    auto timer = FromFactory();
    Start(*timer, 30);
    RunFor(1);
    // 29 s are left after the first tick, so the time away covers them all. Completion is called
    // while the signal is being fired, still at second 1, and there is no closing report of 0.
    Focus(3600);
    EXPECT_THAT(completions, ElementsAre(1));
    EXPECT_EQ(FocusFollowers(), 0u);
    RunFor(5);
    EXPECT_THAT(reports, ElementsAre(Report{1, 30})) << "no report after completing";
}

TEST_F(AutoCooldownTimerTest, DisposingStopsTheTicksAndTheFocusCorrection) {
    auto timer = FromFactory();
    Start(*timer, 10);
    RunFor(1);
    timer->Dispose();
    EXPECT_EQ(FocusFollowers(), 0u);
    // Nobody follows the signal any more, so the remaining time stays at the 9 that the first tick
    // left.
    Focus(3);
    RunFor(5);
    EXPECT_THAT(reports, ElementsAre(Report{1, 10}));
    EXPECT_THAT(completions, IsEmpty());
    EXPECT_EQ(timer->CurrentCooldownTime(), 9);

    // A callback may dispose the timer it is called by.
    std::vector<int64_t> lefts;
    // Disposing does not use the timer up: it can count down again. Here it is disposed from
    // inside its own first report, and the rest of that tick must neither complete it nor schedule
    // another one.
    timer->CountDown(5, [&](int64_t left) {
        lefts.push_back(left);
        timer->Dispose();
    });
    RunFor(5);
    EXPECT_THAT(lefts, ElementsAre(5));
    EXPECT_FALSE(timer->IsRunning());
}

TEST_F(AutoCooldownTimerTest, APooledTimerFollowsTheFocusWhileSpawnedAndGoesBackWhenDone) {
    auto pool = std::make_shared<Engine::MemoryPool<AutoCooldownTimer>>(container);
    std::shared_ptr<AutoCooldownTimer> timer = pool->Spawn();
    // A pooled timer subscribes when it is spawned, while a factory timer waits for its countdown.
    // The focus signal can therefore arrive with no countdown running, and the remaining time must
    // then stay at 0 instead of going negative.
    EXPECT_EQ(FocusFollowers(), 1u);
    Focus(5);
    EXPECT_EQ(timer->CurrentCooldownTime(), 0) << "nothing to correct before a countdown";
    Start(*timer, 3);
    // Comes before the first tick, so 3 becomes 2 and the reports are 2, 1, 0 with completion at
    // second 3.
    Focus(1);
    RunFor(5);
    EXPECT_THAT(reports, ElementsAre(Report{1, 2}, Report{2, 1}, Report{3, 0}));
    EXPECT_THAT(completions, ElementsAre(3));
    // Completing hands the timer back without a call from the test, although the test still holds
    // a pointer to it.
    EXPECT_EQ(pool->NumActive(), 0u);
    EXPECT_EQ(pool->NumInactive(), 1u);
    EXPECT_EQ(FocusFollowers(), 0u);
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::Utilities
