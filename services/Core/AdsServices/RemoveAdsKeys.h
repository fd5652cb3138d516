#pragma once
// The key-value store keys of the remove-ads flags. Each network keeps its own; only whether the
// key exists counts, and nothing ever deletes one.
namespace Core::AdsServices::RemoveAdsKeys {

// The mediation's flag (the MAX adapter and the dummy service), written as -1.
inline constexpr const char* Mediation = "EM_REMOVE_ADS";
// The AdMob service's flag, written as 1.
inline constexpr const char* AdMob = "ADMOB_REMOVE_ADS";

}  // namespace Core::AdsServices::RemoveAdsKeys
