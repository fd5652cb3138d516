#pragma once
// The contracts the ad display policy calls. The adapters over the ad networks implement them
// and report what the SDKs did only through the ad signals (Signals/AdsSignals.h); they never
// decide whether an ad may show. A place is a placement name, the empty text meaning the default
// placement. Main thread only.
#include <functional>
#include <string>

#include "services/Core/AdsServices/AdsPositions.h"

namespace Core::AdsServices {

// A full ad network service.
class IAdServices {
public:
    virtual ~IAdServices() = default;

    // Creates the banner at that position and size when needed, and shows it.
    virtual void ShowBannerAd(BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom,
                              int width = 320, int height = 50) = 0;
    // Hides the banner and keeps it.
    virtual void HideBannedAd() = 0;
    virtual void DestroyBannerAd() = 0;
    virtual bool IsInterstitialAdReady(const std::string& place) = 0;
    // The outcome arrives only as interstitial signals.
    virtual void ShowInterstitialAd(const std::string& place) = 0;
    virtual bool IsRewardedAdReady(const std::string& place) = 0;
    // onCompleted runs when the reward was earned, onFailed when it was not; rewarded signals
    // follow.
    virtual void ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                                std::function<void()> onFailed) = 0;
    // Stores the service's own remove-ads flag.
    virtual void RemoveAds(bool revokeConsent = false) = 0;
    // The network SDK has finished starting.
    virtual bool IsAdsInitialized() = 0;
    // The service's remove-ads flag is stored.
    virtual bool IsRemoveAds() = 0;
};

// An app-open ad source.
class IAOAAdService {
public:
    virtual ~IAOAAdService() = default;

    // An app-open ad is loaded, usable and not on screen.
    virtual bool IsAOAReady() = 0;
    // Shows it and starts loading the next one.
    virtual void ShowAOAAds() = 0;
};

// A medium-rectangle source, one unit per position.
class IMRECAdService {
public:
    virtual ~IMRECAdService() = default;

    virtual void ShowMREC(AdViewPosition adViewPosition) = 0;
    virtual void HideMREC(AdViewPosition adViewPosition) = 0;
    virtual void StopMRECAutoRefresh(AdViewPosition adViewPosition) = 0;
    virtual void StartMRECAutoRefresh(AdViewPosition adViewPosition) = 0;
    virtual void LoadMREC(AdViewPosition adViewPosition) = 0;
    virtual bool IsMRECReady(AdViewPosition adViewPosition) = 0;
    virtual void HideAllMREC() = 0;
};

// The second interstitial source, tried when the main service has none.
class IBackFillAdsService {
public:
    virtual ~IBackFillAdsService() = default;

    virtual bool IsInterstitialAdReady(const std::string& place) = 0;
    virtual void ShowInterstitialAd(const std::string& place) = 0;
    virtual void LoadInterstitialAd(const std::string& place) = 0;
};

}  // namespace Core::AdsServices
