// The template's saved records: first-run values, the stored JSON shape and reading it back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Kernel/Json.h"
#include "engine/Kernel/WallClock.h"
#include "template/Scripts/Models/LocalDatas/PanekitLocalDatas.h"
#include "template/Scripts/Models/PanekitInventoryData.h"
#include "template/Scripts/Models/PanekitSmallRecords.h"
#include "template/Scripts/Models/PanekitUserLevelData.h"
#include "template/TemplateTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace Lorvane::Panekit::Panekit::Models {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using LocalDatas::PanekitCommonData;
using LocalDatas::PanekitDailyRewardData;
using LocalDatas::PanekitGameSessionData;
using LocalDatas::PanekitRewardData;
using LocalDatas::PanekitRewardItemData;
using LocalDatas::RewardStatus;
using ::testing::ElementsAre;
using Status = PanekitItemData::Status;
using UnlockType = PanekitItemData::UnlockType;

// Records go through the engine's serializer as they are, so the tests compare the very text it
// gives for them.
template <class T>
std::string Write(const T& record) {
    return Engine::Json::Serialize(record);
}
// T cannot be deduced from the text, so each call has to name the record type.
template <class T>
T Read(const std::string& text) {
    return Engine::Json::Deserialize<T>(text);
}

class SavedRecordsTest : public Engine::Testing::RuntimeFixture {
protected:
    // The clock is fixed before a test body builds its records, because some of them take their
    // first-run dates from it. 03:20:30 UTC with the offset of seven hours is 10:20:30 local time,
    // the value the tests expect.
    SavedRecordsTest() {
        RegisterTemplateTypes();
        // Local times are written with this offset.
        Engine::WallClock::Set(std::make_shared<Engine::ManualWallClock>(
            DateTime(2024, 3, 5, 3, 20, 30, DateTimeKind::Utc), Engine::TimeSpan(7, 0, 0)));
    }
};

TEST_F(SavedRecordsTest, AFirstStartHasTheFirstRunValues) {
    PanekitUserLevelData level;
    EXPECT_EQ(level.CurrentLevel, 1);
    // The mask is compared as a number because that is how it is stored: 318 = 256 + 32 + 16 + 8 +
    // 4 + 2. Changing the default changes what a new player starts with.
    EXPECT_EQ(static_cast<int>(level.UnlockedFeature), 318);
    EXPECT_TRUE(level.LevelToLevelData.empty());
    EXPECT_EQ(level.LastUnlockRewardLevel, 0);

    PanekitInventoryData inventory;
    EXPECT_TRUE(inventory.CategoryToChosenItem.empty());
    EXPECT_TRUE(inventory.IDToItemData.empty());
    EXPECT_TRUE(inventory.IDToCurrencyData.empty());

    PanekitUserSettingData settings;
    EXPECT_TRUE(settings.IsVibrationEnable);
    EXPECT_TRUE(settings.IsFlashLightEnable);
    EXPECT_TRUE(PanekitCommonData().IsFirstTimeOpenGame);
    PanekitAdsData ads;
    EXPECT_EQ(ads.WatchedInterstitialAds + ads.WatchedRewardedAds, 0);
    PanekitFTUEData tutorial;
    EXPECT_TRUE(tutorial.FinishedStep.empty());
    EXPECT_EQ(tutorial.CurrentStep, "");

    PanekitGameSessionData session;
    EXPECT_EQ(session.OpenTime, 0);
    // The expected date is built without naming a kind, so the kind gets a check of its own on the
    // next line.
    EXPECT_EQ(session.FirstInstallDate, DateTime(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(session.FirstInstallDate.Kind(), DateTimeKind::Local);

    PanekitDailyRewardData daily;
    EXPECT_TRUE(daily.RewardStatus.empty());
    EXPECT_EQ(daily.LastRewardedDate, DateTime::MinValue);
    EXPECT_TRUE(PanekitRewardData().PackIdToIdToRewardData.empty());
}

TEST_F(SavedRecordsTest, EveryRecordIsStoredInItsDocumentShape) {
    PanekitInventoryData inventory;
    inventory.CategoryToChosenItem.Set("Hat", "hat_red");
    // The two null arguments are the links to the item tables. They do not appear in the stored
    // text, and the status left out here is written as 3.
    inventory.IDToItemData.Set("hat_red", std::make_shared<PanekitItemData>("hat_red", nullptr, nullptr));
    // The arguments run value, maximum, total earned, while the stored members run value, total
    // earned, maximum. The distinct numbers 40, 9999 and 7 would show a mix-up.
    inventory.IDToCurrencyData.Set("Coin", std::make_shared<PanekitCurrencyData>("Coin", 40, 9999, 7));

    PanekitUserLevelData level;
    level.CurrentLevel = 4;
    // After the status come losses, wins and stars, in that order: 2 losses, 1 win, 0 stars.
    level.LevelToLevelData.Set(3, std::make_shared<LevelData>(3, LevelData::Status::Passed, 2, 1, 0));
    // Level 1 is added after level 3 so that the golden text shows insertion order; a map sorted
    // by key would write 1 first.
    level.LevelToLevelData.Set(1, std::make_shared<LevelData>(1, LevelData::Status::Skipped));

    PanekitFTUEData tutorial;
    // The steps are out of alphabetical order for the same reason: the list must be stored as it
    // was filled.
    tutorial.FinishedStep = {"b", "a"};

    PanekitRewardData rewards;
    auto reward = std::make_shared<PanekitRewardItemData>(50, 1, "CoinFly");
    // This reads the fixed clock, so the golden text can hold a constant date.
    reward->LastTimeReceive = DateTime::Now();
    rewards.PackIdToIdToRewardData["starter"].Set("Coin", reward);

    PanekitDailyRewardData daily;
    // The three values are written as numbers, 2, 1 and 0, so renumbering the enum would change
    // the meaning of records already stored.
    daily.RewardStatus = {RewardStatus::Claimed, RewardStatus::Unlocked, RewardStatus::Locked};

    struct Case {
        const char* name;
        std::string written;
        std::string golden;
    };
    // The read-back checks below pick rows by index, so a row added in the middle would shift
    // them. Rows are compared as exact text, which fixes the order of members too.
    const Case cases[] = {
        {"inventory", Write(inventory),
         R"({"CategoryToChosenItem":{"Hat":"hat_red"},)"
         R"("IDToItemData":{"hat_red":{"Id":"hat_red","CurrentStatus":3,"RemainingAdsProgress":0}},)"
         R"("IDToCurrencyData":{"Coin":{"Id":"Coin","Value":40,"TotalEarned":7,"MaxValue":9999}}})"},
        {"levels", Write(level),
         R"({"UnlockedFeature":318,"CurrentLevel":4,"LevelToLevelData":{)"
         R"("3":{"Level":3,"LevelStatus":1,"StarCount":0,"LoseCount":2,"WinCount":1},)"
         R"("1":{"Level":1,"LevelStatus":2,"StarCount":0,"LoseCount":0,"WinCount":0}},)"
         R"("LastUnlockRewardLevel":0})"},
        {"settings", Write(PanekitUserSettingData()),
         R"({"IsVibrationEnable":true,"IsFlashLightEnable":true})"},
        {"ads", Write(PanekitAdsData()), R"({"WatchedInterstitialAds":0,"WatchedRewardedAds":0})"},
        {"tutorial", Write(tutorial), R"({"FinishedStep":["b","a"],"CurrentStep":""})"},
        {"common", Write(PanekitCommonData()), R"({"IsFirstTimeOpenGame":true})"},
        {"session", Write(PanekitGameSessionData()),
         R"({"FirstInstallDate":"2024-03-05T10:20:30.0000000+07:00","OpenTime":0})"},
        {"rewards", Write(rewards),
         R"({"PackIdToIdToRewardData":{"starter":{"Coin":{"RewardValue":50,"Repeat":1,)"
         R"("FlyingItemAssetKey":"CoinFly","LastTimeReceive":"2024-03-05T10:20:30.0000000+07:00"}}}})"},
        {"daily", Write(daily),
         R"({"RewardStatus":[2,1,0],"LastRewardedDate":"0001-01-01T00:00:00.0000000",)"
         R"("FirstTimeOpenedDate":"2024-03-05T10:20:30.0000000+07:00"})"},
    };
    // The name tells which record failed, since all rows share this one line.
    for (const Case& c : cases) EXPECT_EQ(c.written, c.golden) << c.name;

    // Each golden document reads back into a record that writes the same text.
    EXPECT_EQ(Write(Read<PanekitInventoryData>(cases[0].golden)), cases[0].golden);
    // Settings, ads and common records are not read back here; the rows chosen are the ones with
    // maps, lists or dates.
    EXPECT_EQ(Write(Read<PanekitUserLevelData>(cases[1].golden)), cases[1].golden);
    EXPECT_EQ(Write(Read<PanekitFTUEData>(cases[4].golden)), cases[4].golden);
    // The date has to keep its offset: a time read back without its local kind would be written
    // differently.
    EXPECT_EQ(Write(Read<PanekitGameSessionData>(cases[6].golden)), cases[6].golden);
    EXPECT_EQ(Write(Read<PanekitRewardData>(cases[7].golden)), cases[7].golden);
    EXPECT_EQ(Write(Read<PanekitDailyRewardData>(cases[8].golden)), cases[8].golden);
}

TEST_F(SavedRecordsTest, ReadingBackKeepsValuesOrderAndKinds) {
    // The currency map comes before the item map here, the reverse of the order in which they are
    // written, so reading goes by member name and not by position.
    auto inventory = Read<PanekitInventoryData>(
        R"({"IDToCurrencyData":{"Coin":{"Id":"Coin","Value":40,"TotalEarned":7,"MaxValue":9999}},)"
        R"("IDToItemData":{"hat_red":{"Id":"hat_red","CurrentStatus":0,"RemainingAdsProgress":2}}})");
    const auto& coin = inventory.IDToCurrencyData.at("Coin");
    EXPECT_EQ(coin->Id, "Coin");
    EXPECT_EQ(coin->Value, 40);
    EXPECT_EQ(coin->TotalEarned, 7);
    EXPECT_EQ(coin->MaxValue, 9999);
    // The table links come with the tables, not from storage.
    const auto& hat = inventory.IDToItemData.at("hat_red");
    // The stored number 0 is Owned.
    EXPECT_EQ(hat->CurrentStatus, Status::Owned);
    EXPECT_EQ(hat->RemainingAdsProgress, 2);
    EXPECT_EQ(hat->ShopBlueprintRecord, nullptr);
    EXPECT_EQ(hat->ItemBlueprintRecord, nullptr);
    // A member missing from an older document keeps its first-run value.
    EXPECT_TRUE(inventory.CategoryToChosenItem.empty());

    // The entries give only their level number, and the other record members are absent, so they
    // must come from the defaults.
    auto level = Read<PanekitUserLevelData>(R"({"LevelToLevelData":{"3":{"Level":3},"1":{"Level":1}}})");
    std::vector<int> order;
    for (const auto& [number, entry] : level.LevelToLevelData) order.push_back(number);
    // The map keeps the order of the document, 3 before 1, and does not sort by level.
    EXPECT_THAT(order, ElementsAre(3, 1));
    EXPECT_EQ(level.CurrentLevel, 1);
    EXPECT_EQ(level.UnlockedFeature, UnlockType::Default);

    // A local time comes back as the same instant, still local.
    auto session =
        Read<PanekitGameSessionData>(R"({"FirstInstallDate":"2023-12-31T23:00:00.0000000+07:00"})");
    // The stored offset equals the fixture's seven hours, so the local reading is unchanged: 23:00
    // on 31 December, although the same instant is 16:00 in UTC.
    EXPECT_EQ(session.FirstInstallDate, DateTime(2023, 12, 31, 23, 0, 0));
    EXPECT_EQ(session.FirstInstallDate.Kind(), DateTimeKind::Local);
}

TEST_F(SavedRecordsTest, ALevelWithoutAnEntryCannotTakeAStatus) {
    PanekitUserLevelData level;
    level.LevelToLevelData.Set(2, std::make_shared<LevelData>(2, LevelData::Status::Locked));
    level.SetLevelStatusByLevel(2, LevelData::Status::Passed);
    // The status is changed inside the entry that the map already holds.
    EXPECT_EQ(level.LevelToLevelData.at(2)->LevelStatus, LevelData::Status::Passed);
    // An unknown level is an error; no entry is created for it.
    EXPECT_THROW(level.SetLevelStatusByLevel(5, LevelData::Status::Passed), Engine::KeyNotFoundException);
}

TEST_F(SavedRecordsTest, BadStoredValuesAreFormatErrors) {
    // Keys are text in JSON but level numbers in the record, so a key that is not a number cannot
    // be converted.
    EXPECT_THROW(Read<PanekitUserLevelData>(R"({"LevelToLevelData":{"two":{"Level":2}}})"),
                 Engine::FormatException);
    // An array is refused where a map belongs, even when it is empty.
    EXPECT_THROW(Read<PanekitUserLevelData>(R"({"LevelToLevelData":[]})"), Engine::FormatException);
    // A number in quotes is not converted, although its text is a valid number.
    EXPECT_THROW(Read<PanekitUserLevelData>(R"({"CurrentLevel":"4"})"), Engine::FormatException);
}

TEST_F(SavedRecordsTest, TheDefaultItemOrder) {
    // The ads count is set after construction because the constructor call used here does not
    // carry it.
    auto item = [](std::string id, Status status, int ads) {
        auto data = std::make_shared<PanekitItemData>(std::move(id), nullptr, nullptr, status);
        data->RemainingAdsProgress = ads;
        return data;
    };
    // The mix shows that status outweighs the ads count: c is Owned and comes before the Unlocked
    // items despite its 5 ads, and e is Locked and comes after d although it has fewer. The null
    // entry sorts first.
    std::vector<PanekitItemData::Ptr> items = {
        item("b", Status::Unlocked, 0), item("c", Status::Owned, 5),    nullptr,
        item("a", Status::Unlocked, 0), item("d", Status::Unlocked, 1), item("e", Status::Locked, 0),
    };
    // Compare gives a negative, zero or positive number. Testing for less than zero turns that
    // into the strict order the sort requires, in which equal items are not before each other.
    std::stable_sort(items.begin(), items.end(), [](const auto& x, const auto& y) {
        return PanekitItemData::DefaultComparerInstance.Compare(x, y) < 0;
    });
    std::vector<std::string> ids;
    for (const auto& i : items) ids.push_back(i ? i->Id : "(none)");
    EXPECT_THAT(ids, ElementsAre("(none)", "c", "a", "b", "d", "e"));
    // After the sort, index 1 holds c; an item compared with itself must give 0.
    EXPECT_EQ(PanekitItemData::DefaultComparerInstance.Compare(items[1], items[1]), 0);
}

}  // namespace
}  // namespace Lorvane::Panekit::Panekit::Models
