/*
 * Steps a frame loop by hand and checks on which frame a timer observable ticks, which number the
 * tick carries and when the timer ends. A TickLog turns what it receives into text such as "3:0",
 * meaning frame 3, tick 0, so one list shows both timing and numbering. A timer runs on the
 * runtime that is current when it is subscribed, so tests that create a second Runtime step that
 * runtime's loop. Frames(n) advances the fixture's loop by n frames of 1/60 s, while Step is given
 * the frame's length.
 */
#include "engine/Kernel/ObservableTimers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ObservableTimersTest = Testing::RuntimeFixture;

// Subscribes and records (frame, tick) pairs and the end.
struct TickLog {
    std::vector<std::string> seen;
    // The callbacks keep a pointer to this log, so the log must stay in place until the
    // subscription is disposed or its runtime is gone.
    Subscription Follow(const AnyObservable<int64_t>& source) {
        return source.Subscribe(
            [this](int64_t tick) {
                seen.push_back(std::to_string(Time::FrameCount()) + ":" + std::to_string(tick));
            },
            [this] { seen.push_back("done"); });
    }
};

TEST_F(ObservableTimersTest, IntervalTicksOnItsGridWithoutDrift) {
    TickLog ticks;
    auto s = ticks.Follow(Observable::Interval(0.05));
    // A period of 0.05 s is three frames of 1/60 s, so ticks fall on frames 3, 6 and 9.
    Frames(9);
    EXPECT_THAT(ticks.seen, ElementsAre("3:0", "6:1", "9:2"));
    Frames(600 - 9);
    EXPECT_EQ(ticks.seen.size(), 200u);  // 10 s at 60 frames per second, one tick per 0.05 s
    EXPECT_EQ(ticks.seen.back(), "600:199");
}

TEST_F(ObservableTimersTest, EachClockFollowsItsOwnTime) {
    struct Case {
        const char* name;
        TimeKind kind;
        float timeScale;
        size_t ticksInOneSecond;
    };
    const std::vector<Case> cases = {
        {"scaled at normal speed", TimeKind::Scaled, 1.0f, 4},
        {"scaled at half speed", TimeKind::Scaled, 0.5f, 2},
        {"scaled while paused", TimeKind::Scaled, 0.0f, 0},
        {"unscaled while paused", TimeKind::Unscaled, 0.0f, 4},
        {"realtime while paused", TimeKind::Realtime, 0.0f, 4},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The fixture already has a runtime, but the newer one takes over while it lives, so the
        // timer below follows this loop and its time scale.
        Runtime fresh;
        fresh.Loop().SetTimeScale(tc.timeScale);
        TickLog ticks;
        auto s = ticks.Follow(Observable::Interval(0.25, tc.kind));
        fresh.Loop().RunFor(1.0);
        EXPECT_EQ(ticks.seen.size(), tc.ticksInOneSecond);
        // The log is destroyed before the runtime at the end of the pass, and dropping a handle
        // does not unsubscribe, so the callback is detached here.
        s.Dispose();
    }
}

TEST_F(ObservableTimersTest, ALongFrameTicksOnceAndTheScheduleKeepsItsGrid) {
    TickLog ticks;
    auto s = ticks.Follow(Observable::Interval(0.1));
    Loop().Step(0.55);  // 0.1 ... 0.5 were due: one tick, the rest are dropped
    EXPECT_THAT(ticks.seen, ElementsAre("1:0"));
    Loop().Step(0.04);  // 0.59: the next is due at 0.6
    // The total reaches 0.60 and the grid's next tick falls due. It carries number 1, because
    // numbers count delivered ticks and not the periods that were dropped.
    Loop().Step(0.01);
    EXPECT_THAT(ticks.seen, ElementsAre("1:0", "3:1"));
}

TEST_F(ObservableTimersTest, TimerTicksOnceThenEnds) {
    TickLog ticks;
    auto s = ticks.Follow(Observable::Timer(0.1));
    // The 0.1 s run out at frame 6, and the other 24 frames show that nothing follows the end.
    Frames(30);
    EXPECT_THAT(ticks.seen, ElementsAre("6:0", "done"));
}

TEST_F(ObservableTimersTest, TimerWithAPeriodTicksAfterTheDueTimeThenEveryPeriod) {
    TickLog ticks;
    auto s = ticks.Follow(Observable::Timer(0.5, 1.0, TimeKind::Unscaled));
    // The ticks are due at 0.5, 1.5 and 2.5 s, which are frames 5, 15 and 25 at 0.1 s each; the
    // next, at 3.5 s, lies beyond the run.
    Loop().RunFor(2.6, 0.1);
    EXPECT_THAT(ticks.seen, ElementsAre("5:0", "15:1", "25:2"));
}

TEST_F(ObservableTimersTest, ADueTimeOfZeroTicksAtTheNextFrameNeverInsideSubscribe) {
    TickLog ticks;
    Subscription s;
    // A subscriber that ends its own timer at the first tick needs the handle by then.
    s = Observable::Timer(0, 0.1).Subscribe([&](int64_t tick) {
        ticks.seen.push_back(std::to_string(tick));
        s.Dispose();
    });
    EXPECT_THAT(ticks.seen, IsEmpty());
    // Thirty frames are 0.5 s, room for several more periods of 0.1 s, so a single tick proves
    // that the Dispose inside the callback took effect.
    Frames(30);
    EXPECT_THAT(ticks.seen, ElementsAre("0"));
}

TEST_F(ObservableTimersTest, DisposingOrEndingTheRuntimeStopsATimer) {
    TickLog disposed, ended;
    auto a = disposed.Follow(Observable::Interval(0.1));
    Subscription b;
    {
        Runtime ending;
        b = ended.Follow(Observable::Interval(0.1));
        ending.Loop().Step(0.1);
    }
    // This is frame 1 again for the log, since the frame counter follows the fixture's runtime
    // once the inner one has ended.
    Loop().Step(0.1);
    a.Dispose();
    Frames(60);
    EXPECT_THAT(disposed.seen, ElementsAre("1:0"));
    EXPECT_THAT(ended.seen, ElementsAre("1:0"));  // dropped with its runtime, not told it ended
    b.Dispose();                                  // after its runtime: nothing happens
}

TEST_F(ObservableTimersTest, EveryUpdateTicksOncePerFrameFromTheNextUpdate) {
    TickLog ticks;
    Subscription inner;
    // Subscribed from an Update handler: it starts with the next frame.
    auto starter = Loop().Add(FramePhase::Update, [&] {
        // The check makes the handler subscribe only once, in frame 1, so tick 0 arrives in frame
        // 2.
        if (inner.IsEmpty()) inner = ticks.Follow(Observable::EveryUpdate());
    });
    Frames(3);
    Loop().Step(0.0);  // a frame of no time still is a frame
    EXPECT_THAT(ticks.seen, ElementsAre("2:0", "3:1", "4:2"));
}

TEST_F(ObservableTimersTest, ASubscriberThatThrowsIsLoggedAndKeepsTicking) {
    int ticks = 0;
    auto s = Observable::EveryUpdate().Subscribe([&](int64_t) {
        ++ticks;
        throw std::runtime_error("tick failed");
    });
    Frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(log.Count(LogType::Exception), 3u);
}

TEST_F(ObservableTimersTest, TimesMustBeFiniteAndPeriodsNotNegative) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The bad times are refused while the observable is being built, before anyone subscribes.
    EXPECT_THROW(Observable::Interval(-0.1), ArgumentOutOfRangeException);
    EXPECT_THROW(Observable::Interval(nan), ArgumentOutOfRangeException);
    EXPECT_THROW(Observable::Interval(inf), ArgumentOutOfRangeException);
    EXPECT_THROW(Observable::Timer(nan), ArgumentOutOfRangeException);
    EXPECT_THROW(Observable::Timer(1.0, -1.0), ArgumentOutOfRangeException);
    EXPECT_THROW(Observable::Timer(inf, 1.0), ArgumentOutOfRangeException);

    TickLog late;
    auto s = late.Follow(Observable::Timer(-5.0));  // already due: the next frame
    Frames(1);
    EXPECT_THAT(late.seen, ElementsAre("1:0", "done"));
}

}  // namespace
}  // namespace Engine
