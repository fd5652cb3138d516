// Sessions, heartbeats and play-time stopwatches, composed by the analytics installer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Kernel/KeyValueStore.h"
#include "engine/Kernel/Paths.h"
#include "engine/Kernel/WallClock.h"
#include "services/Core/AnalyticServices/AnalyticServicesInstaller.h"
#include "services/Core/AnalyticServices/AnalyticSignals.h"
#include "engine/Scene/GameObject.h"
#include "services/Core/AnalyticServices/SessionController.h"
#include "services/Core/AnalyticServices/UnScaleInGameStopWatchManager.h"
#include "tests/services/ServiceTestContainer.h"
#include "tests/support/TempFolder.h"
#include "engine/Runtime/Runtime.h"

namespace Core::AnalyticServices {
namespace {

using ::testing::ElementsAre;

// Drives the analytics services through a full container and checks the order of tracked events,
// the session ids and the play-time readings. The fixture subscribes to EventTrackedSignal and
// turns each signal into a short text, so a test compares plain strings in arrival order. Tests
// start the service, run frames, and clear the list before the part they measure. Two sources of
// time are in play: the manual wall clock decides how long an absence was, while the loop's frames
// drive heartbeats and stopwatches.
class SessionControllerTest : public Testing::ServiceTestContainer {
protected:
    SessionControllerTest() {
        // The device info of the installer keeps its installation in the process-wide store.
        Engine::Paths::SetPersistentDataPath(folder.Path());
        Engine::Runtime::Current().Store().Open(folder / "prefs.json");
        // An emptied store makes each test begin as a fresh installation, which the expected
        // "first" texts rely on.
        Engine::Runtime::Current().Store().DeleteAll();
        Engine::WallClock::Set(clock);
        container->Install<AnalyticServicesInstaller>();
        container->Start();
        services = container->Resolve<IAnalyticServices>();
        session = container->Resolve<SessionController>();
        subscription = Bus()->Subscribe<EventTrackedSignal>([this](const EventTrackedSignal& s) {
            std::string text = Engine::TypeRegistry::Instance().Find(typeid(*s.TrackedEvent))->Name();
            // The cast also matches derived types: SessionStarted gets its "first" or "again" here
            // because it derives from GameLaunched, while Heartbeat or FocusOut stay bare names.
            if (auto* launched = dynamic_cast<const GameLaunched*>(s.TrackedEvent.get()))
                text += launched->FirstLaunch ? " first" : " again";
            events.push_back(text);
        });
    }
    ~SessionControllerTest() override {
        // The handler captures this fixture, so it is cut off before the container shuts down and
        // the members go.
        subscription.Dispose();
        container->Dispose();
        Engine::Paths::Reset();
    }
    // Focus lost now, regained after `away` on the wall clock.
    void Away(Engine::TimeSpan away) {
        Loop().SetFocused(false);
        clock->Advance(away);
        Loop().SetFocused(true);
    }

    Engine::Testing::TempFolder folder;
    std::shared_ptr<Engine::ManualWallClock> clock = std::make_shared<Engine::ManualWallClock>();
    std::shared_ptr<IAnalyticServices> services;
    std::shared_ptr<SessionController> session;
    std::vector<std::string> events;
    Engine::Subscription subscription;
};

TEST_F(SessionControllerTest, OfTheLaunchAndTheFirstSessionOnlyTheFirstTrackedIsAFirstLaunch) {
    // Start() tracks the launch at once and the session only comes with the next frame, so the
    // launch takes the single "first".
    services->Start();
    Frames(1);
    EXPECT_THAT(events, ElementsAre("GameLaunched first", "SessionStarted again"));
    EXPECT_EQ(session->SessionId().size(), 32u);
}

TEST_F(SessionControllerTest, ASessionTrackedBeforeTheServiceStartsWaitsAheadOfTheLaunch) {
    // The frame creates the session while the service is not started, so its event is held back
    // and no signal is seen. Start() then sends it ahead of the launch.
    Frames(1);
    EXPECT_TRUE(events.empty());
    services->Start();
    EXPECT_THAT(events, ElementsAre("SessionStarted first", "GameLaunched again"));
}

TEST_F(SessionControllerTest, FocusBackAfterMoreThanTheTimeoutOrWithTheClockBackStartsANewSession) {
    services->Start();
    Loop().SetFocused(true);  // the focus of start-up
    Frames(1);
    const std::string first = session->SessionId();
    events.clear();
    // The limit is exclusive: exactly 600000 ms, ten minutes, keeps the session, and one
    // millisecond more replaces it.
    Away(Engine::TimeSpan::FromMilliseconds(600000));
    EXPECT_THAT(events, ElementsAre("FocusOut", "FocusIn"));
    EXPECT_EQ(session->SessionId(), first);
    events.clear();
    Away(Engine::TimeSpan::FromMilliseconds(600001));
    EXPECT_THAT(events, ElementsAre("FocusOut", "SessionStarted again"));
    const std::string second = session->SessionId();
    EXPECT_NE(second, first);
    events.clear();
    // The clock runs one millisecond backwards during the absence. A negative length cannot be
    // trusted as short, so it also opens a new session.
    Away(Engine::TimeSpan::FromMilliseconds(-1));
    EXPECT_THAT(events, ElementsAre("FocusOut", "SessionStarted again"));
    EXPECT_NE(session->SessionId(), second);
}

TEST_F(SessionControllerTest, OneHeartbeatLoopBeatsEveryThirtySecondsWhateverTheSessions) {
    services->Start();
    Frames(1);
    // Each eleven-minute absence passes the limit and opens another session. A heartbeat loop per
    // session would give more than the three beats expected below.
    for (int i = 0; i < 3; ++i) Away(Engine::TimeSpan::FromMinutes(11));
    events.clear();
    Loop().SetTimeScale(0.0f);  // real time, not game time
    // Beats fall at 30, 60 and 90 seconds; the next would need 120.
    Loop().RunFor(90.5);
    EXPECT_THAT(events, ElementsAre("Heartbeat", "Heartbeat", "Heartbeat"));
}

TEST_F(SessionControllerTest, StopwatchesMeasurePlayTimeOnlyAndStartFromZeroWhenReused) {
    auto watches = container->Resolve<UnScaleInGameStopWatchManager>();
    EXPECT_EQ(watches->GetGameObject().Name(), "UnScaleInGameTimerManager");
    auto watch = watches->StartNew();
    Frames(1, 1.0);
    Loop().SetPaused(true);
    Frames(10, 1.0);
    Loop().SetPaused(false);
    Frames(2, 1.0);
    // One frame before the pause and two after it give 3 x 1000 ms; the ten paused frames add
    // nothing.
    EXPECT_EQ(watches->Stop(watch), 3000);
    // Stopping again only reads it: it is not pooled twice.
    EXPECT_EQ(watches->Stop(watch), 3000);
    EXPECT_EQ(watches->PooledCount(), 1u);
    auto again = watches->StartNew();
    // The pool hands back the very same object, so its old 3000 ms must have been reset.
    EXPECT_EQ(again, watch);
    EXPECT_EQ(again->GetTime(), 0);
    Frames(1, 0.5);
    EXPECT_EQ(watches->Stop(again), 500);
}

}  // namespace
}  // namespace Core::AnalyticServices
