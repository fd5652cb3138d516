#pragma once
// The only writer of the level record: the current level, per-level entries made on demand,
// pass, lose, skip and select, unlocked features, totals, and the progress towards the next level
// of the level table that rewards items. Every change of progress is announced by a level signal
// and followed by a save of all user data.
#include <boost/describe.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Kernel/Container/SignalBus.h"
#include "framework/Utilities/UserData/IHandleUserDataServices.h"
#include "template/Scripts/Blueprints/PanekitBlueprints.h"
#include "template/Scripts/Models/Controllers/IPanekitControllerData.h"
#include "template/Scripts/Models/PanekitUserLevelData.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

class PanekitInventoryDataController;

class PanekitLevelDataController final : public IPanekitControllerData {
public:
    using UnlockType = PanekitItemData::UnlockType;

    PanekitLevelDataController(
        std::shared_ptr<Blueprints::PanekitLevelBlueprint> levelBlueprint,
        std::shared_ptr<PanekitUserLevelData> levelData,
        std::shared_ptr<PanekitInventoryDataController> inventory,
        std::shared_ptr<Engine::SignalBus> signalBus,
        std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices> userDataServices);

    // The entry of `level`, made {level, Locked} when missing: reading a level makes its entry.
    std::shared_ptr<LevelData> GetLevelData(int level);
    std::shared_ptr<LevelData> GetCurrentLevelData() { return GetLevelData(levelData_->CurrentLevel); }
    int CurrentLevel() { return GetCurrentLevelData()->Level; }
    // One entry per row of the level table, in table order.
    std::vector<std::shared_ptr<LevelData>> GetAllLevels();

    // Announces the current level; changes nothing.
    void PlayCurrentLevel();
    // Any number; no signal. Saves.
    void SelectLevel(int level);
    // One more win, Passed, LevelEndedSignal (a win), the next level; then saves.
    void PassCurrentLevel(int time = 0);
    // LevelEndedSignal (a loss) first, then one more loss; the level stays. Saves.
    void LoseCurrentLevel(int time = 0);
    // A locked level becomes Skipped, LevelSkippedSignal, the next level; then saves.
    void SkipCurrentLevel(int time = 0);

    int TotalWin() const;
    int TotalLose() const;
    // The highest passed level; 0 when none.
    int MaxLevel() const;
    // The highest passed or skipped level; 0 when none.
    int TotalLevelSurpassed() const;
    // `level` is the one after the larger of MaxLevel and the last skipped entry.
    bool CheckLevelIsUnlockedStatus(int level) const;

    UnlockType UnlockedFeature() const { return levelData_->UnlockedFeature; }
    bool IsFeatureUnlocked(UnlockType feature) const {
        return HasAnyBit(feature, levelData_->UnlockedFeature);
    }
    // No save, no signal.
    void UnlockFeature(UnlockType feature) {
        levelData_->UnlockedFeature = levelData_->UnlockedFeature | feature;
    }
    int LastUnlockRewardLevel() const { return levelData_->LastUnlockRewardLevel; }
    void SetLastUnlockRewardLevel(int level) { levelData_->LastUnlockRewardLevel = level; }

    // (level - previous reward level) / (next reward level at or after it - previous); 0 when no
    // reward level follows. The table must hold levels 1 to its row count: a gap on the way is
    // the table's missing-id error.
    float GetRewardProgress(int level);
    // The first item of the next reward level that is not owned yet; none when all are, or when
    // no reward level follows.
    std::optional<std::string> GetRewardId(int currentLevel);
    // The next reward level's alternative rewards; none when no reward level follows.
    std::optional<std::map<std::string, int>> GetAltReward(int currentLevel);

private:
    // -1 when none.
    int NextRewardLevel(int level) const;
    // 0 when none.
    int PreviousRewardLevel(int level) const;
    void Save();

    std::shared_ptr<Blueprints::PanekitLevelBlueprint> levelBlueprint_;
    std::shared_ptr<PanekitUserLevelData> levelData_;
    std::shared_ptr<PanekitInventoryDataController> inventory_;
    std::shared_ptr<Engine::SignalBus> signalBus_;
    std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices> userDataServices_;

    BOOST_DESCRIBE_CLASS(PanekitLevelDataController, (IPanekitControllerData), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
