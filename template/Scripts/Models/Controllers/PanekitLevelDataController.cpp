/*
 * Tracks the player's progress through the levels and works out which level reward comes next.
 * Play, pass, lose and skip act on CurrentLevel and tell the rest of the game through signals; all
 * but play end with a save. The totals and the highest levels are not stored but computed from the
 * level entries at each call. The reward methods scan the level table around a given level and ask
 * the inventory which items are already owned.
 */
#include "template/Scripts/Models/Controllers/PanekitLevelDataController.h"

#include <algorithm>
#include <limits>

#include "engine/Kernel/Errors.h"
#include "template/Scripts/Models/Controllers/PanekitInventoryDataController.h"
#include "template/Scripts/Signals/LevelSignals.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {

namespace {

// Counts and levels come from storage: one more stops at the largest int instead of overflowing.
int OneMore(int value) {
    return value == std::numeric_limits<int>::max() ? value : value + 1;
}

// Totals are summed in 64 bits and saturate here: 2,000,000,000 plus 1,000,000,000 gives
// 2,147,483,647.
int ClampToInt(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

PanekitLevelDataController::PanekitLevelDataController(
    std::shared_ptr<Blueprints::PanekitLevelBlueprint> levelBlueprint,
    std::shared_ptr<PanekitUserLevelData> levelData,
    std::shared_ptr<PanekitInventoryDataController> inventory, std::shared_ptr<Engine::SignalBus> signalBus,
    std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices> userDataServices)
    : levelBlueprint_(std::move(levelBlueprint)),
      levelData_(std::move(levelData)),
      inventory_(std::move(inventory)),
      signalBus_(std::move(signalBus)),
      userDataServices_(std::move(userDataServices)) {
    if (!levelBlueprint_) throw Engine::ArgumentNullException("levelBlueprint");
    if (!levelData_) throw Engine::ArgumentNullException("levelData");
    if (!inventory_) throw Engine::ArgumentNullException("inventory");
    if (!signalBus_) throw Engine::ArgumentNullException("signalBus");
    if (!userDataServices_) throw Engine::ArgumentNullException("userDataServices");
}

// A lookup may write: a missing or null entry is stored as Locked, so later calls share the same
// object.
std::shared_ptr<LevelData> PanekitLevelDataController::GetLevelData(int level) {
    std::shared_ptr<LevelData> entry;
    if (levelData_->LevelToLevelData.TryGetValue(level, entry) && entry) return entry;
    entry = std::make_shared<LevelData>(level, LevelData::Status::Locked);
    levelData_->LevelToLevelData.Set(level, entry);
    return entry;
}

std::vector<std::shared_ptr<LevelData>> PanekitLevelDataController::GetAllLevels() {
    std::vector<std::shared_ptr<LevelData>> levels;
    // Follows the table's order and adds an entry for each row that has none. Stored levels
    // without a row are left out.
    for (const auto& [level, row] : *levelBlueprint_) levels.push_back(GetLevelData(row->Level));
    return levels;
}

void PanekitLevelDataController::Save() {
    // Starts the save and does not wait, so callers continue before it has finished.
    userDataServices_->SaveAll().Forget();
}

void PanekitLevelDataController::PlayCurrentLevel() {
    signalBus_->Fire(Signals::LevelStartedSignal(levelData_->CurrentLevel));
}

void PanekitLevelDataController::SelectLevel(int level) {
    levelData_->CurrentLevel = level;
    Save();
}

void PanekitLevelDataController::PassCurrentLevel(int time) {
    auto entry = GetCurrentLevelData();
    entry->WinCount = OneMore(entry->WinCount);
    entry->LevelStatus = LevelData::Status::Passed;
    // Fires after the win is counted but before the level moves on, so handlers still find the
    // finished level as current. Passing level 4 signals 4, and CurrentLevel then becomes 5.
    signalBus_->Fire(Signals::LevelEndedSignal{levelData_->CurrentLevel, true, time, nullptr});
    levelData_->CurrentLevel = OneMore(levelData_->CurrentLevel);
    Save();
}

void PanekitLevelDataController::LoseCurrentLevel(int time) {
    // Unlike a pass, the signal comes before the count goes up, so handlers see the old LoseCount.
    // CurrentLevel and the status stay, and the same level can be tried again.
    signalBus_->Fire(Signals::LevelEndedSignal{levelData_->CurrentLevel, false, time, nullptr});
    auto entry = GetCurrentLevelData();
    entry->LoseCount = OneMore(entry->LoseCount);
    Save();
}

void PanekitLevelDataController::SkipCurrentLevel(int time) {
    auto entry = GetCurrentLevelData();
    // Only a Locked level becomes Skipped, so skipping a level passed earlier does not take the
    // pass away.
    if (entry->LevelStatus == LevelData::Status::Locked) entry->LevelStatus = LevelData::Status::Skipped;
    signalBus_->Fire(Signals::LevelSkippedSignal{levelData_->CurrentLevel, time});
    levelData_->CurrentLevel = OneMore(levelData_->CurrentLevel);
    Save();
}

int PanekitLevelDataController::TotalWin() const {
    long long total = 0;
    for (const auto& [level, entry] : levelData_->LevelToLevelData)
        if (entry) total += entry->WinCount;
    return ClampToInt(total);
}

int PanekitLevelDataController::TotalLose() const {
    long long total = 0;
    for (const auto& [level, entry] : levelData_->LevelToLevelData)
        if (entry) total += entry->LoseCount;
    return ClampToInt(total);
}

// Counts passed levels only and gives 0 when there are none.
int PanekitLevelDataController::MaxLevel() const {
    int highest = 0;
    for (const auto& [level, entry] : levelData_->LevelToLevelData)
        if (entry && entry->LevelStatus == LevelData::Status::Passed)
            highest = std::max(highest, entry->Level);
    return highest;
}

// Counts every status but Locked: with levels 1 to 3 passed and 4 skipped this gives 4, while
// MaxLevel gives 3.
int PanekitLevelDataController::TotalLevelSurpassed() const {
    int highest = 0;
    for (const auto& [level, entry] : levelData_->LevelToLevelData)
        if (entry && entry->LevelStatus != LevelData::Status::Locked)
            highest = std::max(highest, entry->Level);
    return highest;
}

bool PanekitLevelDataController::CheckLevelIsUnlockedStatus(int level) const {
    int lastSkipped = 0;
    for (const auto& [number, entry] : levelData_->LevelToLevelData)
        if (entry && entry->LevelStatus == LevelData::Status::Skipped) lastSkipped = entry->Level;
    // True for exactly one level, the next one, and false for those already passed. With 3 passed
    // and 4 skipped only 5 matches; on an empty record only 1 does. The 1LL keeps the sum from
    // overflowing.
    return static_cast<long long>(level) == 1LL + std::max(MaxLevel(), lastSkipped);
}

// ---- level rewards ----

int PanekitLevelDataController::NextRewardLevel(int level) const {
    const long long last = static_cast<long long>(levelBlueprint_->Count());
    // The search includes the given level and expects a row for each number up to the row count.
    // The wide counter can step past the largest int.
    for (long long l = level; l <= last; ++l)
        if (!levelBlueprint_->GetDataById(static_cast<int>(l))->Rewards.empty()) return static_cast<int>(l);
    return -1;
}

int PanekitLevelDataController::PreviousRewardLevel(int level) const {
    // Starts strictly below the given level; 0 stands for the beginning, before the first reward.
    for (long long l = static_cast<long long>(level) - 1; l >= 1; --l)
        if (!levelBlueprint_->GetDataById(static_cast<int>(l))->Rewards.empty()) return static_cast<int>(l);
    return 0;
}

float PanekitLevelDataController::GetRewardProgress(int level) {
    const int next = NextRewardLevel(level);
    if (next < 0) return 0.0f;
    const int previous = PreviousRewardLevel(level);
    // With rewards at 5 and 10, level 7 gives (7 - 5) / (10 - 5) = 0.4 and level 10 gives 1. From
    // level 1 up, next is at least the level and previous is below it, so the divisor is not zero.
    return static_cast<float>(static_cast<double>(level - previous) / static_cast<double>(next - previous));
}

std::optional<std::string> PanekitLevelDataController::GetRewardId(int currentLevel) {
    const int next = NextRewardLevel(currentLevel);
    if (next < 0) return std::nullopt;
    for (const std::string& id : levelBlueprint_->GetDataById(next)->Rewards)
        if (inventory_->GetItemData(id)->CurrentStatus != PanekitItemData::Status::Owned) return id;
    return std::nullopt;
}

std::optional<std::map<std::string, int>> PanekitLevelDataController::GetAltReward(int currentLevel) {
    const int next = NextRewardLevel(currentLevel);
    if (next < 0) return std::nullopt;
    // Given whether or not the level's items are already owned.
    return levelBlueprint_->GetDataById(next)->AltReward;
}

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
