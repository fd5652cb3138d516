// The template's ten tables: how their cells read, and the rules every shipped row keeps that the
// controllers rely on (keys that other tables and the code name, levels without gaps ...).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Kernel/Paths.h"
#include "framework/Rowcraft/BlueprintReader/Attributes.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintErrors.h"
#include "framework/Rowcraft/BlueprintReader/IGenericBlueprintReader.h"
#include "framework/Utilities/Extension/ReflectionUtils.h"
#include "template/Scripts/Blueprints/PanekitBlueprints.h"
#include "template/TemplateTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace Lorvane::Panekit::Panekit::Blueprints {
namespace {

using Rowcraft::BlueprintReader::BlueprintReaderAttribute;
using Rowcraft::BlueprintReader::IGenericBlueprintReader;
using ::testing::ElementsAre;
using UnlockType = Models::PanekitItemData::UnlockType;

// Parses CSV text into a new table. No frames are run here, so the reading must already be
// complete when DeserializeFromCsv returns.
template <class T>
std::shared_ptr<T> ReadCsv(const std::string& csv) {
    auto table = std::make_shared<T>();
    auto reading = table->DeserializeFromCsv(csv);
    EXPECT_TRUE(reading.IsCompleted());
    reading.Result();
    return table;
}

// The shipped file of a table, read as the loader reads it in resource mode.
template <class T>
std::shared_ptr<T> Shipped() {
    // The attribute on the table type names its file: for the currency table the path becomes
    // "BlueprintData/PanekitCurrency".
    auto* attribute = Engine::TypeOf<T>()->template GetAttribute<BlueprintReaderAttribute>();
    EXPECT_NE(attribute, nullptr);
    auto text = Engine::Resources::ReadText("BlueprintData/" + attribute->DataPath);
    // The fatal ASSERT macros work only in functions that return void, so this records the failure
    // under the file's name and goes on with empty text.
    EXPECT_TRUE(text) << attribute->DataPath << " is not shipped";
    return ReadCsv<T>(text.value_or(""));
}

class TemplateTablesTest : public Engine::Testing::RuntimeFixture {
protected:
    // Registration runs before each test body, so the tests can look tables up by type and read
    // their attributes.
    TemplateTablesTest() { RegisterTemplateTypes(); }
};

TEST_F(TemplateTablesTest, TheTenTablesAreReadFromResources) {
    std::vector<std::string> files;
    for (Engine::Type type : Grundwerk::Scripts::Utilities::Extension::ReflectionUtils::GetAllDerivedTypes<
             IGenericBlueprintReader>()) {
        // rfind with position 0 is a starts-with test. It leaves out readers from other
        // namespaces, which the reflection query can also return.
        if (type->FullName().rfind("Lorvane.Panekit.", 0) != 0) continue;
        auto* attribute = type->GetAttribute<BlueprintReaderAttribute>();
        ASSERT_NE(attribute, nullptr) << type->Name();
        EXPECT_TRUE(attribute->IsLoadFromResource) << type->Name();
        EXPECT_EQ(attribute->BlueprintScope, Rowcraft::BlueprintReader::BlueprintScope::Both);
        EXPECT_TRUE(Engine::Resources::Exists("BlueprintData/" + attribute->DataPath)) << attribute->DataPath;
        files.push_back(attribute->DataPath);
    }
    // ElementsAre checks order as well as content, so a new, renamed or moved table has to be
    // reflected in this list.
    EXPECT_THAT(files, ElementsAre("PanekitCurrency", "PanekitItem", "PanekitCategoryItem", "PanekitShop",
                                   "PanekitLevel", "PanekitDailyReward", "PanekitFTUE", "PanekitNotification",
                                   "PanekitNotificationData", "PanekitMiscParam"));
}

TEST_F(TemplateTablesTest, CellsReadAsTheirColumnsSay) {
    // The second line has no Day, so it continues day 1 and adds a second reward to it, which is
    // why the count is 1. Empty Position and Size cells stay unset, "1.5|-2" becomes the vector
    // (1.5, -2), and booleans may be written as true and false or as 1 and 0.
    auto daily = ReadCsv<PanekitDailyRewardBlueprint>(
        "Day,PackImage,RewardId,RewardValue,RewardImage,Position,Size,SpoilReward,ShowValue\n"
        "1,Pack,Coin,100,CoinIcon,,,false,true\n"
        ",,ChestRoomKey,1,KeyIcon,1.5|-2,120|80,1,0\n");
    ASSERT_EQ(daily->Count(), 1u);
    auto day = daily->GetDataById(1);
    EXPECT_THAT(day->Reward.Keys(), ElementsAre("Coin", "ChestRoomKey"));
    EXPECT_FALSE(day->Reward["Coin"]->Position.has_value());
    EXPECT_FALSE(day->Reward["Coin"]->Size.has_value());
    EXPECT_EQ(day->Reward["ChestRoomKey"]->Position, Engine::Vector2(1.5f, -2.0f));
    EXPECT_TRUE(day->Reward["ChestRoomKey"]->SpoilReward);
    EXPECT_FALSE(day->Reward["ChestRoomKey"]->ShowValue);

    // An empty cell gives an empty list or map. The quoted "hat,glove" is one CSV cell that splits
    // into two items, and "Coin:200" becomes a map entry with the amount 200.
    auto levels = ReadCsv<PanekitLevelBlueprint>(
        "Level,LevelAssetName,Description,Rewards,AltReward\n1,Level_1,,,\n2,Level_2,,\"hat,glove\",Coin:"
        "200\n");
    EXPECT_TRUE(levels->GetDataById(1)->Rewards.empty());
    EXPECT_TRUE(levels->GetDataById(1)->AltReward.empty());
    EXPECT_THAT(levels->GetDataById(2)->Rewards, ElementsAre("hat", "glove"));
    EXPECT_EQ(levels->GetDataById(2)->AltReward, (std::map<std::string, int>{{"Coin", 200}}));

    // The unlock column takes a single name, several names joined by commas, which are combined as
    // flags, or a plain number: 64 reads as DailyReward. Rows not sold for a currency may leave
    // CurrencyID empty.
    auto shop = ReadCsv<PanekitShopBlueprint>(
        "Id,UnlockType,CurrencyID,Price\na,Ads,,3\nb,\"SoftCurrency, Ads\",Coin,10\nc,64,,0\n");
    EXPECT_EQ(shop->GetDataById("a")->UnlockType, UnlockType::Ads);
    EXPECT_EQ(shop->GetDataById("b")->UnlockType, UnlockType::SoftCurrency | UnlockType::Ads);
    EXPECT_EQ(shop->GetDataById("c")->UnlockType, UnlockType::DailyReward);

    // This table has no records to look up by id: each line sets the field that its Name cell
    // names.
    auto misc =
        ReadCsv<PanekitMiscParamBlueprint>("Name,Value\nTermsAddress,https://t\nPolicyAddress,https://p\n");
    EXPECT_EQ(misc->PolicyAddress, "https://p");
    EXPECT_EQ(misc->TermsAddress, "https://t");
}

TEST_F(TemplateTablesTest, AMissingKeyNamesTheTable) {
    auto currencies =
        ReadCsv<PanekitCurrencyBlueprint>("Id,Name,IconAssetKey,Max,FlyingObject\nCoin,Coin,I,10,\n");
    try {
        currencies->GetDataById("Gem");
        // Reached only if the lookup returns normally, because an unknown id must throw and not
        // give back an empty row.
        FAIL() << "no error";
    } catch (const Rowcraft::BlueprintReader::InvalidDataException& e) {
        // The message carries the table's class name and the id, so an error in the data can be
        // traced to its table.
        EXPECT_STREQ(e.what(), "Blueprint PanekitCurrencyBlueprint doesn't contain Id Gem");
    }
}

TEST_F(TemplateTablesTest, TutorialConditionsAreAJsonList) {
    PanekitFTUERecord step;
    // A step without condition text gives no value at all, which keeps "no conditions" apart from
    // a broken list.
    EXPECT_FALSE(step.GetRequireCondition().has_value());
    // ConditionDetail is JSON kept as a string inside JSON. Reading the outer list removes one
    // level of escaping and leaves {"Level":3} as text, to be parsed separately.
    step.RequireCondition = R"([{"RequireId":"passed_level","ConditionDetail":"{\"Level\":3}"}])";
    auto conditions = step.GetRequireCondition();
    ASSERT_TRUE(conditions.has_value());
    ASSERT_EQ(conditions->size(), 1u);
    EXPECT_EQ((*conditions)[0].RequireId, "passed_level");
    EXPECT_EQ((*conditions)[0].ConditionDetail, R"({"Level":3})");
    // A list that is cut off must throw and not pass for a step without conditions.
    step.RequireCondition = "[{";
    EXPECT_THROW(step.GetRequireCondition(), Engine::FormatException);
}

// ---- The shipped rows ----

TEST_F(TemplateTablesTest, ShippedCurrenciesHoldTheIdsTheCodeUses) {
    auto currencies = Shipped<PanekitCurrencyBlueprint>();
    for (const char* id : {"Coin", "ChestRoomKey", "LuckySpinFreeTurn", "Temp_Coin"})
        EXPECT_TRUE(currencies->ContainsKey(id)) << id;
    for (const auto& [id, row] : *currencies) {
        EXPECT_GT(row->Max, 0) << id;
        EXPECT_FALSE(row->IconAssetKey.empty()) << id;
        // A shadow balance has the real one beside it, with the same cap.
        if (id.rfind("Temp_", 0) == 0) {
            // "Temp_" has five characters, so substr(5) turns "Temp_Coin" into "Coin". The
            // assertion stops the test before the next lookup, which throws on an unknown id.
            ASSERT_TRUE(currencies->ContainsKey(id.substr(5))) << id;
            EXPECT_EQ(currencies->GetDataById(id.substr(5))->Max, row->Max) << id;
        }
    }
}

TEST_F(TemplateTablesTest, ShippedItemsHaveACategoryAShopRowAndDefaults) {
    auto items = Shipped<PanekitItemBlueprint>();
    auto categories = Shipped<PanekitCategoryItemBlueprint>();
    auto shop = Shipped<PanekitShopBlueprint>();
    auto currencies = Shipped<PanekitCurrencyBlueprint>();
    // Collects the categories that items use and those that have a default item. The second set is
    // always part of the first, so comparing them for equality finds a used category without a
    // default.
    std::set<std::string> withDefault, used;
    for (const auto& [id, item] : *items) {
        EXPECT_TRUE(categories->ContainsKey(item->Category)) << id;
        EXPECT_TRUE(shop->ContainsKey(id)) << id << " has no shop row";
        used.insert(item->Category);
        if (item->IsDefaultItem) withDefault.insert(item->Category);
    }
    EXPECT_GE(used.size(), 2u);
    EXPECT_EQ(withDefault, used) << "every category needs a default item";
    for (const auto& [id, row] : *shop) {
        // Together with the shop check in the first loop, this makes items and shop rows match one
        // to one: no item lacks a row and no row sells an unknown item.
        EXPECT_TRUE(items->ContainsKey(id)) << id << " sells no item";
        // The flags are tested separately, so a row with "SoftCurrency, Ads" has to meet both sets
        // of rules.
        if (HasAnyBit(row->UnlockType, UnlockType::SoftCurrency)) {
            EXPECT_TRUE(currencies->ContainsKey(row->CurrencyID)) << id;
            EXPECT_GT(row->Price, 0) << id;
        }
        if (HasAnyBit(row->UnlockType, UnlockType::Ads)) {
            // An ad unlock needs a positive price too, but no currency, as in the row "a,Ads,,3"
            // of the cell test.
            EXPECT_GT(row->Price, 0) << id;
        }
    }
}

TEST_F(TemplateTablesTest, ShippedLevelsRunWithoutGapsAndRewardKnownItems) {
    auto levels = Shipped<PanekitLevelBlueprint>();
    auto items = Shipped<PanekitItemBlueprint>();
    auto currencies = Shipped<PanekitCurrencyBlueprint>();
    ASSERT_EQ(levels->Count(), 13u);
    std::vector<int> rewardLevels;
    for (size_t i = 0; i < levels->Count(); ++i) {
        const auto& [number, row] = levels->ElementAt(i);
        // Position i must hold level i + 1, so levels run from 1 to 13 in order. A gap, or a row
        // out of order, fails at the first number that is off.
        EXPECT_EQ(number, static_cast<int>(i) + 1);
        EXPECT_FALSE(row->LevelAssetName.empty()) << number;
        for (const auto& item : row->Rewards) EXPECT_TRUE(items->ContainsKey(item)) << number << ": " << item;
        for (const auto& [reward, amount] : row->AltReward) {
            // Alternative rewards may be currencies or items, while the Rewards column above
            // accepts items only.
            EXPECT_TRUE(currencies->ContainsKey(reward) || items->ContainsKey(reward))
                << number << ": " << reward;
            EXPECT_GT(amount, 0);
        }
        if (!row->Rewards.empty()) rewardLevels.push_back(number);
    }
    // Only levels 4 and 8 carry item rewards, so moving or adding one in the data means updating
    // this list.
    EXPECT_THAT(rewardLevels, ElementsAre(4, 8));
}

TEST_F(TemplateTablesTest, ShippedDailyRewardsAreSevenDaysOfKnownRewards) {
    auto daily = Shipped<PanekitDailyRewardBlueprint>();
    auto items = Shipped<PanekitItemBlueprint>();
    auto currencies = Shipped<PanekitCurrencyBlueprint>();
    ASSERT_EQ(daily->Count(), 7u);
    for (size_t i = 0; i < daily->Count(); ++i) {
        const auto& [day, row] = daily->ElementAt(i);
        // Days are numbered from 1 in row order, so the seven rows must be days 1 to 7.
        EXPECT_EQ(day, static_cast<int>(i) + 1);
        EXPECT_GE(row->Reward.Count(), 1u) << day;
        for (const auto& [id, reward] : row->Reward) {
            EXPECT_TRUE(currencies->ContainsKey(id) || items->ContainsKey(id)) << day << ": " << id;
            EXPECT_GT(reward->RewardValue, 0);
        }
    }
    // Keys come back in the order of their rows, so the coins of day 7 must be listed before the
    // key.
    EXPECT_THAT(daily->GetDataById(7)->Reward.Keys(), ElementsAre("Coin", "ChestRoomKey"));
}

TEST_F(TemplateTablesTest, ShippedTutorialStepsNameEachOther) {
    auto steps = Shipped<PanekitFTUEBlueprint>();
    // A shipped condition may use only these three ids, so a new kind must be added here as well.
    const std::set<std::string> kinds = {"passed_level", "lose_count", "enough_currency"};
    ASSERT_GT(steps->Count(), 0u);
    for (const auto& [id, step] : *steps) {
        // An empty NextStepId is allowed and marks a step that names no successor.
        if (!step->NextStepId.empty()) {
            EXPECT_TRUE(steps->ContainsKey(step->NextStepId)) << id;
        }
        for (const auto& previous : step->PreviousSteps) EXPECT_TRUE(steps->ContainsKey(previous)) << id;
        auto conditions = step->GetRequireCondition();
        // A step without conditions yields an empty list here, so the loop simply does nothing for
        // it.
        for (const auto& condition : conditions.value_or(std::vector<RequireCondition>{})) {
            EXPECT_TRUE(kinds.count(condition.RequireId)) << id;
            // Checks only that the detail parses as JSON. Whether its fields suit the kind of
            // condition is not tested.
            EXPECT_NO_THROW((void)Engine::Json::Parse(condition.ConditionDetail)) << id;
        }
    }
}

TEST_F(TemplateTablesTest, ShippedNotificationsHaveHoursDelaysAndTexts) {
    auto schedules = Shipped<PanekitNotificationBlueprint>();
    auto texts = Shipped<PanekitNotificationDataBlueprint>();
    ASSERT_GT(schedules->Count(), 0u);
    for (const auto& [id, row] : *schedules) {
        // The sizes are asserted before the elements are indexed, because a shorter range would be
        // read past its end.
        ASSERT_EQ(row->HourRangeShow.size(), 2u) << id;
        EXPECT_LE(0, row->HourRangeShow[0]);
        // The range must satisfy 0 <= start < end <= 24, so it cannot cross midnight: 9 to 21
        // passes, 22 to 6 does not.
        EXPECT_LT(row->HourRangeShow[0], row->HourRangeShow[1]);
        EXPECT_LE(row->HourRangeShow[1], 24);
        ASSERT_EQ(row->TimeToShow.size(), 3u) << id;
        for (int part : row->TimeToShow) EXPECT_GE(part, 0) << id;
        // Title and Body each hold the id of a text row or the word "Random", which is accepted
        // without a row of that name.
        for (const std::string& text : {row->Title, row->Body})
            EXPECT_TRUE(text == "Random" || texts->ContainsKey(text)) << id << ": " << text;
    }
    bool randomText = false;
    // One text marked RandomAble is enough, and it is required even if no schedule currently says
    // "Random".
    for (const auto& [id, text] : *texts) randomText = randomText || text->RandomAble;
    EXPECT_TRUE(randomText) << "a \"Random\" title needs a text to pick";
    auto misc = Shipped<PanekitMiscParamBlueprint>();
    EXPECT_EQ(misc->PolicyAddress.rfind("https://", 0), 0u);
    EXPECT_EQ(misc->TermsAddress.rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace Lorvane::Panekit::Panekit::Blueprints
