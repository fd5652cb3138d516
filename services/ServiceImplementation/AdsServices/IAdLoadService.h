#pragma once
// A service that the ad preloader keeps loaded. Main thread only.
#include <memory>
#include <string>

namespace ServiceImplementation::Configs::Ads {
class AdNetworkSettings;
}

namespace ServiceImplementation::AdsServices {

class IAdLoadService {
public:
    virtual ~IAdLoadService() = default;

    // The network's settings record; its custom id maps name the placements to preload.
    virtual std::shared_ptr<Configs::Ads::AdNetworkSettings> AdNetworkSettings() const = 0;
    virtual bool IsRewardedAdReady(const std::string& place = "") = 0;
    virtual bool IsInterstitialAdReady(const std::string& place = "") = 0;
    // This service's own remove-ads flag.
    virtual bool IsRemoveAds() = 0;
    virtual void LoadRewardAds(const std::string& place = "") = 0;
    virtual void LoadInterstitialAd(const std::string& place = "") = 0;
};

}  // namespace ServiceImplementation::AdsServices
