#pragma once
#include "services/Core/AdsServices/AdsPositions.h"

namespace Core::AdsServices::CollapsibleBanner {

class ICollapsibleBannerAd {
public:
    virtual ~ICollapsibleBannerAd() = default;

    // Requests a collapsible banner; a new request id lets it expand again.
    virtual void ShowCollapsibleBannerAd(bool useNewGuid,
                                         BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom) = 0;
    virtual void HideCollapsibleBannerAd() = 0;
    virtual void DestroyCollapsibleBannerAd() = 0;
};

}  // namespace Core::AdsServices::CollapsibleBanner
