#pragma once
// The template's ten data tables, read from the resources folder "BlueprintData/".
#include <boost/describe.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintByRow.h"
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByCol.h"
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "template/Scripts/Models/PanekitInventoryData.h"

namespace Lorvane::Panekit::Panekit::Blueprints {

using Rowcraft::BlueprintReader::BlueprintByRow;
using Rowcraft::BlueprintReader::GenericBlueprintReaderByCol;
using Rowcraft::BlueprintReader::GenericBlueprintReaderByRow;

class PanekitCurrencyRecord {
public:
    std::string Id;
    std::string Name;
    std::string IconAssetKey;
    // The cap a new balance takes.
    int Max = 0;
    // Asset key of the icon that flies when this currency is added; empty for the default one.
    std::string FlyingObject;

    BOOST_DESCRIBE_CLASS(PanekitCurrencyRecord, (), (Id, Name, IconAssetKey, Max, FlyingObject), (), ())
};

class PanekitCurrencyBlueprint : public GenericBlueprintReaderByRow<std::string, PanekitCurrencyRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, PanekitCurrencyRecord>;
    BOOST_DESCRIBE_CLASS(PanekitCurrencyBlueprint, (Base), (), (), ())
};

class PanekitItemRecord {
public:
    std::string Id;
    std::string Name;
    std::string Description;
    std::string ImageAddress;
    // The id of a category row.
    std::string Category;
    // Owned from the start and the default choice of its category.
    bool IsDefaultItem = false;

    BOOST_DESCRIBE_CLASS(PanekitItemRecord, (),
                         (Id, Name, Description, ImageAddress, Category, IsDefaultItem), (), ())
};

class PanekitItemBlueprint : public GenericBlueprintReaderByRow<std::string, PanekitItemRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, PanekitItemRecord>;
    BOOST_DESCRIBE_CLASS(PanekitItemBlueprint, (Base), (), (), ())
};

class PanekitCategoryItemRecord {
public:
    std::string Id;
    std::string Icon;
    std::string Title;

    BOOST_DESCRIBE_CLASS(PanekitCategoryItemRecord, (), (Id, Icon, Title), (), ())
};

class PanekitCategoryItemBlueprint
    : public GenericBlueprintReaderByRow<std::string, PanekitCategoryItemRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, PanekitCategoryItemRecord>;
    BOOST_DESCRIBE_CLASS(PanekitCategoryItemBlueprint, (Base), (), (), ())
};

// How an item is unlocked.
class PanekitShopRecord {
public:
    // The item id.
    std::string Id;
    Models::PanekitItemData::UnlockType UnlockType = Models::PanekitItemData::UnlockType::None;
    // The currency paid for a SoftCurrency unlock.
    std::string CurrencyID;
    // That currency's amount, or the rewarded ads to watch for an Ads unlock.
    int Price = 0;

    BOOST_DESCRIBE_CLASS(PanekitShopRecord, (), (Id, UnlockType, CurrencyID, Price), (), ())
};

class PanekitShopBlueprint : public GenericBlueprintReaderByRow<std::string, PanekitShopRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, PanekitShopRecord>;
    BOOST_DESCRIBE_CLASS(PanekitShopBlueprint, (Base), (), (), ())
};

class PanekitLevelRecord {
public:
    int Level = 0;
    // Asset key of the level's content.
    std::string LevelAssetName;
    std::string Description;
    // Item ids; a row with one or more is a reward level.
    std::vector<std::string> Rewards;
    // Reward id -> amount.
    std::map<std::string, int> AltReward;

    BOOST_DESCRIBE_CLASS(PanekitLevelRecord, (), (Level, LevelAssetName, Description, Rewards, AltReward), (),
                         ())
};

class PanekitLevelBlueprint : public GenericBlueprintReaderByRow<int, PanekitLevelRecord> {
    using Base = GenericBlueprintReaderByRow<int, PanekitLevelRecord>;
    BOOST_DESCRIBE_CLASS(PanekitLevelBlueprint, (Base), (), (), ())
};

// One reward of a daily-reward day.
class PanekitRewardRecord {
public:
    // A currency id, an item id or a reward-executor id.
    std::string RewardId;
    int RewardValue = 0;
    std::string RewardImage;
    // Where the icon sits in its day view and how big it is; none keeps the layout's.
    std::optional<Engine::Vector2> Position;
    std::optional<Engine::Vector2> Size;
    // Shown while its day is still locked.
    bool SpoilReward = false;
    bool ShowValue = false;

    BOOST_DESCRIBE_CLASS(PanekitRewardRecord, (),
                         (RewardId, RewardValue, RewardImage, Position, Size, SpoilReward, ShowValue), (), ())
};

class PanekitDailyRewardRecord {
public:
    // 1 for the first day.
    int Day = 0;
    std::string PackImage;
    // A line whose Day cell is empty adds another reward to the day above it.
    BlueprintByRow<std::string, PanekitRewardRecord> Reward;

    BOOST_DESCRIBE_CLASS(PanekitDailyRewardRecord, (), (Day, PackImage, Reward), (), ())
};

class PanekitDailyRewardBlueprint : public GenericBlueprintReaderByRow<int, PanekitDailyRewardRecord> {
    using Base = GenericBlueprintReaderByRow<int, PanekitDailyRewardRecord>;
    BOOST_DESCRIBE_CLASS(PanekitDailyRewardBlueprint, (Base), (), (), ())
};

// One condition of a tutorial step: its kind and the JSON text of its own model.
class RequireCondition {
public:
    std::string RequireId;
    std::string ConditionDetail;

    BOOST_DESCRIBE_CLASS(RequireCondition, (), (RequireId, ConditionDetail), (), ())
};

// One tutorial step.
class PanekitFTUERecord {
public:
    std::string Id;
    bool EnableTrigger = false;
    std::string NextStepId;
    // Steps that count as finished once this one is.
    std::vector<std::string> PreviousSteps;
    std::string ScreenLocation;
    std::vector<std::string> RequireTriggerComplete;
    // A JSON array of conditions.
    std::string RequireCondition;
    std::string HighLightPath;
    bool ButtonCanClick = false;
    float Radius = 0.0f;
    std::string HandAnchor;
    Engine::Vector3 HandRotation;
    Engine::Vector2 HandSizeDelta;

    // The conditions; none for an empty cell. Malformed JSON is a FormatException.
    std::optional<std::vector<Blueprints::RequireCondition>> GetRequireCondition() const;

    BOOST_DESCRIBE_CLASS(PanekitFTUERecord, (),
                         (Id, EnableTrigger, NextStepId, PreviousSteps, ScreenLocation,
                          RequireTriggerComplete, RequireCondition, HighLightPath, ButtonCanClick, Radius,
                          HandAnchor, HandRotation, HandSizeDelta),
                         (), ())
};

class PanekitFTUEBlueprint : public GenericBlueprintReaderByRow<std::string, PanekitFTUERecord> {
    using Base = GenericBlueprintReaderByRow<std::string, PanekitFTUERecord>;
    BOOST_DESCRIBE_CLASS(PanekitFTUEBlueprint, (Base), (), (), ())
};

// A local notification's schedule.
class PanekitNotificationRecord {
public:
    std::string Id;
    // The allowed hours: two values.
    std::vector<int> HourRangeShow;
    // Delay as hours, minutes, seconds.
    std::vector<int> TimeToShow;
    bool RandomAble = false;
    std::string Title;
    std::string Body;

    BOOST_DESCRIBE_CLASS(PanekitNotificationRecord, (),
                         (Id, HourRangeShow, TimeToShow, RandomAble, Title, Body), (), ())
};

class PanekitNotificationBlueprint
    : public GenericBlueprintReaderByRow<std::string, PanekitNotificationRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, PanekitNotificationRecord>;
    BOOST_DESCRIBE_CLASS(PanekitNotificationBlueprint, (Base), (), (), ())
};

class PanekitNotificationDataRecord {
public:
    std::string Id;
    std::string Title;
    std::string Body;
    bool RandomAble = false;

    BOOST_DESCRIBE_CLASS(PanekitNotificationDataRecord, (), (Id, Title, Body, RandomAble), (), ())
};

class PanekitNotificationDataBlueprint
    : public GenericBlueprintReaderByRow<std::string, PanekitNotificationDataRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, PanekitNotificationDataRecord>;
    BOOST_DESCRIBE_CLASS(PanekitNotificationDataBlueprint, (Base), (), (), ())
};

// Name-value links.
class PanekitMiscParamBlueprint : public GenericBlueprintReaderByCol {
public:
    std::string PolicyAddress;
    std::string TermsAddress;

    BOOST_DESCRIBE_CLASS(PanekitMiscParamBlueprint, (GenericBlueprintReaderByCol),
                         (PolicyAddress, TermsAddress), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Blueprints
