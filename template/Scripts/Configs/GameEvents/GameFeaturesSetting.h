/*
 * Holds the tunable data of the optional features as one asset object with a plain struct nested
 * by value for each larger feature. Each struct lists its data members for Boost.Describe, which
 * makes them visible to reflection, and the registration function then hands the types to the
 * engine. A caller reaches the nested structs through const accessors on the asset, so reading
 * copies nothing. A member added here has to be added to the describe list of its type as well, or
 * reflection will not see it.
 */
#pragma once
// The feature settings asset ("GameConfigs/GameFeaturesSetting"): the nested configurations of the
// daily reward, the racing event, the no-internet check, rate-us and quests, the button feedback
// settings and the names of the build-time feature symbols. The enable switches name the same
// features as the symbols; no run-time code reads them. A fresh asset has the defaults below.
#include <boost/describe.hpp>

#include <string>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"
#include "template/Scripts/Services/Vibration/VibrationPresetType.h"
#include "template/Scripts/Utils/SerializableMaps.h"

namespace Lorvane::Panekit::Panekit::Configs::GameEvents {

// The hint an asset editor shows beside a member.
struct TooltipAttribute : Engine::Attribute {
    // Explicit, so a plain string does not turn into an attribute unnoticed. The text is taken by
    // value and moved into the member.
    explicit TooltipAttribute(std::string text) : Text(std::move(text)) {}
    std::string Text;
};

// The numbers are written out, so reordering the names does not change their values. A new
// enumerator also belongs in the describe line below, which lists the names by hand.
enum class PreReceiveDailyRewardStrategy { None = 0, NextDay = 1, Custom = 2 };
BOOST_DESCRIBE_ENUM(PreReceiveDailyRewardStrategy, None, NextDay, Custom)

struct DailyRewardConfig {
    bool isCustomScreenTrigger = false;
    // Screen names that may show the popup.
    std::vector<std::string> screenTriggerIds;
    // With the default None, isCustomPreReceive() returns false.
    PreReceiveDailyRewardStrategy preReceiveDailyRewardStrategy = PreReceiveDailyRewardStrategy::None;
    bool showOnFirstOpen = false;
    // Day number -> whether a still locked day may be received early with a rewarded ad.
    Utils::IntToBooleanMap preReceiveConfig;
    std::string dailyRewardAdPlacementId = "DailyReward";
    std::string notificationId = "daily_reward";

    // True for Custom alone: both None and NextDay give false, so a caller that must tell those
    // two apart has to read the field itself.
    bool isCustomPreReceive() const { return preReceiveDailyRewardStrategy == PreReceiveDailyRewardStrategy::Custom; }

    // The four groups are bases, public, protected and private members. Only data members are
    // listed, so isCustomPreReceive() is not part of the reflected data.
    BOOST_DESCRIBE_CLASS(DailyRewardConfig, (),
                         (isCustomScreenTrigger, screenTriggerIds, preReceiveDailyRewardStrategy, showOnFirstOpen,
                          preReceiveConfig, dailyRewardAdPlacementId, notificationId),
                         (), ())
};

// RacingCurrency, RewardValue and IconAssetKeySet start empty, so a fresh asset has no rewards or
// icons until they are filled in, while the numeric limits already have usable values.
struct GameEventRacingConfig {
    std::string RacingCurrency;
    int RacingScoreMax = 1000;
    float RacingMaxProgressionPercent = 0.8f;
    int RacingDay = 7;
    Utils::StringToIntDictionary RewardValue;
    // Icon asset keys of the racing players.
    std::vector<std::string> IconAssetKeySet;

    BOOST_DESCRIBE_CLASS(GameEventRacingConfig, (),
                         (RacingCurrency, RacingScoreMax, RacingMaxProgressionPercent, RacingDay, RewardValue,
                          IconAssetKeySet),
                         (), ())
};

// Pairs the conditions for showing the popup with the timing of the connection check. Nothing here
// validates the numbers, so zero or negative values are stored as given.
struct NoInternetConfig {
    bool isCustomScreenTrigger = false;
    std::vector<std::string> screenTriggerIds;
    int SessionToShow = 2;
    int ContinuesFailToShow = 3;
    float DelayToCheck = 30.0f;  // seconds
    float CheckInterval = 1.0f;  // seconds

    BOOST_DESCRIBE_CLASS(NoInternetConfig, (),
                         (isCustomScreenTrigger, screenTriggerIds, SessionToShow, ContinuesFailToShow, DelayToCheck,
                          CheckInterval),
                         (), ())
};

// Settings of the rating popup. In a fresh asset the common logic is on and the screen list is
// empty and not in use.
struct RateUsConfig {
    bool isUsingCommonLogic = true;
    bool isCustomScreenTrigger = false;
    std::vector<std::string> screenTriggerIds;
    // Zero or less means the popup may show immediately, as the registered tooltip says; the
    // default of 2 does not take that path.
    int SessionToShow = 2;
    int DelayInSecondsTillShow = 60;

    BOOST_DESCRIBE_CLASS(RateUsConfig, (),
                         (isUsingCommonLogic, isCustomScreenTrigger, screenTriggerIds, SessionToShow,
                          DelayInSecondsTillShow),
                         (), ())
};

// Each of the two sounds has a switch and a separate key. Both switches start off and both keys
// empty, so enabling a sound also calls for filling in its key.
struct QuestSystemConfig {
    int showNotificationAfterSession = 0;
    bool enableQuestClaimSound = false;
    std::string questClaimSoundKey;
    bool enableQuestNotificationSoundKey = false;
    std::string questNotificationSoundKey;

    BOOST_DESCRIBE_CLASS(QuestSystemConfig, (),
                         (showNotificationAfterSession, enableQuestClaimSound, questClaimSoundKey,
                          enableQuestNotificationSoundKey, questNotificationSoundKey),
                         (), ())
};

// The root of the settings data. It owns its nested configurations by value, so they live exactly
// as long as the asset and are never null.
class GameFeaturesSetting {
public:
    // Static, and absent from the describe list, so the path and the symbols below are constants
    // of the code and not values stored in an asset.
    static constexpr const char* ResourcePath = "GameConfigs/GameFeaturesSetting";

    static constexpr const char* DailyRewardSymbol = "LORVANE_DAILY_REWARD";
    static constexpr const char* NoInternetSymbol = "LORVANE_NO_INTERNET";
    // The text differs from the constant's name: the symbol says STORE_RATING, so a search for
    // RATE_US will not find it.
    static constexpr const char* RateUsSymbol = "LORVANE_STORE_RATING";
    static constexpr const char* NotificationSymbol = "LORVANE_NOTIFICATION";
    static constexpr const char* RacingEventSymbol = "LORVANE_RACING_EVENT";
    static constexpr const char* BadgeNotifySymbol = "LORVANE_BADGE_NOTIFY";
    static constexpr const char* QuestSystemSymbol = "LORVANE_QUEST_SYSTEM";
    static constexpr const char* FireBaseAuthSymbol = "LORVANE_FIREBASE_AUTH";
    static constexpr const char* DailyQueueRewardSymbol = "LORVANE_DAILY_QUEUE_REWARD";

    // The switch and its configuration are independent members: turning the event off leaves the
    // values in racingConfig untouched, and the same holds for the other pairs below.
    bool enableRacingEvent = false;
    GameEventRacingConfig racingConfig;
    bool enableDailyReward = false;
    ::Lorvane::Panekit::Panekit::Configs::GameEvents::DailyRewardConfig dailyRewardConfig;
    bool enableNoInternet = false;
    ::Lorvane::Panekit::Panekit::Configs::GameEvents::NoInternetConfig noInternetConfig;
    bool enableRateUs = false;
    ::Lorvane::Panekit::Panekit::Configs::GameEvents::RateUsConfig rateUsConfig;
    bool enableNotification = false;
    bool enableBadgeNotify = false;
    bool enableQuestSystem = false;
    ::Lorvane::Panekit::Panekit::Configs::GameEvents::QuestSystemConfig questSystemConfig;
    // One of three switches on the asset itself that start as true, with autoRequestATT and
    // enableScaleAnimationOnCLicked; the others start as false.
    bool enableInitHomeScreenManually = true;
    bool showBottomBarWithBanner = false;
    bool autoRequestATT = true;
    bool customAtt = false;
    // The app-tracking consent scene's file.
    std::string attScenePath = "Scenes/ATTScene";
    // Selection is the default, so vibration feedback is on in a fresh asset until the preset is
    // set to None.
    Services::Vibration::VibrationPresetType vibrationPresetType = Services::Vibration::VibrationPresetType::Selection;
    std::string clickButtonSound = "click_button";
    // The unusual capitals are part of the reflected name. The describe list repeats them, so both
    // places must change together.
    bool enableScaleAnimationOnCLicked = true;
    bool enableFirebaseAuth = false;
    bool enableDailyQueueReward = false;

    // Returns a reference into the asset: it shows later changes to the member and must not
    // outlive the asset.
    const GameEventRacingConfig& RacingConfig() const { return racingConfig; }
    // The accessor has the same name as its return type, which hides the type inside this class.
    // That is why the type is written with its full path from the global namespace, here and at
    // the members.
    const ::Lorvane::Panekit::Panekit::Configs::GameEvents::DailyRewardConfig& DailyRewardConfig() const {
        return dailyRewardConfig;
    }
    const ::Lorvane::Panekit::Panekit::Configs::GameEvents::NoInternetConfig& NoInternetConfig() const {
        return noInternetConfig;
    }
    const ::Lorvane::Panekit::Panekit::Configs::GameEvents::RateUsConfig& RateUsConfig() const { return rateUsConfig; }
    const ::Lorvane::Panekit::Panekit::Configs::GameEvents::QuestSystemConfig& QuestSystemConfig() const {
        return questSystemConfig;
    }

    // Lists the data members by hand. The accessors are left out because they only return members
    // that are already listed.
    BOOST_DESCRIBE_CLASS(GameFeaturesSetting, (),
                         (enableRacingEvent, racingConfig, enableDailyReward, dailyRewardConfig, enableNoInternet,
                          noInternetConfig, enableRateUs, rateUsConfig, enableNotification, enableBadgeNotify,
                          enableQuestSystem, questSystemConfig, enableInitHomeScreenManually, showBottomBarWithBanner,
                          autoRequestATT, customAtt, attScenePath, vibrationPresetType, clickButtonSound,
                          enableScaleAnimationOnCLicked, enableFirebaseAuth, enableDailyQueueReward),
                         (), ())
};

// Registers the asset's types with their tooltips.
void RegisterGameFeaturesSettingTypes();

}  // namespace Lorvane::Panekit::Panekit::Configs::GameEvents
