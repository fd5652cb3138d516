/*
 * Keeps the rows in three lists and answers a key by searching them in a fixed order. Construction
 * and loading from JSON both end in OnEnable, which tops up the ads list without touching rows
 * already there. Searches are linear and compare keys exactly, letter case included.
 */
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigSetting.h"

#include <algorithm>
#include <utility>

#include "engine/Kernel/Log.h"

namespace ServiceImplementation::RemoteConfiguration {

namespace {
// The ad policy's keys with their defaults, in the order they are added.
const std::pair<const char*, const char*> kAdKeys[] = {
    {"enable_banner_ad", "true"},
    {"enable_interstitial_ad", "true"},
    {"enable_mrec_ad", "true"},
    {"enable_aoa_ad", "true"},
    {"enable_rewarded_ad", "true"},
    {"enable_rewarded_interstitial_ad", "true"},
    {"enable_native_ad", "true"},
    {"enable_collapsible_banner", "false"},
    {"interval_load_ads", "5"},
    {"min_pause_second_to_show_aoa_ad", "0"},
    {"aoa_start_session", "2"},
    {"use_aoa_admob", "true"},
    {"interstitial_ad_interval", "15"},
    {"interstitial_ad_start_level", "1"},
    {"interstitial_ad_active_placements", ""},
    {"delay_first_inters_ad_interval", "0"},
    {"delay_first_inters_new_session", "0"},
    {"reset_inter_ad_interval_after_reward_ad", "true"},
    {"Rewared_ad_free_placements", ""},
    {"colapsible_banner_ad_interval", "0"},
    {"enable_collapsible_banner_fallback", "false"},
    {"collapsible_banner_auto_refresh_enabled", "true"},
    {"collapsible_banner_expand_on_refresh_enabled", "false"},
};

// The pointer leads into the vector itself and holds only until that vector changes; null means no
// such row.
const RemoteConfig* Find(const std::vector<RemoteConfig>& rows, const std::string& key) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const RemoteConfig& r) { return r.key == key; });
    return it == rows.end() ? nullptr : &*it;
}
}  // namespace

RemoteConfigSetting::RemoteConfigSetting() {
    OnEnable();
}

void RemoteConfigSetting::OnEnable() {
    // Running this again is harmless. A loaded row "aoa_start_session" with default "3" stays as
    // it is, and "2" is added only when the key is absent.
    for (const auto& [key, value] : kAdKeys) TryAddAddsConfig(key, value);
}

bool RemoteConfigSetting::TryAddAddsConfig(const std::string& key, const std::string& value) {
    if (Find(mAdsRemoteConfigs, key)) return false;
    mAdsRemoteConfigs.emplace_back(key, key, value);
    return true;
}

std::optional<RemoteConfig> RemoteConfigSetting::GetRemoteConfig(const std::string& key) const {
    // Loops over pointers, as a braced list of the vectors themselves would copy them. The row is
    // returned as a copy, so it stays valid if the lists change later.
    for (const auto* rows : {&mAdsRemoteConfigs, &mMiscRemoteConfigs, &mGameRemoteConfigs})
        if (const RemoteConfig* row = Find(*rows, key)) return *row;
    Engine::Debug::LogError("RemoteConfigSetting.GetRemoteConfig: Cannot find remote config with key: " + key);
    return std::nullopt;
}

}  // namespace ServiceImplementation::RemoteConfiguration
