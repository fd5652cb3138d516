// The Firebase provider, composed by its installer over the SDK stand-ins: the start-up road to
// live values, every way a fetch can end, the getters before and after, the waiting getters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Kernel/WallClock.h"
#include "services/ServiceImplementation/RemoteConfig/FirebaseRemoteConfigMobile.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigInstaller.h"
#include "tests/services/ServiceTestContainer.h"

namespace ServiceImplementation::RemoteConfiguration {
namespace {

namespace Firebase = Engine::Sdk::Firebase;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the Firebase remote config provider from composition to live values and through the ways a
// fetch can end. The road is a dependency check, a fetch and an activation, after which the
// provider is live and fires its signal; the log lines written on the way are compared as an
// ordered list. Tests script the SDK first, then call Compose() and run frames, because the
// provider begins its work on a frame and not when it is resolved. Waiting getters hold their
// callback until the provider is live and then call it once.
constexpr const char* kInit = "lvlog: FirebaseRemoteConfig InitFirebase";
// Expected wherever the dependency check passes; the missing-dependencies case ends with a
// different status in its place.
constexpr const char* kAvailable = "lvlog: FirebaseRemoteConfig CheckAndFixDependenciesAsync Available";

class FirebaseRemoteConfigMobileTest : public Core::Testing::ServiceTestContainer {
protected:
    FirebaseRemoteConfigMobileTest() {
        Engine::WallClock::Set(clock);
        // The values cover the edges of the getters: "yes" is not a boolean text, "x" is not a
        // number, and 9000000000 fits a long but not an int. They are on the server only, so the
        // provider sees them after fetch and activation.
        sdk.FirebaseRemoteConfig->SetServerValues(
            {{"lives", "12"}, {"flag", "yes"}, {"off", "false"}, {"title", "new"}, {"bad", "x"}, {"ratio", "0.25"},
             {"big", "9000000000"}});
    }

    // Composes and starts the container; the provider starts with its object, on the next frame.
    void Compose() {
        container->DeclareSignal<RemoteConfigFetchedSucceededSignal>();
        container->Install<RemoteConfigInstaller>();
        container->Start();
        provider = container->Resolve<IRemoteConfig>();
        // Subscribing after the container's start is early enough, as the provider does nothing
        // until a frame runs.
        subscription = Bus()->Subscribe<RemoteConfigFetchedSucceededSignal>(
            [this](const RemoteConfigFetchedSucceededSignal& s) {
                fired.push_back({s.RemoteConfig, Engine::Time::FrameCount(), Loop().IsMainThread()});
            });
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Joining the workers first keeps the frame from racing an answer delivered on another
            // thread.
            Loop().JoinWorkers();
            Frames(1);
        }
    }
    // Keeps only messages that begin with the provider's prefix, so other services writing to the
    // same log do not disturb the exact comparisons. Searching backwards from position 0 can match
    // only at the start of the text.
    std::vector<std::string> ProviderLines() const {
        std::vector<std::string> out;
        for (auto& m : log.Messages(Engine::LogType::Log))
            if (m.rfind("lvlog: FirebaseRemoteConfig", 0) == 0) out.push_back(m);
        return out;
    }
    ~FirebaseRemoteConfigMobileTest() override { subscription.Dispose(); }

    // What one signal carried and when it came. The frame number lets a test compare the signal
    // with a getter's callback; the pointer is only compared, never followed.
    struct Fired {
        IRemoteConfig* provider;
        int64_t frame;
        bool onMain;
    };
    // A fixed time makes the fetch time on the log predictable: it is printed as 03/05/2024
    // 09:30:00.
    std::shared_ptr<Engine::ManualWallClock> clock =
        std::make_shared<Engine::ManualWallClock>(Engine::DateTime(2024, 3, 5, 9, 30, 0, Engine::DateTimeKind::Utc));
    std::shared_ptr<IRemoteConfig> provider;
    std::vector<Fired> fired;
    Engine::Subscription subscription;
};

TEST_F(FirebaseRemoteConfigMobileTest, StartsWithItsObjectFetchesOnceAndGoesLive) {
    Compose();
    EXPECT_FALSE(provider->IsConfigFetchedSucceed());
    // Composing alone makes no SDK call.
    EXPECT_THAT(sdk.Log->Lines(), IsEmpty());
    Run(3);
    EXPECT_TRUE(provider->IsConfigFetchedSucceed());
    EXPECT_THAT(ProviderLines(),
                ElementsAre(kInit, kAvailable, "lvlog: FirebaseRemoteConfig Fetch completed successfully!",
                            "lvlog: FirebaseRemoteConfig FetchComplete Success",
                            "lvlog: FirebaseRemoteConfig Remote data loaded and ready (last fetch time 03/05/2024 "
                            "09:30:00)."));
    // The zero passed to FetchAsync is the accepted age of cached values, so the fetch does not
    // settle for older ones. Activation comes last because fetched values take effect only with
    // it.
    EXPECT_THAT(sdk.Log->Lines(), ElementsAre("FirebaseApp.CheckAndFixDependenciesAsync()",
                                              "FirebaseRemoteConfig.FetchAsync(0.0)",
                                              "FirebaseRemoteConfig.ActivateAsync()"));
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].provider, provider.get());
    // The interface and the concrete type must resolve to one object; a second one would fetch on
    // its own and go live separately.
    EXPECT_EQ(container->Resolve<FirebaseRemoteConfigMobile>().get(), provider.get());
}

// One way in which the start-up ends without live values: what the SDK is scripted to answer, and
// the exact log lines and errors that must follow.
struct FailureCase {
    const char* name;
    Firebase::DependencyStatus dependencies;
    Firebase::FetchScript fetch;
    std::vector<std::string> lines;  // after the init line
    std::vector<std::string> errors;
};

class FirebaseFetchFailureTest : public FirebaseRemoteConfigMobileTest,
                                 public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FirebaseFetchFailureTest, IsLoggedAndLeavesTheProviderNotLive) {
    // Both scripts are set before Compose(), ahead of the frame in which the provider starts
    // asking.
    sdk.FirebaseApp->ScriptDependencyStatus(GetParam().dependencies);
    sdk.FirebaseRemoteConfig->ScriptFetch(GetParam().fetch);
    Compose();
    int setterCalls = 0;
    // A getter is left waiting through every failure, to show that its callback is not called with
    // the default either.
    provider->GetRemoteConfigIntValueAsync("lives", [&](int) { ++setterCalls; }, 7);
    // Many more frames than a start-up needs, so that a late retry or callback would still be
    // noticed.
    Run(30);
    auto lines = ProviderLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), kInit);
    EXPECT_EQ(std::vector(lines.begin() + 1, lines.end()), GetParam().lines);
    EXPECT_EQ(log.Messages(Engine::LogType::Error), GetParam().errors);
    EXPECT_FALSE(provider->IsConfigFetchedSucceed());
    // The server holds 12 for this key, but the answer stays the caller's default of 7.
    EXPECT_EQ(provider->GetRemoteConfigIntValue("lives", 7), 7);
    EXPECT_EQ(setterCalls, 0);
    EXPECT_THAT(fired, IsEmpty());
    // One fetch at most: there is no retry.
    EXPECT_LE(sdk.Log->Calls("FirebaseRemoteConfig").size(), 1u);
}

Firebase::FetchScript Fetch(Firebase::FetchScript::Outcome outcome, Firebase::LastFetchStatus status,
                            Firebase::FetchFailureReason reason = Firebase::FetchFailureReason::Invalid) {
    Firebase::FetchScript s;
    s.TaskOutcome = outcome;
    s.Status = status;
    s.FailureReason = reason;
    // Set for each script, but it shows on the log only when the failure reason is Throttled.
    s.ThrottledEndTime = Engine::DateTime(2024, 3, 5, 10, 0, 0, Engine::DateTimeKind::Utc);
    return s;
}

using Outcome = Firebase::FetchScript::Outcome;
// The task's outcome gives the first line after the dependency check and the fetch status gives
// the second. A failure then adds a line for its reason, except for Invalid, which adds none. The
// Pending case shows that the status decides: its task succeeded, yet the provider does not go
// live.
INSTANTIATE_TEST_SUITE_P(
    Ways, FirebaseFetchFailureTest,
    ::testing::Values(
        FailureCase{"MissingDependencies",
                    Firebase::DependencyStatus::UnavailableMissing,
                    {},
                    {"lvlog: FirebaseRemoteConfig CheckAndFixDependenciesAsync UnavailableMissing"},
                    {"Could not resolve all Firebase dependencies: UnavailableMissing"}},
        FailureCase{"Canceled",
                    Firebase::DependencyStatus::Available,
                    Fetch(Outcome::Canceled, Firebase::LastFetchStatus::Failure, Firebase::FetchFailureReason::Error),
                    {kAvailable, "lvlog: FirebaseRemoteConfig Fetch canceled.",
                     "lvlog: FirebaseRemoteConfig FetchComplete Failure",
                     "lvlog: FirebaseRemoteConfig Fetch failed for unknown reason"},
                    {}},
        FailureCase{"FaultedInvalid",
                    Firebase::DependencyStatus::Available,
                    Fetch(Outcome::Faulted, Firebase::LastFetchStatus::Failure, Firebase::FetchFailureReason::Invalid),
                    {kAvailable, "lvlog: FirebaseRemoteConfig Fetch encountered an error.",
                     "lvlog: FirebaseRemoteConfig FetchComplete Failure"},
                    {}},
        FailureCase{"Throttled",
                    Firebase::DependencyStatus::Available,
                    Fetch(Outcome::Faulted, Firebase::LastFetchStatus::Failure, Firebase::FetchFailureReason::Throttled),
                    {kAvailable, "lvlog: FirebaseRemoteConfig Fetch encountered an error.",
                     "lvlog: FirebaseRemoteConfig FetchComplete Failure",
                     "lvlog: FirebaseRemoteConfig Fetch throttled until 03/05/2024 10:00:00"},
                    {}},
        FailureCase{"Pending",
                    Firebase::DependencyStatus::Available,
                    Fetch(Outcome::Succeeded, Firebase::LastFetchStatus::Pending),
                    {kAvailable, "lvlog: FirebaseRemoteConfig Fetch completed successfully!",
                     "lvlog: FirebaseRemoteConfig FetchComplete Pending",
                     "lvlog: FirebaseRemoteConfig Latest Fetch call still pending."},
                    {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FirebaseRemoteConfigMobileTest, AFetchStatusOutsideTheKnownOnesIsAnErrorOnTheLog) {
    // The task succeeds, so the provider gets as far as judging the status. The value 7 matches
    // none it knows, which ends in a single logged exception and no activation.
    sdk.FirebaseRemoteConfig->ScriptFetch(Fetch(Outcome::Succeeded, static_cast<Firebase::LastFetchStatus>(7)));
    Compose();
    Run(3);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "ArgumentOutOfRangeException"));
    EXPECT_FALSE(provider->IsConfigFetchedSucceed());
}

TEST_F(FirebaseRemoteConfigMobileTest, GettersAnswerDefaultsUntilLiveAndTheRemoteValuesAfter) {
    // Kept from an earlier activation: the SDK knows these keys before this run's fetch.
    sdk.FirebaseRemoteConfig->SetActiveValues({{"lives", "9"}, {"title", "old"}});
    Compose();
    // The SDK already has 9 for this key, but the int getter does not use it before the provider
    // is live.
    EXPECT_EQ(provider->GetRemoteConfigIntValue("lives", 7), 7);
    // The string getter differs: it answers with the SDK's active value even before the provider
    // is live.
    EXPECT_EQ(provider->GetRemoteConfigStringValue("title", "none"), "old");
    // "flag" exists only on the server so far, not among the active values, so the default is
    // returned.
    EXPECT_EQ(provider->GetRemoteConfigStringValue("flag", "none"), "none");
    Run(2);
    ASSERT_TRUE(provider->IsConfigFetchedSucceed());
    EXPECT_EQ(provider->GetRemoteConfigIntValue("lives", 7), 12);
    // A text that is not a number yields the default here, where the ByteBrew provider throws.
    EXPECT_EQ(provider->GetRemoteConfigIntValue("bad", 7), 7);
    // 9000000000 is beyond the int range and gives the default rather than a cut-off number; the
    // long getter below reads it in full.
    EXPECT_EQ(provider->GetRemoteConfigIntValue("big", 7), 7);
    EXPECT_EQ(provider->GetRemoteConfigIntValue("missing", 7), 7);
    EXPECT_EQ(provider->GetRemoteConfigLongValue("big", 1), 9000000000);
    EXPECT_EQ(provider->GetRemoteConfigDoubleValue("ratio", 1.0), 0.25);
    EXPECT_EQ(provider->GetRemoteConfigFloatValue("ratio", 1.0f), 0.25f);
    EXPECT_EQ(provider->GetRemoteConfigFloatValue("title", 1.0f), 1.0f);
    EXPECT_EQ(provider->GetRemoteConfigStringValue("title", "none"), "new");
    // A boolean text that is not "true" or "false" reads false, whatever the default.
    EXPECT_FALSE(provider->GetRemoteConfigBoolValue("flag", true));
    EXPECT_FALSE(provider->GetRemoteConfigBoolValue("off", true));
    // Only a key without any value falls back to the default; compare "flag" above, which is
    // present and reads false.
    EXPECT_TRUE(provider->GetRemoteConfigBoolValue("missing", true));
}

TEST_F(FirebaseRemoteConfigMobileTest, AnswersFromTheSdksWorkerThreadReachTheProviderOnTheMainThread) {
    // Both SDK parts now answer from worker threads after a delay, so each step of the start-up
    // has to find its way back to the main loop.
    sdk.FirebaseApp->SetDefaultDelivery(Engine::Sdk::DeliveryScript::Worker(0.1));
    sdk.FirebaseRemoteConfig->SetDefaultDelivery(Engine::Sdk::DeliveryScript::Worker(0.1));
    Compose();
    Run(60);
    ASSERT_TRUE(provider->IsConfigFetchedSucceed());
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_TRUE(fired[0].onMain);
    EXPECT_EQ(sdk.FirebaseApp->DeliveryThreads().size(), 1u);
    // One thread for the fetch and one for the activation.
    EXPECT_EQ(sdk.FirebaseRemoteConfig->DeliveryThreads().size(), 2u);
    // The same five lines as in the direct start-up, so no step ran twice or went missing.
    EXPECT_EQ(ProviderLines().size(), 5u);
}

TEST_F(FirebaseRemoteConfigMobileTest, AWaitingGetterCalledBeforeLiveRunsOnceOnTheFrameItBecomesLive) {
    // Only the activation is slowed down, which leaves the getter below waiting over several
    // frames after the fetch is done.
    sdk.FirebaseRemoteConfig->ScriptActivateDelivery(Engine::Sdk::DeliveryScript::Worker(0.2));
    Compose();
    std::vector<std::pair<bool, int64_t>> got;
    // The default is true and the remote value false, so receiving false proves that the callback
    // was given the remote one.
    provider->GetRemoteConfigBoolValueAsync("off", [&](bool v) { got.push_back({v, Engine::Time::FrameCount()}); }, true);
    Run(40);
    ASSERT_EQ(fired.size(), 1u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].first);
    // The callback must come in the very frame of the signal, not one frame later.
    EXPECT_EQ(got[0].second, fired[0].frame);
}

TEST_F(FirebaseRemoteConfigMobileTest, AWaitingGetterCalledWhenLiveRunsOnTheNextFramesCheck) {
    Compose();
    Run(2);
    ASSERT_TRUE(provider->IsConfigFetchedSucceed());
    std::vector<std::string> got;
    provider->GetRemoteConfigStringValueAsync("title", [&](std::string v) { got.push_back(v); });
    provider->GetRemoteConfigIntValueAsync("lives", [&](int v) { got.push_back(std::to_string(v)); }, 0);
    // Even with a live provider the callback is not made inside the call, so callers can rely on
    // it coming later.
    EXPECT_THAT(got, IsEmpty());
    Run(1);
    // Both callbacks come in the same frame, in the order in which the getters were called.
    EXPECT_THAT(got, ElementsAre("new", "12"));
    // Further frames show that a served getter is finished and does not fire again.
    Run(3);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(FirebaseRemoteConfigMobileTest, ASubscribersErrorIsLoggedAndTheProviderStaysLive) {
    Compose();
    // Subscribed after Compose() but before the first frame, in time for the only signal of this
    // start-up.
    auto failing = Bus()->Subscribe<RemoteConfigFetchedSucceededSignal>(
        [](const RemoteConfigFetchedSucceededSignal&) { throw Engine::InvalidOperationException("subscriber failed"); });
    Run(2);
    EXPECT_TRUE(provider->IsConfigFetchedSucceed());
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "subscriber failed"));
    failing.Dispose();
}

TEST_F(FirebaseRemoteConfigMobileTest, AWaitingGetterEndsQuietlyWhenItsProviderGoes) {
    // With the dependencies unavailable the provider never goes live, so the getter is still
    // waiting when its provider is taken away.
    sdk.FirebaseApp->ScriptDependencyStatus(Firebase::DependencyStatus::UnavailableOther);
    Compose();
    int calls = 0;
    provider->GetRemoteConfigIntValueAsync("lives", [&](int) { ++calls; }, 0);
    Run(2);
    // The test's own reference would keep the provider alive beyond the container, so it is
    // dropped first.
    provider.reset();
    container->Dispose();
    // A wait that outlived its provider would show up in these frames, as a callback or as a
    // logged exception.
    Run(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
}

}  // namespace
}  // namespace ServiceImplementation::RemoteConfiguration
