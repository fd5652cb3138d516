/*
 * Holds one entry per level reached so far, beside the current level number, the unlocked features
 * and the last reward level. The level controller reads and changes this record and creates
 * missing entries on demand, so the map can have fewer entries than the level table has rows.
 */
#pragma once
// Level progress, saved as "LD-PanekitUserLevelData".
#include <boost/describe.hpp>

#include <memory>

#include "framework/Utilities/Extension/Dictionary.h"
#include "framework/Utilities/UserData/ILocalData.h"
#include "template/Scripts/Models/LocalDatas/IPanekitLocalData.h"
#include "template/Scripts/Models/PanekitInventoryData.h"

namespace Lorvane::Panekit::Panekit::Models {

class LevelData {
public:
    // Locked is 0 and the default, so a fresh entry counts as neither passed nor skipped.
    enum class Status { Locked = 0, Passed = 1, Skipped = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Status, Locked, Passed, Skipped)

    int Level = 0;
    Status LevelStatus = Status::Locked;
    int StarCount = 0;
    int LoseCount = 0;
    int WinCount = 0;

    LevelData() = default;
    // The counts come in another order than the fields, and being all int, a swap still compiles:
    // (7, Passed, 2, 1) means level 7 with 2 losses, 1 win and 0 stars.
    LevelData(int level, Status status, int loseCount = 0, int winCount = 0, int starCount = 0)
        : Level(level), LevelStatus(status), StarCount(starCount), LoseCount(loseCount), WinCount(winCount) {}

    BOOST_DESCRIBE_CLASS(LevelData, (), (Level, LevelStatus, StarCount, LoseCount, WinCount), (), ())
};

class PanekitUserLevelData final : public Grundwerk::Scripts::Interfaces::ILocalData,
                                   public LocalDatas::IPanekitLocalData {
public:
    // Default is 318 = 256 + 32 + 16 + 8 + 4 + 2, so Gift, Progression, Ads and SoftCurrency start
    // unlocked, while DailyReward, LuckySpin and Shard do not.
    PanekitItemData::UnlockType UnlockedFeature = PanekitItemData::UnlockType::Default;
    // Levels count from 1, which leaves 0 free to mean none in the controller's totals.
    int CurrentLevel = 1;
    // Level number -> its entry, in the order the entries were made.
    Dictionary<int, std::shared_ptr<LevelData>> LevelToLevelData;
    int LastUnlockRewardLevel = 0;

    // The entry must exist: a level without one is a KeyNotFoundException.
    void SetLevelStatusByLevel(int level, LevelData::Status status) {
        // Entries are shared pointers, so whoever already holds this one sees the new status.
        LevelToLevelData.at(level)->LevelStatus = status;
    }

    void Init() override {}
    Engine::Type ControllerType() const override;

    BOOST_DESCRIBE_CLASS(PanekitUserLevelData,
                         (Grundwerk::Scripts::Interfaces::ILocalData, LocalDatas::IPanekitLocalData),
                         (UnlockedFeature, CurrentLevel, LevelToLevelData, LastUnlockRewardLevel), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models
