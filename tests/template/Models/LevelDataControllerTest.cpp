// The level controller over the shipped level table (13 levels, items on 4 and 8): pass, lose,
// skip and select with their signals and the save after each, the totals and unlock rule, and the
// reward progress.
#include "template/Scripts/Models/Controllers/PanekitLevelDataController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Kernel/Json.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintErrors.h"
#include "template/Scripts/Models/Controllers/PanekitInventoryDataController.h"
#include "tests/template/TemplateTestSupport.h"

namespace Lorvane::Panekit::Testing {
namespace {

using Panekit::Models::LevelData;
using Panekit::Models::PanekitItemData;
using Panekit::Models::Controllers::PanekitInventoryDataController;
using Panekit::Models::Controllers::PanekitLevelDataController;
using Panekit::Signals::LevelEndedSignal;
using Panekit::Signals::LevelSkippedSignal;
using Panekit::Signals::LevelStartedSignal;
using Status = LevelData::Status;
using UnlockType = PanekitItemData::UnlockType;
using ::testing::ElementsAre;

// Each handler keeps the signal and then the text that storage holds at that moment. A test can
// therefore tell a save made before the signal from one made after it. The controllers come from
// the composed container, so they work on the shipped tables and on the loaded user record.
class LevelDataControllerTest : public TemplateFixture {
protected:
    // The order matters: user data is loaded before the controllers are used, and StoredLevelsTest
    // puts its own record in the store before it calls this.
    void SetUp() override {
        ComposeWithUi();
        LoadUserData();
        levels = container->Resolve<PanekitLevelDataController>();
        inventory = container->Resolve<PanekitInventoryDataController>();
        // What storage holds whenever a level signal is handled.
        auto storedAt = [this](std::vector<std::string>& into) {
            into.push_back(Stored("LD-PanekitUserLevelData"));
        };
        // storedAt is a local of SetUp, so the handler takes a copy of it; a reference would
        // dangle as soon as SetUp returned.
        subscriptions.push_back(bus->Subscribe<LevelEndedSignal>([this, storedAt](const LevelEndedSignal& s) {
            ended.push_back(s);
            storedAt(storedWhenSignalled);
        }));
        subscriptions.push_back(
            bus->Subscribe<LevelSkippedSignal>([this, storedAt](const LevelSkippedSignal& s) {
                skipped.push_back(s);
                storedAt(storedWhenSignalled);
            }));
        started = Record<LevelStartedSignal>();
    }

    // The level record as storage holds it now.
    Engine::Json::Value StoredLevels() const {
        // The text is parsed anew on each call, so a check made after another controller call sees
        // the latest save.
        return Engine::Json::Parse(Stored("LD-PanekitUserLevelData"));
    }

    std::shared_ptr<PanekitLevelDataController> levels;
    std::shared_ptr<PanekitInventoryDataController> inventory;
    std::vector<LevelEndedSignal> ended;
    std::vector<LevelSkippedSignal> skipped;
    // Ended and skipped signals share this list, so an index counts both kinds in the order they
    // arrived.
    std::vector<std::string> storedWhenSignalled;
    std::shared_ptr<std::vector<LevelStartedSignal>> started;
};

TEST_F(LevelDataControllerTest, AFirstStartIsAtLevelOneWithNothingPassed) {
    EXPECT_EQ(levels->CurrentLevel(), 1);
    auto entry = levels->GetCurrentLevelData();
    EXPECT_EQ(entry->Level, 1);
    EXPECT_EQ(entry->LevelStatus, Status::Locked);
    EXPECT_EQ(levels->MaxLevel(), 0);
    EXPECT_EQ(levels->TotalLevelSurpassed(), 0);
    // Level 1 is playable although its status is Locked. The rule looks at the level after the
    // highest one passed or skipped: 0 + 1 = 1, so level 2 is still closed.
    EXPECT_TRUE(levels->CheckLevelIsUnlockedStatus(1));
    EXPECT_FALSE(levels->CheckLevelIsUnlockedStatus(2));
    levels->PlayCurrentLevel();
    ASSERT_EQ(started->size(), 1u);
    EXPECT_EQ(started->front().Level, 1);
    EXPECT_EQ(Stored("LD-PanekitUserLevelData"), "") << "playing saves nothing";
}

TEST_F(LevelDataControllerTest, PassingCountsAWinAnnouncesItAdvancesThenSaves) {
    // Selecting saves as well, which is why storage already names level 3 when the win is
    // announced.
    levels->SelectLevel(3);
    levels->PassCurrentLevel(42);
    auto entry = levels->GetLevelData(3);
    EXPECT_EQ(entry->LevelStatus, Status::Passed);
    EXPECT_EQ(entry->WinCount, 1);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].Level, 3);
    EXPECT_TRUE(ended[0].IsWin);
    EXPECT_EQ(ended[0].Time, 42);
    EXPECT_EQ(ended[0].CurrentIdToValue, nullptr);
    EXPECT_EQ(levels->CurrentLevel(), 4);
    // Saved after the signal was handled: storage had level 3 then, level 4 now.
    EXPECT_THAT(storedWhenSignalled[0], ::testing::HasSubstr(R"("CurrentLevel":3)"));
    EXPECT_EQ(StoredLevels()["CurrentLevel"], 4);
    EXPECT_EQ(StoredLevels()["LevelToLevelData"]["3"]["WinCount"], 1);
}

// A loss is counted only after its signal has been handled, so a handler that reads the total sees
// the value from before the loss: 0 inside the handler, 1 once the call returns.
TEST_F(LevelDataControllerTest, LosingAnnouncesBeforeCountingAndKeepsTheLevel) {
    levels->SelectLevel(2);
    // It starts at -1 so that a handler that never ran cannot pass for one that saw a total of 0.
    int totalSeen = -1;
    // The handler writes to a local of this test by reference, so it must not run after the body
    // has ended.
    subscriptions.push_back(
        bus->Subscribe<LevelEndedSignal>([&](const LevelEndedSignal&) { totalSeen = levels->TotalLose(); }));
    levels->LoseCurrentLevel(7);
    EXPECT_EQ(totalSeen, 0);
    EXPECT_EQ(levels->TotalLose(), 1);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].IsWin);
    EXPECT_EQ(ended[0].Level, 2);
    EXPECT_EQ(levels->CurrentLevel(), 2);
    EXPECT_EQ(StoredLevels()["LevelToLevelData"]["2"]["LoseCount"], 1);
}

TEST_F(LevelDataControllerTest, SkippingMarksOnlyALockedLevelAndAdvances) {
    levels->SelectLevel(5);
    levels->PassCurrentLevel();
    // Passing level 5 moved the current level to 6, so 5 has to be selected again before it can be
    // skipped.
    levels->SelectLevel(5);
    levels->SkipCurrentLevel(9);
    // A passed level keeps its status when skipped, yet the signal is still sent and the current
    // level still moves on.
    EXPECT_EQ(levels->GetLevelData(5)->LevelStatus, Status::Passed);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].Level, 5);
    EXPECT_EQ(skipped[0].Time, 9);
    EXPECT_EQ(levels->CurrentLevel(), 6);
    // Level 6 has not been played and is still Locked, so this skip does change its status.
    // Storage holds the status as a number, 2 for Skipped.
    levels->SkipCurrentLevel();
    EXPECT_EQ(levels->GetLevelData(6)->LevelStatus, Status::Skipped);
    EXPECT_EQ(levels->CurrentLevel(), 7);
    EXPECT_EQ(StoredLevels()["CurrentLevel"], 7);
    EXPECT_EQ(StoredLevels()["LevelToLevelData"]["6"]["LevelStatus"], 2);
}

TEST_F(LevelDataControllerTest, SelectingLevelOneAgainKeepsEveryEntry) {
    levels->SelectLevel(13);
    levels->PassCurrentLevel();
    // Passing does not stop at the end of the table: after level 13, the last row, the current
    // level is 14.
    EXPECT_EQ(levels->CurrentLevel(), 14);
    levels->SelectLevel(1);
    EXPECT_EQ(levels->CurrentLevel(), 1);
    EXPECT_EQ(levels->GetLevelData(13)->WinCount, 1);
    EXPECT_EQ(levels->TotalWin(), 1);
    EXPECT_EQ(ended.size(), 1u) << "selecting fires nothing";
    EXPECT_EQ(StoredLevels()["CurrentLevel"], 1);
}

TEST_F(LevelDataControllerTest, TheNextPlayableLevelFollowsPassedAndSkippedOnes) {
    for (int level = 1; level <= 4; ++level) {
        levels->SelectLevel(level);
        levels->PassCurrentLevel();
    }
    // Level 5 is left out on purpose. The surpassed total is then 6, the highest level passed or
    // skipped, and not 5, the number of such levels. MaxLevel stays at 4 because a skip does not
    // raise it.
    levels->SelectLevel(6);
    levels->SkipCurrentLevel();
    EXPECT_EQ(levels->MaxLevel(), 4);
    EXPECT_EQ(levels->TotalLevelSurpassed(), 6);
    EXPECT_TRUE(levels->CheckLevelIsUnlockedStatus(7));
    // Level 5 is a gap below the highest surpassed level and stays closed; only 6 + 1 = 7 is next.
    EXPECT_FALSE(levels->CheckLevelIsUnlockedStatus(5));
    EXPECT_EQ(levels->TotalWin(), 4);
    std::vector<int> all;
    // The list covers the 13 levels of the table, not just the five that were passed or skipped
    // here.
    for (const auto& entry : levels->GetAllLevels()) all.push_back(entry->Level);
    EXPECT_EQ(all.size(), 13u);
    EXPECT_EQ(all.front(), 1);
    EXPECT_EQ(all.back(), 13);
}

TEST_F(LevelDataControllerTest, RewardProgressRunsBetweenRewardLevels) {
    struct Case {
        int level;
        float progress;
    };
    // Progress is the distance from the previous reward level divided by the gap to the next.
    // Level 5 lies between 4 and 8, so it gives (5 - 4) / (8 - 4) = 0.25. A reward level itself
    // gives 1. After level 8 no reward is left and the result is 0, even for level 20, which is
    // outside the table.
    const Case cases[] = {{1, 0.25f}, {2, 0.5f}, {4, 1.0f},  {5, 0.25f}, {6, 0.5f},
                          {8, 1.0f},  {9, 0.0f}, {13, 0.0f}, {20, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(levels->GetRewardProgress(c.level), c.progress) << c.level;
}

TEST_F(LevelDataControllerTest, TheRewardIsTheNextRewardLevelsFirstItemNotOwned) {
    EXPECT_EQ(levels->GetRewardId(2), "hat_surgeon");
    EXPECT_EQ(levels->GetAltReward(2), (std::map<std::string, int>{{"Coin", 200}}));
    EXPECT_EQ(levels->GetRewardId(5), "glove_gold");
    // A reward level counts as its own next one, so level 8 answers with its own row.
    EXPECT_EQ(levels->GetAltReward(8), (std::map<std::string, int>{{"Coin", 300}}));
    // Once the only item on level 8 is owned there is nothing left to offer, and the id is empty
    // instead of naming an owned item.
    inventory->UpdateStatusItemData("glove_gold", PanekitItemData::Status::Owned);
    EXPECT_EQ(levels->GetRewardId(5), std::nullopt);
    EXPECT_EQ(levels->GetRewardId(9), std::nullopt);
    EXPECT_EQ(levels->GetAltReward(9), std::nullopt);
}

TEST_F(LevelDataControllerTest, AGapInTheLevelTableIsTheTablesError) {
    // The container's own table is reloaded in place, so the controller resolved in SetUp reads
    // the new rows.
    auto table = container->Resolve<Panekit::Blueprints::PanekitLevelBlueprint>();
    table
        ->DeserializeFromCsv(
            "Level,LevelAssetName,Description,Rewards,AltReward\n1,L1,,,\n2,L2,,,\n4,L4,,hat_cap,\n")
        .Result();
    try {
        // The search for the next reward walks up from level 1 one number at a time and asks for
        // row 3 before it can reach the reward on row 4.
        levels->GetRewardProgress(1);
        // Without this line a call that throws nothing would let the test pass.
        FAIL() << "no error";
    } catch (const Rowcraft::BlueprintReader::InvalidDataException& e) {
        EXPECT_STREQ(e.what(), "Blueprint PanekitLevelBlueprint doesn't contain Id 3");
    }
}

TEST_F(LevelDataControllerTest, FeaturesAreBitsOfTheLevelRecord) {
    // The first-run mask is not empty. It answers for Ads but not for DailyReward, so both
    // outcomes are seen before anything is unlocked.
    EXPECT_EQ(levels->UnlockedFeature(), UnlockType::Default);
    EXPECT_TRUE(levels->IsFeatureUnlocked(UnlockType::Ads));
    EXPECT_FALSE(levels->IsFeatureUnlocked(UnlockType::DailyReward));
    levels->UnlockFeature(UnlockType::DailyReward);
    EXPECT_TRUE(levels->IsFeatureUnlocked(UnlockType::DailyReward | UnlockType::LuckySpin));
    levels->SetLastUnlockRewardLevel(4);
    EXPECT_EQ(levels->LastUnlockRewardLevel(), 4);
}

class StoredLevelsTest : public LevelDataControllerTest {
protected:
    void SetUp() override {
        // The record has to be in the store before the base SetUp loads the user data. Its level
        // number and both counts are 2147483647, the largest int.
        store->SetString("LD-PanekitUserLevelData",
                         R"({"CurrentLevel":2147483647,"LevelToLevelData":{"2147483647":)"
                         R"({"Level":2147483647,"WinCount":2147483647,"LoseCount":2147483647}}})");
        LevelDataControllerTest::SetUp();
    }
};

TEST_F(StoredLevelsTest, CountsAtTheLargestNumberStayThere) {
    levels->PassCurrentLevel();
    // The pass could not move past the largest int, so this loss falls on the same entry.
    levels->LoseCurrentLevel();
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(levels->CurrentLevel(), kMax);
    EXPECT_EQ(levels->GetLevelData(kMax)->WinCount, kMax);
    levels->SelectLevel(1);
    levels->PassCurrentLevel();
    // The total is held as well: 2147483647 wins plus the one on level 1 would overflow an int.
    EXPECT_EQ(levels->TotalWin(), kMax);
    EXPECT_EQ(levels->TotalLose(), kMax);
    // No int follows the largest one, so that level must not be taken for the next playable one.
    EXPECT_FALSE(levels->CheckLevelIsUnlockedStatus(kMax));
}

}  // namespace
}  // namespace Lorvane::Panekit::Testing
