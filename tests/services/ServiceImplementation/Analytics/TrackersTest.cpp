// The three trackers, composed by the analytics installer, against the SDK stand-ins' call log:
// naming, renames, filters, validation, value types, user properties and ad revenue.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Kernel/KeyValueStore.h"
#include "engine/Kernel/Paths.h"
#include "engine/Scene/GameObject.h"
#include "framework/Models/VMXConfig.h"
#include "services/Core/AnalyticServices/AnalyticServicesInstaller.h"
#include "services/Core/AnalyticServices/IAnalyticServices.h"
#include "services/ServiceImplementation/Analytics/AppsflyerTracker.h"
#include "services/ServiceImplementation/Analytics/ByteBrewTracker.h"
#include "services/ServiceImplementation/Analytics/FirebaseAnalyticTracker.h"
#include "services/ServiceImplementation/Analytics/TrackerText.h"
#include "tests/services/ServiceTestContainer.h"
#include "tests/support/TempFolder.h"
#include "engine/Runtime/Runtime.h"

namespace ServiceImplementation::Analytics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records as the game's event vocabulary declares them.
struct LevelStart : IEvent {
    int level = 0;
    int gold = 0;
    LevelStart() = default;
    // Lets Track<LevelStart>(3, 10) build the record in place from its arguments.
    LevelStart(int l, int g) : level(l), gold(g) {}
    // The described members are what the trackers read; their order here is the order of the
    // parameters in the expected texts.
    BOOST_DESCRIBE_CLASS(LevelStart, (IEvent), (level, gold), (), ())
};
struct LevelWin : IEvent {
    int level = 0;
    int timeSpent = 0;
    BOOST_DESCRIBE_CLASS(LevelWin, (IEvent), (level, timeSpent), (), ())
};
// Holds one field for each kind of value, so a single event shows how each SDK is given integers,
// fractions, flags, texts and missing values.
struct Typed : IEvent {
    // Too large for 32 bits, so a narrowing on the way to an SDK would change the expected digits.
    int64_t loadingMilis = 9000000000;
    float ratio = 0.5f;
    double price = 1.25;
    bool success = true;
    std::string placememt = "end_game";
    // Left without a value on purpose: Firebase receives the text "null" for it, AppsFlyer a real
    // null.
    std::optional<std::string> none;
    BOOST_DESCRIBE_CLASS(Typed, (IEvent), (loadingMilis, ratio, price, success, placememt, none), (), ())
};
// Described but left out of the fixture's Engine::Register calls, so a tracker that looks the type
// up fails.
struct NotRegistered : IEvent {
    int level = 1;
    BOOST_DESCRIBE_CLASS(NotRegistered, (IEvent), (level), (), ())
};

// An empty key map is reported as an error during set-up, so the default holds one pair that
// matches no event or field used here.
std::shared_ptr<AnalyticsEventCustomizationConfig> Custom(std::map<std::string, std::string> keys = {{"unused", "x"}}) {
    auto c = std::make_shared<AnalyticsEventCustomizationConfig>();
    c->CustomEventKeys = std::move(keys);
    return c;
}

// Registers the test records and gives the process-wide store a temporary folder. Kit settings and
// customization configs are left to the tests, which must bind them before Compose(), because the
// trackers set themselves up while it runs.
class TrackersTest : public Core::Testing::ServiceTestContainer {
protected:
    TrackersTest() {
        Engine::Register<LevelStart>();
        Engine::Register<LevelWin>();
        Engine::Register<Typed>();
        Engine::Paths::SetPersistentDataPath(folder.Path());
        Engine::Runtime::Current().Store().Open(folder / "prefs.json");
        Engine::Runtime::Current().Store().DeleteAll();
    }
    ~TrackersTest() override {
        container->Dispose();
        Engine::Paths::Reset();
    }

    // The kit configuration with these analytics settings.
    void Kit(const std::string& analyticConfig) {
        // The argument is the text of one JSON object; it becomes the only element of gameConfigs
        // before the whole is read as a VMXConfig.
        auto kit = nlohmann::json::parse(R"({"gameConfigs": [)" + analyticConfig + "]}").get<Models::VMXConfig>();
        container->Bind<Models::VMXConfig>().FromInstance(std::make_shared<Models::VMXConfig>(kit)).AsSingle();
    }
    void Compose() {
        container->Install<AnalyticServicesInstaller>();
        container->Start();
        services = container->Resolve<IAnalyticServices>();
        services->Start();
        // Set-up calls and the launch event have already been logged by now. Clearing both logs
        // leaves only what the test itself causes. No frame has run yet, so the session controller
        // has not tracked its session either.
        sdk.Log->Clear();
        log.Clear();
    }
    // Lines are picked by the SDK's name, and AppsFlyer and AppsFlyerAdRevenue are two separate
    // names with separate lists.
    std::vector<std::string> Sent(const char* sdkName) const { return sdk.Log->Lines(sdkName); }

    // Gives AppsFlyer its dev key. Tests that leave these settings out get a tracker that drops
    // its events, which is why they expect nothing from AppsFlyer.
    static constexpr const char* kAppsflyer =
        R"({"$type": "Core.AnalyticServices.AnalyticConfig", "appsflyerDevKeyAndroid": "dev-key", "appsflyerIsDebug": true})";
    Engine::Testing::TempFolder folder;
    std::shared_ptr<IAnalyticServices> services;
};

TEST_F(TrackersTest, ARecordIsNamedAndFilledFromItsTypeAndFieldsForEveryTracker) {
    Kit(kAppsflyer);
    Compose();
    // The type name LevelStart turns into level_start. Firebase gets 3 and 10 as numbers, the
    // other two SDKs get them as texts, while the ByteBrew log line still shows the values before
    // that conversion.
    services->Track<LevelStart>(3, 10);
    EXPECT_THAT(Sent("FirebaseAnalytics"), ElementsAre(R"(FirebaseAnalytics.LogEvent("level_start", {"level":3,"gold":10}))"));
    EXPECT_THAT(Sent("AppsFlyer"), ElementsAre(R"(AppsFlyer.SendEvent("level_start", {"level":"3","gold":"10"}))"));
    EXPECT_THAT(Sent("ByteBrew"), ElementsAre(R"(ByteBrew.NewCustomEvent("level_start", {"level":"3","gold":"10"}))"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, R"(Firebase: OnEvent - level_start - {"level":3,"gold":10})"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Appsflyer: On Event level_start"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, R"(ByteBrew: OnEvent - level_start - {"level":3,"gold":10})"));
}

TEST_F(TrackersTest, ValuesKeepTheirKindsAsEachSdkTakesThem) {
    Kit(kAppsflyer);
    Compose();
    // Firebase takes numbers as numbers but the flag as the text "true"; AppsFlyer takes texts
    // throughout and spells the flag "True". The field name loadingMilis becomes loading_milis for
    // both.
    services->Track<Typed>();
    EXPECT_THAT(Sent("FirebaseAnalytics"),
                ElementsAre(R"(FirebaseAnalytics.LogEvent("typed", {"loading_milis":9000000000,"ratio":0.5,"price":1.25,"success":"true","placememt":"end_game","none":"null"}))"));
    EXPECT_THAT(Sent("AppsFlyer"),
                ElementsAre(R"(AppsFlyer.SendEvent("typed", {"loading_milis":"9000000000","ratio":"0.5","price":"1.25","success":"True","placememt":"end_game","none":null}))"));
}

TEST_F(TrackersTest, RenamesFiltersAndIgnoresApplyPerTracker) {
    // The keys are the names as declared in C++, LevelStart and gold, not their snake case forms.
    // One map renames both events and fields.
    auto firebase = Custom({{"LevelStart", "lvl_start"}, {"gold", "coins"}});
    // The include list is compared with the name after renaming, hence "lvl_start". As the list is
    // not empty, level_win and the launch events never reach Firebase.
    firebase->IncludeEvents = {"lvl_start"};
    auto bytebrew = Custom();
    bytebrew->Ignore<GameLaunched>();
    // Each config is bound to one tracker only, so ByteBrew still sends level_start and gold under
    // their usual names.
    container->Bind<AnalyticsEventCustomizationConfig>().FromInstance(firebase).WhenInjectedInto<FirebaseAnalyticTracker>();
    container->Bind<AnalyticsEventCustomizationConfig>().FromInstance(bytebrew).WhenInjectedInto<ByteBrewTracker>();
    Compose();
    services->Track<LevelStart>(3, 10);
    services->Track<LevelWin>();
    services->Track<GameLaunched>("id", false);
    // SessionStarted derives from GameLaunched, which ByteBrew ignores, and is still expected to
    // arrive.
    services->Track<SessionStarted>("id", false);
    EXPECT_THAT(Sent("FirebaseAnalytics"), ElementsAre(R"(FirebaseAnalytics.LogEvent("lvl_start", {"level":3,"coins":10}))"));
    // An ignored type drops that exact type only.
    EXPECT_THAT(Sent("ByteBrew"),
                ElementsAre(R"(ByteBrew.NewCustomEvent("level_start", {"level":"3","gold":"10"}))",
                            R"(ByteBrew.NewCustomEvent("level_win", {"level":"0","time_spent":"0"}))",
                            R"(ByteBrew.NewCustomEvent("session_started", {"install_id":"id","first_launch":"False"}))"));
}

struct RefusedName {
    const char* name;
    // Optional because a null name and an empty one are different cases: the first answers "Name
    // is null", the second fails the check for a leading letter.
    std::optional<std::string> text;
    const char* reason;
};

TEST_F(TrackersTest, FirebaseRefusesNamesThatBreakItsRules) {
    const RefusedName cases[] = {
        {"null", std::nullopt, "Name is null"},
        {"41 characters", std::string(41, 'a'), "Name is too long"},
        {"digit first", "1abc", "Name does not start with letter"},
        {"underscore first", "_abc", "Name does not start with letter"},
        {"empty", "", "Name does not start with letter"},
        {"dash", "abc-d", "Name contains special characters"},
        {"blank", "level start", "Name contains special characters"},
        {"ga_", "ga_level", "Name is reserved from google"},
        {"firebase_", "firebase_level", "Name is reserved from google"},
        {"google_", "google_level", "Name is reserved from google"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirebaseAnalyticTracker::IsNameValid(c.text), c.reason);
    }
    // Forty characters is the longest name accepted, one below the refused case of 41. Capitals
    // pass, and so do digits and underscores after the first letter.
    EXPECT_EQ(FirebaseAnalyticTracker::IsNameValid(std::string(40, 'a')), "Valid");
    EXPECT_EQ(FirebaseAnalyticTracker::IsNameValid("Level_2"), "Valid");

    Compose();
    // The first of four events, of which Firebase takes only the last: this one fails by its name,
    // the next by a key, the third by a value.
    services->Track<CustomEvent>("ga_level");
    EventData badKey;
    // The event name "level" is fine; the one bad key is enough to hold back the whole event.
    badKey.Add("1bad", 3);
    services->Track<CustomEvent>("level", badKey);
    EventData longValue, okValue;
    // Values may have up to 100 characters, so 101 is refused and 100, in the event after it, goes
    // through.
    longValue.Add("text", std::string(101, 'x'));
    okValue.Add("text", std::string(100, 'x'));
    services->Track<CustomEvent>("too_long", longValue);
    services->Track<CustomEvent>("just_fits", okValue);
    EXPECT_THAT(Sent("FirebaseAnalytics"),
                ElementsAre(R"(FirebaseAnalytics.LogEvent("just_fits", "text", ")" + std::string(100, 'x') + R"("))"));
    EXPECT_THAT(log.Messages(Engine::LogType::Error),
                ElementsAre("Firebase: Event name error: ga_level Name is reserved from google",
                            "Parameter name error: [1bad, 3] Name does not start with letter",
                            "Parameter value error: " + std::string(101, 'x') + " Parameter too long"));
    // The other trackers have no such rules.
    EXPECT_EQ(Sent("ByteBrew").size(), 4u);
}

TEST_F(TrackersTest, ACustomEventGoesUnderItsOwnNameWithItsOwnParameters) {
    Compose();
    // A custom event's name is sent as written, without the snake case conversion given to type
    // names. "Inters_Display_end_game" and its key "Placement" keep their capitals.
    services->Track<CustomEvent>("play_level_3");
    EventData one;
    // A single text parameter reaches Firebase through the call that takes name, key and value
    // rather than a set of parameters; ByteBrew gets a map all the same.
    one.Add("Placement", "end_game");
    services->Track<CustomEvent>("Inters_Display_end_game", one);
    // An event with an empty name leaves no line at either SDK.
    services->Track<CustomEvent>("");
    EXPECT_THAT(Sent("FirebaseAnalytics"),
                ElementsAre(R"(FirebaseAnalytics.LogEvent("play_level_3"))",
                            R"(FirebaseAnalytics.LogEvent("Inters_Display_end_game", "Placement", "end_game"))"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Firebase: OnEvent - play_level_3"));
    EXPECT_THAT(Sent("ByteBrew"), ElementsAre(R"(ByteBrew.NewCustomEvent("play_level_3"))",
                                              R"(ByteBrew.NewCustomEvent("Inters_Display_end_game", {"Placement":"end_game"}))"));
}

TEST_F(TrackersTest, ChangedPropertiesReachEachSdkAsItTakesThemWithTheNextEvent) {
    Kit(kAppsflyer);
    Compose();
    auto& p = services->UserProperties();
    // Setting a property sends nothing by itself. The changes are kept until an event is tracked
    // and then go out ahead of it, with their names in snake case.
    p.Set("LevelMax", 7);
    p.Set("LastPlacement", "end_game");
    p.Set("Score", int64_t{5});
    services->Track<Heartbeat>();
    // Firebase takes properties as texts made from JSON, so the string arrives with its own
    // quotes, "\"end_game\"", while 7 arrives as "7". ByteBrew gets the number and the string as
    // they are, and AppsFlyer gets all changes in one call.
    EXPECT_THAT(Sent("FirebaseAnalytics"),
                ElementsAre(R"(FirebaseAnalytics.SetUserProperty("level_max", "7"))",
                            R"(FirebaseAnalytics.SetUserProperty("last_placement", "\"end_game\""))",
                            R"(FirebaseAnalytics.SetUserProperty("score", "5"))",
                            R"(FirebaseAnalytics.LogEvent("heartbeat"))"));
    EXPECT_THAT(Sent("ByteBrew"), ElementsAre(R"(ByteBrew.SetCustomUserDataAttribute("level_max", 7))",
                                              R"(ByteBrew.SetCustomUserDataAttribute("last_placement", "end_game"))",
                                              R"(ByteBrew.NewCustomEvent("heartbeat", {}))"));
    EXPECT_THAT(Sent("AppsFlyer"),
                ElementsAre(R"(AppsFlyer.SetAdditionalData({"level_max":"7","last_placement":"end_game","score":"5"}))",
                            R"(AppsFlyer.SendEvent("heartbeat", {}))"));
}

TEST_F(TrackersTest, TheUserIdReachesEveryTracker) {
    Kit(kAppsflyer);
    Compose();
    // Unlike the other properties, the user id goes to the SDKs at once, with no event needed to
    // carry it.
    services->UserProperties().SetUserId("u1");
    EXPECT_THAT(sdk.Log->Lines(), ElementsAre(R"(FirebaseAnalytics.SetUserId("u1"))", R"(AppsFlyer.SetCustomerUserId("u1"))",
                                              R"(ByteBrew.SetCustomUserDataAttribute("user_id", "u1"))"));
}

TEST_F(TrackersTest, AdRevenueGoesToTheAdRevenueModuleWithItsMediationCodeEvenWhenTheTypeIsIgnored) {
    Kit(kAppsflyer);
    auto appsflyer = Custom();
    // The ignore list covers plain events only: the revenue still goes out through the ad revenue
    // module, and SendEvent is not called.
    appsflyer->Ignore<AdsRevenueEvent>();
    container->Bind<AnalyticsEventCustomizationConfig>().FromInstance(appsflyer).WhenInjectedInto<AppsflyerTracker>();
    Compose();
    auto revenue = std::make_shared<AdsRevenueEvent>();
    // The source id selects the mediation code, so "admob_sdk" shows up as the 1 in the expected
    // call. The network name is passed on separately as a text.
    revenue->AdsRevenueSourceId = "admob_sdk";
    revenue->AdNetwork = "AdMob";
    revenue->AdUnit = "unit-1";
    revenue->Placement = "end_game";
    revenue->Currency = "USD";
    revenue->Revenue = 0.002;
    services->Track(revenue);
    // Ad unit and placement travel in the extra parameters, together with an af_quantity of "1"
    // that the event above does not set. The revenue itself stays a number.
    EXPECT_THAT(Sent("AppsFlyerAdRevenue"),
                ElementsAre(R"(AppsFlyerAdRevenue.LogAdRevenue("AdMob", 1, 0.002, "USD", {"ad_unit":"unit-1","placement":"end_game","af_quantity":"1"}))"));
    EXPECT_THAT(Sent("AppsFlyer"), IsEmpty());
    // Known sources map to their own codes; a source without one, such as "mopub" or an empty
    // text, falls back to 12.
    const std::pair<const char*, int> codes[] = {{"applovin_max_sdk", 3}, {"ironsource_sdk", 2}, {"admob_sdk", 1},
                                                 {AdRevenueConstants::ARSourceEngineVendor, 11}, {"mopub", 12}, {"", 12}};
    for (auto [source, code] : codes) EXPECT_EQ(AppsflyerTracker::MediationNetworkCode(source), code) << source;
}

TEST_F(TrackersTest, AppsflyerWithoutADevKeyFailsItsSetupAndDropsEveryEvent) {
    Compose();  // no analytics settings in the kit
    // The failed set-up is kept in the tracker's ready task instead of being thrown out of
    // Compose(), so the other trackers carry on and Firebase still gets its event.
    EXPECT_EQ(container->Resolve<AppsflyerTracker>()->TrackerReady().IsFaulted(), true);
    services->Track<LevelStart>(1, 0);
    EXPECT_THAT(Sent("AppsFlyer"), IsEmpty());
    EXPECT_THAT(Sent("AppsFlyerAdRevenue"), IsEmpty());
    EXPECT_EQ(Sent("FirebaseAnalytics").size(), 1u);
}

TEST_F(TrackersTest, AppsflyerSetsItselfUpFromTheKitSettings) {
    Kit(kAppsflyer);
    // Compose() is not used because it clears the call log after the start, and the set-up calls
    // are what this test looks at.
    container->Install<Core::AnalyticServices::AnalyticServicesInstaller>();
    container->Start();
    // The other SDKs log set-up lines of their own, so only the presence of these four is checked,
    // not their order.
    EXPECT_THAT(sdk.Log->Lines(), ::testing::IsSupersetOf({std::string(R"(AppsFlyer.InitSDK("dev-key", "com.lorvane.snapfolk"))"),
                                                           std::string("AppsFlyer.SetIsDebug(true)"),
                                                           std::string("AppsFlyer.StartSDK()"),
                                                           std::string("AppsFlyerAdRevenue.Start()")}));
    // No customization config was bound in this test, so the trackers work with an empty key map
    // and say so.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "CustomEventKeys is empty, please Init in your ProjectInstaller"));
    EXPECT_NE(Engine::GameObject::Find("ByteBrew"), nullptr);
}

TEST_F(TrackersTest, AnEventOfAnUnregisteredTypeIsAnErrorOfEachTrackerAlone) {
    Compose();  // AppsFlyer, without a dev key, drops everything
    services->Track<NotRegistered>();
    // A registered event afterwards shows that the earlier error did not stop the trackers.
    services->Track<LevelStart>(2, 0);
    // One exception each from Firebase and ByteBrew; AppsFlyer dropped the event before it had to
    // look up the type.
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "is not registered"));
    EXPECT_EQ(Sent("FirebaseAnalytics").size(), 1u);
}

// A tracker whose SDK is set up when the test says so.
class LateTracker final : public BaseTracker {
public:
    // Set-up starts here and not in the base constructor, because while that one runs a virtual
    // call cannot reach the overrides of this class.
    explicit LateTracker(std::shared_ptr<Engine::SignalBus> bus) : BaseTracker(std::move(bus), nullptr) { StartSetup(); }
    // TrackerSetup() completes immediately, yet the tracker counts as ready only after this call.
    // That lets the test decide how long events stay queued.
    void Ready() { MarkReady(); }
    const std::set<std::type_index>& IgnoreEvents() const override { return config.IgnoreEvents; }
    const std::set<std::string>& IncludeEvents() const override { return config.IncludeEvents; }
    const std::map<std::string, std::string>& CustomEventKeys() const override { return config.CustomEventKeys; }
    const EventDelegates* CustomEventDelegates() const override { return nullptr; }
    std::vector<std::string> got;

protected:
    // Properties and events go into the same list, so their relative order can be checked.
    void OnChangedProps(const EventData& props) override { got.push_back("props " + TrackerText::Json(props)); }
    void OnEvent(const std::string& name, const std::optional<EventData>& data) override {
        got.push_back(name + " " + TrackerText::Json(*data));
    }
    Engine::Task<> TrackerSetup() override { return Engine::CompletedTask(); }
    void SetUserId(const std::string&) override {}

private:
    // Left empty, so that no event is ignored, filtered or renamed.
    AnalyticsEventCustomizationConfig config;
};

TEST_F(TrackersTest, ATrackerNotReadyYetSendsEachEventAsItWasWhenTracked) {
    Compose();
    // Created after Compose(), so the launch event tracked there is not in its queue.
    LateTracker late(Bus());
    auto event = std::make_shared<LevelStart>(1, 5);
    services->UserProperties().Set("LevelMax", 1);
    services->Track(event);
    // The same object is changed and tracked again. A queue that kept only the pointer would send
    // level 2 twice, so the values must be taken at the time of Track().
    event->level = 2;
    services->UserProperties().Set("LevelMax", 2);
    services->Track(event);
    EXPECT_THAT(late.got, IsEmpty());
    // Becoming ready empties the queue within this call. Each event follows the property change
    // that was current when it was tracked: level_max 1 before level 1, then level_max 2 before
    // level 2.
    late.Ready();
    EXPECT_THAT(late.got, ElementsAre(R"(props {"level_max":1})", R"(level_start {"level":1,"gold":5})",
                                      R"(props {"level_max":2})", R"(level_start {"level":2,"gold":5})"));
}

}  // namespace
}  // namespace ServiceImplementation::Analytics
