/*
 * Drives the service that turns the engine's pause, resume and quit into bus signals and saves of
 * the user data, and checks the order of those effects. The fixture starts a container with the
 * service in it, notes the signals it hears in one list of strings, and reads the saved record
 * back from the preferences file. Time comes from a clock moved by hand, so the time away is
 * exact. Tests go through the loop, or call the service directly where a thrown exception has to
 * reach them.
 */
#include "framework/Utilities/ApplicationServices/MinimizeAppService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/KeyValueStore.h"
#include "engine/Kernel/WallClock.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/ApplicationServices/ApplicationServiceInstaller.h"
#include "framework/Utilities/LogService/LogService.h"
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"
#include "tests/framework/Utilities/UserData/UserDataProbe.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Grundwerk::Scripts::Utilities::ApplicationServices {
namespace {

using ::testing::ElementsAre;
using UserDataProbe::SoundSetting;

// Members are initialised in declaration order before the constructor body runs, so the file path,
// the user data service and the container are ready when the bindings are made.
class MinimizeAppServiceTest : public Engine::Testing::RuntimeFixture {
protected:
    MinimizeAppServiceTest() {
        RegisterFrameworkTypes();
        UserDataProbe::RegisterProbeRecords();
        // Set before the container starts the service, because a resume with no earlier pause
        // measures from the service's start.
        Engine::WallClock::Set(clock);
        container->Install<Engine::SignalBusInstaller>();
        // Binding the fixture's own user data service sends the saves of the service under test to
        // the temporary file.
        container->Bind<UserData::IHandleUserDataServices>().FromInstance(userData).AsSingle();
        container->Install<ApplicationServiceInstaller>();
        container->Start();
        auto bus = container->Resolve<Engine::SignalBus>();
        subscriptions.Add(bus->Subscribe<ApplicationPauseSignal>([this](const ApplicationPauseSignal& s) {
            events.push_back(s.PauseStatus ? "pause" : "resume");
        }));
        subscriptions.Add(
            bus->Subscribe<UpdateTimeAfterFocusSignal>([this](const UpdateTimeAfterFocusSignal& s) {
                // std::to_string prints six decimals, so 90.25 seconds become "away 90.250000".
                events.push_back("away " + std::to_string(s.MinimizeTime));
            }));
        subscriptions.Add(bus->Subscribe<ApplicationQuitSignal>([this] {
            // Reads the file while the signal is still being delivered, which tells whether the
            // save came before or after it.
            events.push_back(std::string("quit, stored: ") + (StoredVolume().empty() ? "no" : "yes"));
        }));
        // A record whose next save shows in the store.
        sound = userData->Load<SoundSetting>().Result();
    }
    ~MinimizeAppServiceTest() override {
        // The callbacks capture this, so they are cut off before the container goes and before the
        // event list is destroyed.
        subscriptions.Dispose();
        container->Dispose();
    }

    // Opens a second store on the same file, so the answer comes from what was written there and
    // not from the memory of the store in use. A missing record reads as an empty string.
    std::string StoredVolume() const { return Engine::KeyValueStore(file).GetString("LD-SoundSetting"); }

    std::shared_ptr<Engine::ManualWallClock> clock = std::make_shared<Engine::ManualWallClock>(
        Engine::DateTime(2024, 6, 1, 12, 0, 0, Engine::DateTimeKind::Utc), Engine::TimeSpan::FromHours(2));
    Engine::Testing::TempFolder folder;
    std::filesystem::path file = folder / "prefs.json";
    std::shared_ptr<UserData::HandleLocalUserDataServices> userData =
        UserData::HandleLocalUserDataServices::Create(std::make_shared<LogService::LogService>(),
                                                      std::make_shared<Engine::KeyValueStore>(file));
    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
    // The loaded record that the service saves: a change to its volume shows in the next stored
    // text.
    std::shared_ptr<SoundSetting> sound;
    Engine::CompositeDisposable subscriptions;
    std::vector<std::string> events;
};

TEST_F(MinimizeAppServiceTest, APauseSavesEverythingAndTheResumeReportsTheTimeAway) {
    // These five seconds pass before the pause and must not be counted: the time away is 90.25,
    // not 95.25.
    clock->Advance(Engine::TimeSpan::FromSeconds(5));
    Loop().SetPaused(true);
    // Stored before the pause callback returned.
    EXPECT_EQ(StoredVolume(), R"({"volume":0.75,"music":true})");
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Saved all data"));
    clock->Advance(Engine::TimeSpan::FromSeconds(90.25));
    Loop().SetPaused(false);
    EXPECT_THAT(events, ElementsAre("pause", "resume", "away 90.250000"));
}

TEST_F(MinimizeAppServiceTest, AResumeWithoutAPauseCountsFromTheServicesStart) {
    clock->Advance(Engine::TimeSpan::FromSeconds(30));
    Loop().SetPaused(false);
    EXPECT_THAT(events, ElementsAre("resume", "away 30.000000"));
    EXPECT_EQ(StoredVolume(), "");  // only going to the background saves
}

TEST_F(MinimizeAppServiceTest, AClockSetBackWhileAwayCountsAsNoTimeAway) {
    Loop().SetPaused(true);
    // Going back an hour gives a difference of -3600 seconds, which is reported as 0.
    clock->Advance(Engine::TimeSpan::FromHours(-1));
    Loop().SetPaused(false);
    EXPECT_THAT(events, ElementsAre("pause", "resume", "away 0.000000"));
}

TEST_F(MinimizeAppServiceTest, QuittingSignalsFirstThenSaves) {
    Loop().Quit();
    // The subscriber still finds an empty store; the record is there once Quit has returned.
    EXPECT_THAT(events, ElementsAre("quit, stored: no"));
    EXPECT_EQ(StoredVolume(), R"({"volume":0.75,"music":true})");
}

TEST_F(MinimizeAppServiceTest, AFailingSubscriberDoesNotStopTheSave) {
    auto bus = container->Resolve<Engine::SignalBus>();
    // These throw beside the fixture's recorders, which still have to note the signals.
    subscriptions.Add(
        bus->Subscribe<ApplicationPauseSignal>([] { throw std::runtime_error("subscriber bug"); }));
    subscriptions.Add(
        bus->Subscribe<ApplicationQuitSignal>([] { throw std::runtime_error("subscriber bug"); }));
    // Called directly, so that the exception reaches the test once the save has been made.
    auto service = container->Resolve<MinimizeAppService>();
    EXPECT_THROW(service->OnApplicationPause(true), std::runtime_error);
    EXPECT_EQ(StoredVolume(), R"({"volume":0.75,"music":true})");
    clock->Advance(Engine::TimeSpan::FromSeconds(2));
    EXPECT_THROW(service->OnApplicationPause(false), std::runtime_error);
    // The away signal follows although a subscriber to the resume signal threw, so the two seconds
    // are still reported.
    EXPECT_THAT(events, ElementsAre("pause", "resume", "away 2.000000"));
    // A new value tells the quit save from the one made at the pause, which stored 0.75.
    sound->volume = 0.5f;
    EXPECT_THROW(service->OnApplicationQuit(), std::runtime_error);
    EXPECT_EQ(StoredVolume(), R"({"volume":0.5,"music":true})");
}

TEST_F(MinimizeAppServiceTest, OneServiceLivesOnItsOwnKeptObjectAndStopsWithTheContainer) {
    auto service = container->Resolve<MinimizeAppService>();
    EXPECT_EQ(container->Resolve<MinimizeAppService>(), service);
    Engine::GameObject* go = Engine::GameObject::Find("MinimizeAppService");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<MinimizeAppService>(), service.get());
    EXPECT_EQ(go->GetScene().Name(), "DontDestroyOnLoad");
    Engine::SceneManager::RegisterScene("Level", [](Engine::Scene) {});
    Engine::SceneManager::LoadScene("Level");
    Loop().SetPaused(true);
    EXPECT_THAT(events, ElementsAre("pause")) << "kept across scene loads, heard once";

    // The handle can be asked about the object after its destruction, when the raw pointer would
    // dangle.
    Engine::Handle<Engine::GameObject> object(go);
    events.clear();
    // Drops the test's own reference, so that it does not keep the service alive past the
    // container.
    service.reset();
    subscriptions.Dispose();
    container->Dispose();
    // Silent at once, although its object only goes at the end of the frame: no signal, no save.
    sound->volume = 0.5f;
    Loop().SetPaused(true);
    Loop().Quit();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(StoredVolume(), R"({"volume":0.75,"music":true})");
    Frames(1);
    EXPECT_FALSE(object.IsAlive());
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "destroyed while its container"));
}

TEST_F(MinimizeAppServiceTest, AServiceAddedWithoutTheContainerSaysSo) {
    // Two services now hear the pause: the stray one has no injected dependencies and logs an
    // exception, while the container's still signals.
    Engine::GameObject::Create("Stray").AddComponent<MinimizeAppService>();
    Loop().SetPaused(true);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Exception, "MinimizeAppService on 'Stray' has not been injected"));
    EXPECT_THAT(events, ElementsAre("pause")) << "the bound one still works";
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
