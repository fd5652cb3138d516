/*
 * Asks remote configuration for eight switches and writes each answer into a shared block that the
 * header's getters read.
 */
#include "template/Scripts/Scenes/FeaturesConfig/PanekitFeatureConfig.h"

#include "engine/Kernel/Errors.h"

namespace Lorvane::Panekit::Panekit::Scenes::FeaturesConfig {

PanekitFeatureConfig::PanekitFeatureConfig(
    std::shared_ptr<ServiceImplementation::RemoteConfiguration::IRemoteConfig> remoteConfig)
    : remoteConfig_(std::move(remoteConfig)) {
    if (!remoteConfig_) throw Engine::ArgumentNullException("remoteConfig");
}

void PanekitFeatureConfig::Initialize() {
    // The callbacks hold the block weakly, so a pending request neither keeps it alive nor writes
    // to it after this object is destroyed.
    std::weak_ptr<Switches> weak = switches_;
    // Pairs a key with a pointer to member, so one callback serves every switch: false for
    // "IsVFXEnable" clears only that field. A late answer overwrites a value set meanwhile through
    // a setter.
    auto ask = [&](const char* key, bool Switches::*field) {
        remoteConfig_->GetRemoteConfigBoolValueAsync(
            key,
            [weak, field](bool value) {
                if (auto switches = weak.lock()) (*switches).*field = value;
            },
            true);
    };
    ask("IsDailyRewardEnable", &Switches::IsDailyRewardEnable);
    ask("IsLeaderboardEnable", &Switches::IsLeaderboardEnable);
    ask("IsLuckySpinEnable", &Switches::IsLuckySpinEnable);
    ask("IsChestRoomEnable", &Switches::IsChestRoomEnable);
    ask("IsSuggestionEnable", &Switches::IsSuggestionEnable);
    ask("IsBuildingEnable", &Switches::IsBuildingEnable);
    ask("IsVFXEnable", &Switches::IsVFXEnable);
    ask("IsSFXEnable", &Switches::IsSFXEnable);
}

}  // namespace Lorvane::Panekit::Panekit::Scenes::FeaturesConfig
