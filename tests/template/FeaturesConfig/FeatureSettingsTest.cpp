// The feature settings asset and the eight remote feature switches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "services/ServiceImplementation/RemoteConfig/RemoteConfigInstaller.h"
#include "template/Scripts/Configs/GameEvents/GameFeaturesSetting.h"
#include "template/Scripts/Scenes/FeaturesConfig/PanekitFeatureConfig.h"
#include "template/TemplateTypes.h"
#include "tests/services/ServiceTestContainer.h"

namespace Lorvane::Panekit::Panekit {
namespace {

using Configs::GameEvents::GameFeaturesSetting;
using Configs::GameEvents::PreReceiveDailyRewardStrategy;
using Scenes::FeaturesConfig::PanekitFeatureConfig;
using Services::Vibration::VibrationPresetType;

// Covers the settings asset, as a fresh object, as a loaded resource and as parsed JSON, and the
// remote switches on top of a scripted Firebase SDK. For the switches a helper scripts the server
// first, then binds and starts the container, and hands back the live config object. The fetch
// result arrives only as frames run, so a test can look at the switches before and after it.
class FeatureSettingsTest : public Core::Testing::ServiceTestContainer {
protected:
    // The test framework builds a new fixture for each test, so this registration can run several
    // times in one process and has to tolerate that.
    FeatureSettingsTest() { RegisterTemplateTypes(); }

    // The switches over the Firebase provider, with these server values.
    std::shared_ptr<PanekitFeatureConfig> Switches(std::map<std::string, std::string> server,
                                                   bool fetchSucceeds = true) {
        // The server values and the fetch outcome must be scripted before the container starts,
        // because starting it sets the remote config services going.
        sdk.FirebaseRemoteConfig->SetServerValues(std::move(server));
        // Without a scripted failure the fetch succeeds. The failing script leaves the server
        // values in place, so a switch that still reads true shows that values from a failed fetch
        // are not used.
        if (!fetchSucceeds) {
            Engine::Sdk::Firebase::FetchScript failed;
            failed.Status = Engine::Sdk::Firebase::LastFetchStatus::Failure;
            failed.FailureReason = Engine::Sdk::Firebase::FetchFailureReason::Error;
            sdk.FirebaseRemoteConfig->ScriptFetch(failed);
        }
        container->DeclareSignal<ServiceImplementation::RemoteConfiguration::RemoteConfigFetchedSucceededSignal>();
        container->Install<ServiceImplementation::RemoteConfiguration::RemoteConfigInstaller>();
        // NonLazy creates the switches when the container starts, before anything resolves them,
        // so they exist by the time the fetch result is announced. Binding the type itself as well
        // as its interfaces is what allows the Resolve below.
        container->BindInterfacesAndSelfTo<PanekitFeatureConfig>().AsSingle().NonLazy();
        container->Start();
        return container->Resolve<PanekitFeatureConfig>();
    }
    // The order matters to callers that compare by position: VFX is the seventh entry and SFX the
    // eighth.
    static std::vector<bool> All(const PanekitFeatureConfig& c) {
        return {c.IsDailyRewardEnable(), c.IsLeaderboardEnable(), c.IsLuckySpinEnable(), c.IsChestRoomEnable(),
                c.IsSuggestionEnable(),  c.IsBuildingEnable(),    c.IsVFXEnable(),       c.IsSFXEnable()};
    }
};

TEST_F(FeatureSettingsTest, AFreshAssetHasItsDefaults) {
    GameFeaturesSetting s;
    EXPECT_EQ(s.clickButtonSound, "click_button");
    EXPECT_TRUE(s.autoRequestATT);
    EXPECT_TRUE(s.enableScaleAnimationOnCLicked);
    EXPECT_TRUE(s.enableInitHomeScreenManually);
    // These features have to be turned on in an asset. Listing them together makes a changed
    // default fail here, though the message will not say which one it was.
    for (bool enable : {s.enableRacingEvent, s.enableDailyReward, s.enableNoInternet, s.enableRateUs,
                        s.enableNotification, s.enableBadgeNotify, s.enableQuestSystem, s.enableFirebaseAuth,
                        s.enableDailyQueueReward, s.customAtt, s.showBottomBarWithBanner})
        EXPECT_FALSE(enable);
    EXPECT_EQ(s.vibrationPresetType, VibrationPresetType::Selection);
    EXPECT_EQ(s.RacingConfig().RacingScoreMax, 1000);
    EXPECT_FLOAT_EQ(s.RacingConfig().RacingMaxProgressionPercent, 0.8f);
    EXPECT_EQ(s.RacingConfig().RacingDay, 7);
    EXPECT_EQ(s.DailyRewardConfig().dailyRewardAdPlacementId, "DailyReward");
    EXPECT_EQ(s.DailyRewardConfig().notificationId, "daily_reward");
    EXPECT_FALSE(s.DailyRewardConfig().isCustomPreReceive());
    EXPECT_EQ(s.NoInternetConfig().SessionToShow, 2);
    EXPECT_EQ(s.NoInternetConfig().ContinuesFailToShow, 3);
    EXPECT_FLOAT_EQ(s.NoInternetConfig().DelayToCheck, 30.0f);
    EXPECT_TRUE(s.RateUsConfig().isUsingCommonLogic);
    EXPECT_EQ(s.RateUsConfig().DelayInSecondsTillShow, 60);
    EXPECT_EQ(s.QuestSystemConfig().showNotificationAfterSession, 0);
    // Converted to std::string so that the text is compared and not the address of a character
    // array.
    EXPECT_EQ(std::string(GameFeaturesSetting::RateUsSymbol), "LORVANE_STORE_RATING");
}

TEST_F(FeatureSettingsTest, TheShippedAssetLoadsAndAnAssetKeepsItsMapsAndChoices) {
    container->Bind<GameFeaturesSetting>().FromResource(GameFeaturesSetting::ResourcePath).AsSingle();
    auto shipped = container->Resolve<GameFeaturesSetting>();
    EXPECT_EQ(shipped->clickButtonSound, "click_button");

    // Only a few fields are given, as in an asset that was edited in places. The vibration preset
    // is written by name, the strategy as a number, and the map keys as strings because JSON has
    // no integer keys.
    auto edited = nlohmann::json::parse(R"({
        "vibrationPresetType": "None",
        "racingConfig": {"RewardValue": {"first": 300, "second": 100}},
        "dailyRewardConfig": {"preReceiveDailyRewardStrategy": 2, "preReceiveConfig": {"3": true, "5": false}}})")
                      .get<GameFeaturesSetting>();
    EXPECT_EQ(edited.vibrationPresetType, VibrationPresetType::None);
    EXPECT_EQ(edited.RacingConfig().RewardValue.at("first"), 300);
    // Strategy 2 counts as a custom pre-receive, whereas the default strategy in the test above
    // does not.
    EXPECT_TRUE(edited.DailyRewardConfig().isCustomPreReceive());
    // The JSON keys "3" and "5" come back as the integers 3 and 5, each with its own flag.
    EXPECT_TRUE(edited.DailyRewardConfig().preReceiveConfig.at(3));
    EXPECT_FALSE(edited.DailyRewardConfig().preReceiveConfig.at(5));
    // A field missing from the JSON keeps its default instead of becoming empty.
    EXPECT_EQ(edited.clickButtonSound, "click_button");
}

TEST_F(FeatureSettingsTest, TheSwitchesStayTrueWhenRemoteValuesNeverArrive) {
    auto switches = Switches({{"IsVFXEnable", "false"}}, false);
    // Thirty frames are far more than the three in which a successful fetch is seen to arrive in
    // the next test, so the unchanged switches are not just a matter of looking too early.
    Frames(30);
    EXPECT_THAT(All(*switches), ::testing::Each(true));
}

TEST_F(FeatureSettingsTest, AFetchedFalseTurnsOffOnlyItsSwitch) {
    auto switches = Switches({{"IsVFXEnable", "false"}, {"IsSFXEnable", "yes"}, {"Unrelated", "false"}});
    // No frame has run yet, so the switches still hold their default of true although the server
    // already has other values.
    EXPECT_THAT(All(*switches), ::testing::Each(true));
    Frames(3);
    // "yes" is not a boolean: it reads false.
    EXPECT_THAT(All(*switches), ::testing::ElementsAre(true, true, true, true, true, true, false, false));
}

}  // namespace
}  // namespace Lorvane::Panekit::Panekit
