// The analytics service: the start gate, the user-property bag and what Start reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Kernel/Guid.h"
#include "engine/Kernel/WallClock.h"
#include "services/Core/AnalyticServices/AnalyticServices.h"
#include "tests/services/ServiceTestContainer.h"
#include "tests/support/TempFolder.h"

namespace Core::AnalyticServices {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the trackers would receive: the event's type and the changed properties it carries.
struct Sent {
    std::string type;
    std::string props;  // key=value, in order
};

// Listens on the signal bus in place of the trackers: a tracked event is flattened to a Sent, and
// a user id goes to userIds. The service is a member, so it exists before the constructor body
// sets the clock and starts the container; the tests decide when to call its Start.
class AnalyticServicesTest : public Testing::ServiceTestContainer {
protected:
    AnalyticServicesTest() {
        // The install dates and ages expected below are worked out from this fixed time.
        Engine::WallClock::Set(clock);
        container->DeclareSignal<EventTrackedSignal>();
        container->DeclareSignal<SetUserIdSignal>();
        container->Start();
        subscriptions.Add(Bus()->Subscribe<EventTrackedSignal>([this](const EventTrackedSignal& s) {
            std::string props;
            // A null set of changes leaves props empty; otherwise the pairs are joined by single
            // spaces in their own order.
            if (s.ChangedProps)
                for (const auto& [key, value] : *s.ChangedProps)
                    props += (props.empty() ? "" : " ") + key + "=" + value.Text().value_or("null");
            // typeid on the dereferenced event gives its dynamic type, so the name is that of the
            // concrete event.
            sent.push_back({Engine::TypeRegistry::Instance().Find(typeid(*s.TrackedEvent))->Name(), props});
        }));
        subscriptions.Add(Bus()->Subscribe<SetUserIdSignal>(
            [this](const SetUserIdSignal& s) { userIds.push_back(s.UserId.value_or("null")); }));
    }
    // The handlers capture this, so they are detached while sent and userIds still exist.
    ~AnalyticServicesTest() override { subscriptions.Dispose(); }

    std::vector<std::string> Types() const {
        std::vector<std::string> out;
        for (auto& s : sent) out.push_back(s.type);
        return out;
    }

    std::shared_ptr<Engine::ManualWallClock> clock =
        std::make_shared<Engine::ManualWallClock>(Engine::DateTime(2026, 12, 20, 13, 9, 22, Engine::DateTimeKind::Utc));
    Engine::Testing::TempFolder folder;
    std::shared_ptr<Engine::KeyValueStore> store = std::make_shared<Engine::KeyValueStore>(folder / "prefs.json");
    std::shared_ptr<DeviceInfo> device = DeviceInfo::Create(store);
    AnalyticServices services{device, Bus()};
    std::vector<Sent> sent;
    std::vector<std::string> userIds;
    Engine::CompositeDisposable subscriptions;
};

// Events wait until Start, then go out in the order they were tracked, with GameLaunched behind
// them.
TEST_F(AnalyticServicesTest, EventsTrackedBeforeStartGoOutInOrderAheadOfTheLaunch) {
    services.Track<FocusIn>();
    services.Track<Heartbeat>();
    services.Track<FocusOut>();
    EXPECT_THAT(sent, IsEmpty());
    services.Start();
    EXPECT_THAT(Types(), ElementsAre("FocusIn", "Heartbeat", "FocusOut", "GameLaunched"));
    // The first released event carries what Start set; the launch carries nothing.
    EXPECT_NE(sent[0].props.find("platform_name=Android"), std::string::npos);
    EXPECT_EQ(sent[1].props, "");
    EXPECT_EQ(sent[3].props, "");
}

TEST_F(AnalyticServicesTest, StartReportsTheLaunchWithTheDeviceAndInstallProperties) {
    services.Start();
    services.Start();
    ASSERT_THAT(Types(), ElementsAre("GameLaunched"));
    // The id is generated, so it is read back and spliced into the expected text. The timestamp
    // 1797772162000 is the clock's time, 2026-12-20 13:09:22 UTC, in milliseconds since 1970.
    const std::string installId = device->InstallId();
    EXPECT_EQ(sent[0].props, "device_locale=English device_model=Headless Linux platform_name=Android "
                             "game_is_testflight=False game_install_mode=developerbuild install_id=" +
                                 installId + " install_date=20261220 install_timestamp=1797772162000 install_age=0");
    EXPECT_EQ(store->GetString("sdk.install_date"), "12/20/2026 13:09:22");
    EXPECT_EQ(device->Platform, "Android");
}

TEST_F(AnalyticServicesTest, AnInstallDateDaysAgoGivesItsAgeInWholeDays) {
    store->SetString("sdk.install_id", "5d5b7e0e-0000-4000-8000-000000000001");
    // One second short of three days before the clock's time, so the age rounds down to 2. The
    // values are written after DeviceInfo was created and still count, so it does not fix them at
    // creation.
    store->SetString("sdk.install_date", "12/17/2026 13:09:23");
    services.Start();
    auto& p = services.UserProperties();
    EXPECT_EQ(p.InstallDate(), "20261217");
    EXPECT_EQ(p.InstallAge(), 2);
    EXPECT_EQ(p.InstallTimestamp(), 1797512963000.0);
}

TEST_F(AnalyticServicesTest, AChangeRidesOnTheNextEventOnlyOnce) {
    services.Start();
    auto& p = services.UserProperties();
    p.SetUserId("u1");
    // Repeating the value and passing nullopt are both ignored, so one SetUserIdSignal goes out
    // and user_id stays u1.
    p.SetUserId("u1");
    p.SetUserId(std::nullopt);
    // LevelMax is turned into the key level_max, so both calls address one property.
    p.Set("LevelMax", 5);
    p.Set("level_max", 5);
    services.Track<Heartbeat>();
    services.Track<Heartbeat>();
    EXPECT_EQ(sent[1].props, "user_id=u1 level_max=5");
    EXPECT_EQ(sent[2].props, "");
    EXPECT_THAT(userIds, ElementsAre("u1"));
    // Another kind is another value.
    EXPECT_TRUE(p.Set("level_max", int64_t{5}));
}

TEST_F(AnalyticServicesTest, SettingTheLocationTracksTheChangeWithThePreviousOne) {
    services.Start();
    auto& p = services.UserProperties();
    p.SetLocation("A");
    p.SetLocation("B");
    // Setting the current location again does nothing: no third event, and the previous location
    // stays A.
    p.SetLocation("B");
    EXPECT_EQ(p.LocationPrev(), "A");
    ASSERT_THAT(Types(), ElementsAre("GameLaunched", "LocationChange", "LocationChange"));
    EXPECT_EQ(sent[2].props, "location=B location_prev=A");
}

TEST_F(AnalyticServicesTest, ReadingAPropertyAsTheWrongKindLogsAndAnswersTheDefault) {
    auto& p = services.UserProperties();
    p.Set("UserId", 42);
    p.Set("ConsentAds", "yes");
    EXPECT_FALSE(p.UserId().has_value());
    EXPECT_FALSE(p.ConsentAds());
    // A property that was not set gives 0 without an error line.
    EXPECT_EQ(p.InstallAge(), 0);
    // The errors name the type that was asked for, not the stored one: 42 is an integer, yet the
    // text says String.
    EXPECT_THAT(log.Messages(Engine::LogType::Error),
                ElementsAre("attempted to get user_id by wrong type String",
                            "attempted to get consent_ads by wrong type Boolean"));
}

TEST_F(AnalyticServicesTest, TheInstallationIsCreatedOnceAndIsFirstLaunchIsTrueOnlyAtItsFirstRead) {
    const std::string id = device->InstallId();
    Engine::Guid parsed;
    EXPECT_TRUE(Engine::Guid::TryParse(id, parsed));
    EXPECT_EQ(id.size(), 36u);
    // A day later the id and date are still the first ones, so they are kept once created, not
    // worked out on each read.
    clock->Advance(Engine::TimeSpan::FromDays(1));
    EXPECT_EQ(device->InstallId(), id);
    EXPECT_EQ(store->GetString("sdk.install_date"), "12/20/2026 13:09:22");
    EXPECT_TRUE(device->IsFirstLaunch());
    EXPECT_FALSE(device->IsFirstLaunch());
    // A new DeviceInfo over the same store also answers false, so the first read is remembered
    // beyond the object.
    EXPECT_FALSE(DeviceInfo::Create(store)->IsFirstLaunch());
}

}  // namespace
}  // namespace Core::AnalyticServices
