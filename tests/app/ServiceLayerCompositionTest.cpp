// The app, composed as the executable composes it, run headless for a few seconds: its
// analytics and remote-configuration calls land in the data folder's call log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProjectComposition.h"
#include "engine/Composition/ProjectContext.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/KeyValueStore.h"
#include "engine/Kernel/Paths.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Sdk/Core/CallLogFile.h"
#include "game/GameTypes.h"
#include "services/ServiceImplementation/RemoteConfig/IRemoteConfig.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"
#include "engine/Runtime/Runtime.h"

namespace {

// The scratch folder is a member, so it exists before the constructor's body runs and is removed
// only after the destructor's body has finished. The project is therefore disposed while its data
// folder is still there.
class ServiceLayerCompositionTest : public Engine::Testing::RuntimeFixture {
protected:
    ServiceLayerCompositionTest() {
        // The paths and the store are pointed at the scratch folder before anything is composed,
        // so the run does not touch a user's data.
        Engine::Paths::SetPersistentDataPath(folder / "data");
        Engine::Runtime::Current().Store().Open(folder / "data" / "prefs.json");
        Engine::Runtime::Current().Store().DeleteAll();
        Lorvane::Snapfolk::RegisterGameTypes();
    }
    ~ServiceLayerCompositionTest() override {
        // The project goes first, then the scenes, and the data path is reset last, so that
        // whatever is written while closing down still goes to the scratch folder.
        Engine::Runtime::Current().Project().Dispose();
        Engine::Runtime::Current().Scenes().Reset();
        Engine::Paths::Reset();
    }

    // "Sdk.Call" of each line, with the event name for events.
    std::vector<std::string> CallLog() const {
        // A line with sdk "FirebaseAnalytics", call "LogEvent" and first argument "game_launched"
        // becomes "FirebaseAnalytics.LogEvent game_launched"; a call that is not an event stays
        // "Sdk.Call".
        std::vector<std::string> calls;
        std::istringstream lines(Engine::Testing::TempFolder::Read(folder / "data" / Engine::Sdk::CallLogFile::kFileName));
        for (std::string line; std::getline(lines, line);) {
            auto json = Engine::Json::Parse(line);
            std::string call = json["sdk"].get<std::string>() + "." + json["call"].get<std::string>();
            const std::string method = json["call"].get<std::string>();
            if (method == "LogEvent" || method == "NewCustomEvent" || method == "SendEvent")
                call += " " + json["args"][0].get<std::string>();
            calls.push_back(call);
        }
        return calls;
    }

    Engine::Testing::TempFolder folder;
};

TEST_F(ServiceLayerCompositionTest, TheAppWritesItsAnalyticsAndRemoteConfigCallsToTheDataFolder) {
    auto& context = Engine::Runtime::Current().Project().Install(Lorvane::Snapfolk::App::InstallProject);
    auto project = context.Container();
    for (int frame = 0; frame < 180; ++frame) {
        // Finishes the background work before each frame, so the number of frames needed does not
        // depend on how the threads are scheduled.
        Loop().JoinWorkers();
        Frames(1);
    }
    EXPECT_TRUE(project->Resolve<ServiceImplementation::RemoteConfiguration::IRemoteConfig>()->IsConfigFetchedSucceed());
    EXPECT_TRUE(project->Resolve<ServiceImplementation::RemoteConfiguration::IInGameRemoteConfig>()->IsConfigFetchedSucceed());
    EXPECT_TRUE(project->Resolve<Lorvane::Panekit::Panekit::Scenes::FeaturesConfig::PanekitFeatureConfig>()->IsVFXEnable());
    project.reset();

    const auto calls = CallLog();
    // Gives the position of the first such call and is a check in itself: an absent call fails the
    // test and prints the whole log. That is why some uses below ignore the result.
    auto at = [&](const std::string& call) {
        auto it = std::find(calls.begin(), calls.end(), call);
        EXPECT_NE(it, calls.end()) << call << " is not in " << ::testing::PrintToString(calls);
        return it - calls.begin();
    };
    // The SDK has to be checked before its values are fetched, and fetched before they are
    // activated.
    EXPECT_LT(at("FirebaseApp.CheckAndFixDependenciesAsync"), at("FirebaseRemoteConfig.FetchAsync"));
    EXPECT_LT(at("FirebaseRemoteConfig.FetchAsync"), at("FirebaseRemoteConfig.ActivateAsync"));
    EXPECT_LT(at("ByteBrew.InitializeByteBrew"), at("ByteBrew.RemoteConfigsUpdated"));
    EXPECT_LT(at("FirebaseAnalytics.LogEvent game_launched"), at("FirebaseAnalytics.LogEvent session_started"));
    at("ByteBrew.NewCustomEvent game_launched");
    at("FirebaseAnalytics.SetUserProperty");
    // The feature switches read their keys once the values are live.
    EXPECT_LT(at("FirebaseRemoteConfig.ActivateAsync"), at("FirebaseRemoteConfig.GetValue"));
    // Without a dev key in the kit configuration, AppsFlyer is not set up and receives nothing.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("AppsFlyer", 0) == 0; }),
              0);
}

}  // namespace
