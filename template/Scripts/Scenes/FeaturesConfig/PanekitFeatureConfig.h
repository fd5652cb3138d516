#pragma once
// Eight remote on/off switches for the meta features, each true until remote configuration says
// otherwise; each switch's remote key is its own name.
#include <memory>

#include "engine/Kernel/Container/Lifecycle.h"
#include "services/ServiceImplementation/RemoteConfig/IRemoteConfig.h"

namespace Lorvane::Panekit::Panekit::Scenes::FeaturesConfig {

class PanekitFeatureConfig final : public Engine::IInitializable {
public:
    explicit PanekitFeatureConfig(std::shared_ptr<ServiceImplementation::RemoteConfiguration::IRemoteConfig> remoteConfig);

    // Asks for every switch with the waiting getter (default true): each takes the remote value,
    // or true when the key has none, once the values are live.
    void Initialize() override;

#define PANEKIT_FEATURE_SWITCH(Name)                     \
    bool Name() const { return switches_->Name; }        \
    void Set##Name(bool value) { switches_->Name = value; }
    PANEKIT_FEATURE_SWITCH(IsDailyRewardEnable)
    PANEKIT_FEATURE_SWITCH(IsLeaderboardEnable)
    PANEKIT_FEATURE_SWITCH(IsLuckySpinEnable)
    PANEKIT_FEATURE_SWITCH(IsChestRoomEnable)
    PANEKIT_FEATURE_SWITCH(IsSuggestionEnable)
    PANEKIT_FEATURE_SWITCH(IsBuildingEnable)
    PANEKIT_FEATURE_SWITCH(IsVFXEnable)
    PANEKIT_FEATURE_SWITCH(IsSFXEnable)
#undef PANEKIT_FEATURE_SWITCH

private:
    // Shared with the pending setters, which write nothing once this object is gone.
    struct Switches {
        bool IsDailyRewardEnable = true;
        bool IsLeaderboardEnable = true;
        bool IsLuckySpinEnable = true;
        bool IsChestRoomEnable = true;
        bool IsSuggestionEnable = true;
        bool IsBuildingEnable = true;
        bool IsVFXEnable = true;
        bool IsSFXEnable = true;
    };

    std::shared_ptr<ServiceImplementation::RemoteConfiguration::IRemoteConfig> remoteConfig_;
    std::shared_ptr<Switches> switches_ = std::make_shared<Switches>();
};

}  // namespace Lorvane::Panekit::Panekit::Scenes::FeaturesConfig
