#pragma once
// Ad services for compositions without an ad network: they log what they are asked at level LOG
// and answer as if every ad were there. No installer of the game binds them.
#include <functional>
#include <memory>
#include <string>

#include "engine/Kernel/KeyValueStore.h"
#include "framework/Utilities/LogService/ILogService.h"
#include "services/Core/AdsServices/AdNetwork.h"
#include "services/Core/AdsServices/CollapsibleBanner/ICollapsibleBannerAd.h"
#include "services/Core/AdsServices/IAdServices.h"

namespace Core::AdsServices {

using LogServicePtr = std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService>;

class DummyAdServiceIml final : public IAdServices {
public:
    // Over the process-wide key-value store.
    explicit DummyAdServiceIml(LogServicePtr logService);
    // Over another store (tests, tools).
    static std::shared_ptr<DummyAdServiceIml> Create(LogServicePtr logService,
                                                     std::shared_ptr<Engine::KeyValueStore> store);

    // Width and height are ignored.
    void ShowBannerAd(BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom, int width = 320,
                      int height = 50) override;
    void HideBannedAd() override;
    void DestroyBannerAd() override;
    bool IsInterstitialAdReady(const std::string& place) override;
    void ShowInterstitialAd(const std::string& place) override;
    bool IsRewardedAdReady(const std::string& place) override;
    // Runs onCompleted at once, then logs; onFailed never runs.
    void ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                        std::function<void()> onFailed) override;
    // Stores "EM_REMOVE_ADS" = -1 and writes the store to disk, so the flag outlives a crash.
    void RemoveAds(bool revokeConsent = false) override;
    bool IsAdsInitialized() override;
    bool IsRemoveAds() override;

    // Beyond the interface.
    void ShowRewardedAd(const std::string& place);
    bool IsRewardedInterstitialAdReady();
    void ShowRewardedInterstitialAd(const std::string& place);
    // Logs only: the callback never runs.
    void ShowRewardedInterstitialAd(const std::string& place, std::function<void()> onCompleted);
    void GrantDataPrivacyConsent();
    void RevokeDataPrivacyConsent();
    void GrantDataPrivacyConsent(AdNetwork adNetwork);
    void RevokeDataPrivacyConsent(AdNetwork adNetwork);
    ConsentStatus GetDataPrivacyConsent(AdNetwork adNetwork);

private:
    DummyAdServiceIml(LogServicePtr logService, std::shared_ptr<Engine::KeyValueStore> store);
    void Log(const std::string& message);

    LogServicePtr logService;
    std::shared_ptr<Engine::KeyValueStore> store;
};

class DummyAOAAdServiceIml final : public IAOAAdService {
public:
    explicit DummyAOAAdServiceIml(LogServicePtr logService);

    bool IsAOAReady() override;
    void ShowAOAAds() override;

private:
    LogServicePtr logService;
};

// Never has an interstitial, so the display policy falls through to "not loaded".
class DummyIBackFillService final : public IBackFillAdsService {
public:
    bool IsInterstitialAdReady(const std::string& place) override;
    void ShowInterstitialAd(const std::string& place) override;
    void LoadInterstitialAd(const std::string& place) override;
};

class DummyCollapsibleBannerAdAdService final : public CollapsibleBanner::ICollapsibleBannerAd {
public:
    explicit DummyCollapsibleBannerAdAdService(LogServicePtr logService);

    void ShowCollapsibleBannerAd(bool useNewGuid,
                                 BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom) override;
    void HideCollapsibleBannerAd() override;
    void DestroyCollapsibleBannerAd() override;

private:
    LogServicePtr logService;
};

}  // namespace Core::AdsServices
