// The app's local back-end: stand-ins scripted from the answers file, every call written to the
// call log file.
#include <gtest/gtest.h>

#include <string>

#include "engine/Kernel/Paths.h"
#include "engine/Sdk/LocalSdkBackend.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Engine::Testing {
namespace {

class LocalSdkBackendTest : public RuntimeFixture {
protected:
    // The resources path set by WithAnswers outlives the test unless it is reset. This body runs
    // before the members are destroyed, so the path is reset while the folder it points to still
    // exists.
    ~LocalSdkBackendTest() override { Paths::Reset(); }

    // Answers from a resources folder of the test's own.
    Sdk::SdkStandIns WithAnswers(const std::string& json) {
        // The file and the path must be in place before Create, which reads the answers and
        // reports errors in them right away.
        std::filesystem::create_directories(folder / "res" / "GameConfigs");
        TempFolder::Write(folder / "res" / "GameConfigs" / "LocalSdkBackend.json", json);
        Paths::SetResourcesPath(folder / "res");
        return Sdk::LocalSdkBackend::Create(folder / "calls.jsonl");
    }
    void RunUntilIdle(const Sdk::SdkStandIn& standIn) {
        for (int i = 0; i < 200 && standIn.PendingDeliveries() > 0; ++i) {
            Loop().JoinWorkers();
            Frames(1);
        }
    }

    TempFolder folder;
};

TEST_F(LocalSdkBackendTest, RemoteValuesComeFromTheAnswersFileAfterTheLatency) {
    auto sdk = WithAnswers(R"({"latencySeconds": 0.2,
        "firebase": {"remoteValues": {"interval_load_ads": "7"}},
        "byteBrew": {"remoteValues": {"racing_event_max_score": "900"}}})");
    auto fetch = sdk.FirebaseRemoteConfig->FetchAsync(TimeSpan::Zero);
    // Half of the 0.2 s latency has passed, so the answer must still be outstanding.
    Frames(6);  // 0.1 s
    EXPECT_FALSE(fetch.IsCompleted());
    RunUntilIdle(*sdk.FirebaseRemoteConfig);
    ASSERT_TRUE(fetch.IsCompletedSuccessfully());
    ASSERT_FALSE(sdk.FirebaseRemoteConfig->DeliveryThreads().empty());
    // Activation is a second asynchronous step with its own delivery, and the fetched values can
    // only be read after it.
    auto activate = sdk.FirebaseRemoteConfig->ActivateAsync();
    RunUntilIdle(*sdk.FirebaseRemoteConfig);
    ASSERT_TRUE(activate.IsCompleted());
    EXPECT_EQ(sdk.FirebaseRemoteConfig->GetValue("interval_load_ads"), "7");

    int updates = 0;
    // The callback is registered before the initialization that triggers the update, and the later
    // count proves that exactly one update arrives.
    sdk.ByteBrew->RemoteConfigsUpdated([&] { ++updates; });
    sdk.ByteBrew->InitializeByteBrew();
    RunUntilIdle(*sdk.ByteBrew);
    EXPECT_TRUE(sdk.ByteBrew->IsByteBrewInitialized());
    EXPECT_EQ(updates, 1);
    // The file's 900 wins over the fallback of 1000 passed by the caller.
    EXPECT_EQ(sdk.ByteBrew->GetRemoteConfigForKey("racing_event_max_score", "1000"), "900");

    const std::string calls = TempFolder::Read(folder / "calls.jsonl");
    EXPECT_NE(calls.find(R"("call":"FetchAsync")"), std::string::npos);
    EXPECT_NE(calls.find(R"("call":"InitializeByteBrew")"), std::string::npos);
}

TEST_F(LocalSdkBackendTest, ABrokenAnswersFileIsAnErrorAndServesNoRemoteValues) {
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"not json", "{"},
        {"unknown status", R"({"firebase": {"dependencyStatus": "Fine"}})"},
        {"value not a text", R"({"firebase": {"remoteValues": {"k": 1}}})"},
        {"negative latency", R"({"latencySeconds": -1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the error count afresh, so the one error expected below belongs to this case and
        // not to an earlier one.
        log.Clear();
        auto sdk = WithAnswers(c.json);
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        // The back-end stays usable after the error: fetching and activating still run to the end,
        // but k gets no value, even in the case whose file mentions it with a number instead of a
        // text.
        auto fetch = sdk.FirebaseRemoteConfig->FetchAsync(TimeSpan::Zero);
        RunUntilIdle(*sdk.FirebaseRemoteConfig);
        auto activate = sdk.FirebaseRemoteConfig->ActivateAsync();
        RunUntilIdle(*sdk.FirebaseRemoteConfig);
        EXPECT_EQ(sdk.FirebaseRemoteConfig->GetValue("k"), "");
    }
}

TEST_F(LocalSdkBackendTest, TheShippedAnswersFileIsValid) {
    // WithAnswers is not used here, so the resources path is left alone and the app's own answers
    // file is read. The expected interval of 15 must be changed together with that file.
    auto sdk = Sdk::LocalSdkBackend::Create(folder / "calls.jsonl");
    EXPECT_EQ(log.Count(LogType::Error), 0u) << ::testing::PrintToString(log.Messages(LogType::Error));
    auto fetch = sdk.FirebaseRemoteConfig->FetchAsync(TimeSpan::Zero);
    RunUntilIdle(*sdk.FirebaseRemoteConfig);
    auto activate = sdk.FirebaseRemoteConfig->ActivateAsync();
    RunUntilIdle(*sdk.FirebaseRemoteConfig);
    EXPECT_TRUE(activate.IsCompletedSuccessfully());
    EXPECT_EQ(sdk.FirebaseRemoteConfig->GetValue("interstitial_ad_interval"), "15");
}

}  // namespace
}  // namespace Engine::Testing
