// The shared core of the SDK stand-ins: the ordered call log, the three deliveries with their
// latencies, the hand-over of worker-thread results to the main loop, and the call log file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Kernel/Tasks.h"
#include "engine/Sdk/Core/CallLogFile.h"
#include "engine/Sdk/SdkStandIns.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Engine::Testing {
namespace {

using Sdk::Delivery;
using Sdk::DeliveryScript;
using Sdk::Firebase::DependencyStatus;
using ::testing::ElementsAre;

class SdkStandInTest : public RuntimeFixture {
protected:
    Sdk::SdkStandIns sdk = Sdk::SdkStandIns::Create();

    // What happened in a frame, in order: the frame phases mark themselves.
    std::vector<std::string> trace;
    // Adds marks for two frame phases to the trace, so a test can tell whether an answer came
    // before, between or after them. The subscriptions are kept in a member so that they last for
    // the whole test; being declared after the trace, they are destroyed before it.
    void TracePhases() {
        phases.push_back(Loop().Add(FramePhase::EarlyUpdate, [this] { trace.push_back("early"); }));
        phases.push_back(Loop().Add(FramePhase::Update, [this] { trace.push_back("update"); }));
    }
    std::vector<Subscription> phases;

    // Asks for the dependency status and notes where and when the answer arrived.
    void AskDependencies() {
        // The callback holds its own copy of the task, because the local one is gone by the time a
        // delayed answer arrives. The thread is checked inside the callback, so the trace records
        // where the answer is received and not where it was asked for.
        auto task = sdk.FirebaseApp->CheckAndFixDependenciesAsync();
        task.OnCompleted([this, task] {
            trace.push_back(std::string(Loop().IsMainThread() ? "main" : "worker") + " answer " +
                            Sdk::Firebase::ToString(task.Result()));
        });
    }
};

TEST_F(SdkStandInTest, CallsOfEverySdkKeepOneOrderWithTheirArguments) {
    // One log serves all the SDKs, so calls to different ones can be compared in order. Parameters
    // keep the order they were passed in and their types: numbers stay bare, texts are quoted and
    // a missing value is written as null.
    sdk.FirebaseAnalytics->LogEvent("level_start", {{"level", int64_t{3}}, {"ratio", 0.5}, {"name", std::string("a")}});
    sdk.AppsFlyer->SendEvent("level_start", {{"level", "3"}, {"none", std::nullopt}});
    sdk.ByteBrew->SetCustomUserDataAttribute("level_max", 7);
    // A single name and value pair takes a different form of LogEvent, which is logged as two
    // plain arguments instead of an object.
    sdk.FirebaseAnalytics->LogEvent("solo", {"level", int64_t{2}});
    EXPECT_THAT(sdk.Log->Lines(),
                ElementsAre(R"(FirebaseAnalytics.LogEvent("level_start", {"level":3,"ratio":0.5,"name":"a"}))",
                            R"(AppsFlyer.SendEvent("level_start", {"level":"3","none":null}))",
                            R"(ByteBrew.SetCustomUserDataAttribute("level_max", 7))",
                            R"(FirebaseAnalytics.LogEvent("solo", "level", 2))"));
    // Giving an SDK name filters the same log down to that SDK's calls.
    EXPECT_THAT(sdk.Log->Lines("ByteBrew"), ElementsAre(R"(ByteBrew.SetCustomUserDataAttribute("level_max", 7))"));
}

// One way of delivering an answer, with the exact order of events it must produce. The name also
// becomes the test's suffix.
struct DeliveryCase {
    const char* name;
    DeliveryScript script;
    // The trace after the call and three frames.
    std::vector<std::string> expected;
};

class SdkDeliveryTest : public SdkStandInTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(SdkDeliveryTest, AnswersArriveOnTheMainThreadWhenTheScriptSays) {
    TracePhases();
    // The delivery and the answer are both scripted before the call. An inline answer comes back
    // during the call itself, so scripting them afterwards would be too late.
    sdk.FirebaseApp->SetDefaultDelivery(GetParam().script);
    sdk.FirebaseApp->ScriptDependencyStatus(DependencyStatus::UnavailableMissing);
    AskDependencies();
    // Marks the moment the call is over: only the inline answer may stand before it in the trace.
    trace.push_back("returned");
    for (int i = 0; i < 3; ++i) {
        // Waits for the worker before each frame, so its result is sure to be queued when the
        // first frame starts. Without this the frame in which it shows up would depend on thread
        // timing.
        Loop().JoinWorkers();
        Frames(1, 0.1);
    }
    EXPECT_EQ(trace, GetParam().expected);
}

// The position of the answer in each list is the rule being tested. NextFrame answers after the
// update phase of the first frame, while a worker's answer comes ahead of the early phase of that
// frame. In every case the answer is received on the main thread.
INSTANTIATE_TEST_SUITE_P(
    Modes, SdkDeliveryTest,
    ::testing::Values(
        DeliveryCase{"Inline", DeliveryScript::Inline(),
                     {"main answer UnavailableMissing", "returned", "early", "update", "early", "update", "early",
                      "update"}},
        DeliveryCase{"NextFrame", DeliveryScript::NextFrame(),
                     {"returned", "early", "update", "main answer UnavailableMissing", "early", "update", "early",
                      "update"}},
        // 0.15 s on the real-time clock: the second frame of 0.1 s reaches it.
        DeliveryCase{"Latency", DeliveryScript::After(0.15),
                     {"returned", "early", "update", "early", "update", "main answer UnavailableMissing", "early",
                      "update"}},
        // Handed to the main loop: it runs first thing in the next frame, before any phase.
        DeliveryCase{"WorkerThread", DeliveryScript::Worker(),
                     {"returned", "main answer UnavailableMissing", "early", "update", "early", "update", "early",
                      "update"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SdkStandInTest, WorkerThreadResultsAreCarriedOffTheMainThreadAndKeepTheirOrder) {
    sdk.FirebaseApp->SetDefaultDelivery(DeliveryScript::Worker());
    const std::vector<DependencyStatus> asked = {DependencyStatus::UnavailableOther, DependencyStatus::Available,
                                                 DependencyStatus::UnavailableDisabled};
    for (auto status : asked) {
        // The status is changed before each question while earlier answers may still be pending.
        // Each answer must carry the status that was set when its question was asked, not the
        // latest one.
        sdk.FirebaseApp->ScriptDependencyStatus(status);
        AskDependencies();
    }
    // Stops as soon as nothing is pending; the limit of 10 keeps a lost delivery from looping
    // forever.
    for (int i = 0; i < 10 && sdk.FirebaseApp->PendingDeliveries() > 0; ++i) {
        Loop().JoinWorkers();
        Frames(1);
    }
    EXPECT_THAT(trace, ElementsAre("main answer UnavailableOther", "main answer Available",
                                   "main answer UnavailableDisabled"));
    const auto threads = sdk.FirebaseApp->DeliveryThreads();
    ASSERT_EQ(threads.size(), 3u);
    // The answers above were received on the main thread, yet the threads recorded as carrying
    // them are all different from it, which shows that a real hand-over took place.
    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(SdkStandInTest, ADeliveryPendingWhenItsStandInGoesIsDropped) {
    sdk.FirebaseApp->SetDefaultDelivery(DeliveryScript::NextFrame());
    bool resumed = false;
    // The coroutine gets what it needs as parameters, because captures would live in the lambda
    // object and not in the coroutine's own frame.
    auto waiter = [](Sdk::Firebase::IFirebaseApp& app, bool& flag) -> Task<> {
        co_await app.CheckAndFixDependenciesAsync();
        flag = true;
    };
    auto task = waiter(*sdk.FirebaseApp, resumed);
    sdk.FirebaseApp.reset();
    Frames(3);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(task.IsCompleted());
}

TEST_F(SdkStandInTest, RemoteConfigServesFetchedValuesOnceActivated) {
    auto& rc = *sdk.FirebaseRemoteConfig;
    rc.SetServerValues({{"interval_load_ads", "10"}});
    // There is no key set at all until values have been activated, which differs from having an
    // empty set.
    EXPECT_FALSE(rc.Keys().has_value());
    // No delivery is scripted, so the task is already complete when the call returns and no frame
    // has to run.
    auto fetch = rc.FetchAsync(TimeSpan::Zero);
    ASSERT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_EQ(rc.Info().LastFetchStatus, Sdk::Firebase::LastFetchStatus::Success);
    // A successful fetch only stores the values; reads do not see the 10 until ActivateAsync has
    // switched them in.
    EXPECT_EQ(rc.GetValue("interval_load_ads"), "");
    auto activate = rc.ActivateAsync();
    ASSERT_TRUE(activate.IsCompletedSuccessfully());
    EXPECT_TRUE(activate.Result());
    EXPECT_EQ(rc.GetValue("interval_load_ads"), "10");
    EXPECT_EQ(rc.Keys(), (std::set<std::string>{"interval_load_ads"}));
    EXPECT_THAT(sdk.Log->Lines(), ElementsAre("FirebaseRemoteConfig.FetchAsync(0.0)",
                                              R"(FirebaseRemoteConfig.GetValue("interval_load_ads"))",
                                              "FirebaseRemoteConfig.ActivateAsync()",
                                              R"(FirebaseRemoteConfig.GetValue("interval_load_ads"))"));
}

TEST_F(SdkStandInTest, AFailedFetchKeepsTheActiveValuesAndEndsItsTaskAsScripted) {
    auto& rc = *sdk.FirebaseRemoteConfig;
    rc.SetActiveValues({{"k", "old"}});
    rc.SetServerValues({{"k", "new"}});
    Sdk::Firebase::FetchScript script;
    // How the task ends is scripted apart from the status and reason that Info reports, so the two
    // can be combined freely.
    script.TaskOutcome = Sdk::Firebase::FetchScript::Outcome::Faulted;
    script.Status = Sdk::Firebase::LastFetchStatus::Failure;
    script.FailureReason = Sdk::Firebase::FetchFailureReason::Throttled;
    rc.ScriptFetch(script);
    EXPECT_TRUE(rc.FetchAsync(TimeSpan::Zero).IsFaulted());
    // The failed fetch brought nothing to activate, so the result is false and the old value stays
    // in use although the server has a newer one.
    EXPECT_FALSE(rc.ActivateAsync().Result());
    EXPECT_EQ(rc.GetValue("k"), "old");
    EXPECT_EQ(rc.Info().LastFetchFailureReason, Sdk::Firebase::FetchFailureReason::Throttled);
    // Only the task's ending changes here; the status and the reason stay as they were.
    script.TaskOutcome = Sdk::Firebase::FetchScript::Outcome::Canceled;
    rc.ScriptFetch(script);
    EXPECT_TRUE(rc.FetchAsync(TimeSpan::Zero).IsCanceled());
}

TEST_F(SdkStandInTest, ByteBrewUpdatesReachTheCallbacksRegisteredWhenTheyArrive) {
    auto& bb = *sdk.ByteBrew;
    // Two deliveries follow each other: initialization finishes in the next frame, and the update
    // that it triggers then travels through a worker.
    bb.SetDefaultDelivery(DeliveryScript::NextFrame());
    bb.SetUpdatesAfterInitialize(DeliveryScript::Worker());
    bb.InitializeByteBrew();
    EXPECT_FALSE(bb.IsByteBrewInitialized());
    Frames(1);
    EXPECT_TRUE(bb.IsByteBrewInitialized());
    std::vector<bool> onMain;
    // Registered after initialization but before the update arrives. It is still called, because
    // the callbacks are looked up on arrival and not when the update was sent.
    bb.RemoteConfigsUpdated([&] { onMain.push_back(Loop().IsMainThread()); });
    // Joining the worker makes its result ready, and the next frame then runs the callback on the
    // main thread.
    Loop().JoinWorkers();
    Frames(1);
    EXPECT_THAT(onMain, ElementsAre(true));
    // An inline delivery calls the callback before returning, so the second entry is there without
    // another frame.
    bb.DeliverRemoteConfigsUpdated(DeliveryScript::Inline());
    EXPECT_THAT(onMain, ElementsAre(true, true));
    bb.SetRemoteValues({{"k", "v"}});
    // These values can be read at once, with no activation step as in FirebaseRemoteConfig; an
    // unknown key gives back the caller's default.
    EXPECT_EQ(bb.GetRemoteConfigForKey("k", "d"), "v");
    EXPECT_EQ(bb.GetRemoteConfigForKey("other", "d"), "d");
}

TEST_F(SdkStandInTest, TheCallLogFileHasOneJsonLinePerCallWithoutSecrets) {
    TempFolder folder;
    const auto file = folder / "data" / Sdk::CallLogFile::kFileName;
    Sdk::CallLogFile::Attach(*sdk.Log, file);
    sdk.AppsFlyer->InitSDK("dev-key-123", "com.example.app");
    sdk.AppsFlyer->StartSDK();
    // The test keeps the key, the file does not.
    EXPECT_EQ(sdk.Log->Lines()[0], R"(AppsFlyer.InitSDK("dev-key-123", "com.example.app"))");
    const std::string text = TempFolder::Read(file);
    // Searches the raw text instead of the parsed arguments, so the key would be found wherever in
    // the file it had been written.
    EXPECT_EQ(text.find("dev-key-123"), std::string::npos);
    std::vector<Json::Value> lines;
    size_t start = 0;
    // Takes only text that ends in a newline, so an unfinished last line would be missing and the
    // count below would fail.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(Json::Parse(text.substr(start, end - start)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["sdk"], "AppsFlyer");
    EXPECT_EQ(lines[0]["call"], "InitSDK");
    // Only the key is replaced. The argument keeps its place in the list, and the app id next to
    // it stays readable.
    EXPECT_EQ(Json::Dump(lines[0]["args"]), R"(["<redacted>","com.example.app"])");
    EXPECT_EQ(lines[1]["call"], "StartSDK");
    EXPECT_TRUE(lines[1].contains("utc"));
    EXPECT_TRUE(lines[1].contains("frame"));
}

TEST_F(SdkStandInTest, AnUnwritableCallLogFileIsReportedOnceAndCallsGoOn) {
    TempFolder folder;
    // A plain file stands where the log needs a folder, so the log file cannot be created below
    // it.
    TempFolder::Write(folder / "blocker", "a file, not a folder");
    Sdk::CallLogFile::Attach(*sdk.Log, folder / "blocker" / "calls.jsonl");
    sdk.AppsFlyer->StartSDK();
    sdk.AppsFlyer->StartSDK();
    // Both calls are still recorded in memory, and the second one adds no further warning.
    EXPECT_EQ(sdk.Log->Count(), 2u);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

}  // namespace
}  // namespace Engine::Testing
