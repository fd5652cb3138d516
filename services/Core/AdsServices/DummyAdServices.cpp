/*
 * Stands in for the ad services with log lines and fixed answers, without calling any ad SDK. The
 * one lasting effect is the remove-ads flag: RemoveAds writes it to the key-value store and
 * IsRemoveAds looks for it there. The services that log reject a null logger in their
 * constructors, so their methods use it without a check. The backfill service has no logger; it
 * reports nothing ready and ignores requests.
 */
#include "services/Core/AdsServices/DummyAdServices.h"

#include <boost/describe/enum_to_string.hpp>

#include <exception>

#include "engine/Kernel/Errors.h"
#include "services/Core/AdsServices/RemoveAdsKeys.h"
#include "engine/Runtime/Runtime.h"

namespace Core::AdsServices {

namespace {

// The process-wide store lives for the whole process; the pointer does not own it.
std::shared_ptr<Engine::KeyValueStore> MainStore() {
    // The aliasing constructor with an empty owner gives a pointer that is not null but has no
    // reference count. It passes the null check in the constructor below, and dropping the last
    // copy never deletes the runtime's store.
    return std::shared_ptr<Engine::KeyValueStore>(std::shared_ptr<void>(), &Engine::Runtime::Current().Store());
}

// A member's name, or its number when the value has none.
template <class E>
std::string NameOf(E value) {
    // The nullptr argument is what enum_to_string returns for a value without a described name.
    // BannerAdsPosition 1 gives "Bottom", while a cast 9 gives "9".
    const char* name = boost::describe::enum_to_string(value, nullptr);
    return name ? std::string(name) : std::to_string(static_cast<int>(value));
}

// A callback is written as the name of its kind, and as nothing when there is none.
std::string TextOf(const std::function<void()>& callback) {
    return callback ? "Action" : "";
}

}  // namespace

// Reads the current runtime while constructing, so the runtime must already exist. The service
// keeps that store even if another runtime becomes current later.
DummyAdServiceIml::DummyAdServiceIml(LogServicePtr logService_)
    : DummyAdServiceIml(std::move(logService_), MainStore()) {}

DummyAdServiceIml::DummyAdServiceIml(LogServicePtr logService_, std::shared_ptr<Engine::KeyValueStore> store_)
    : logService(std::move(logService_)), store(std::move(store_)) {
    // The checks read the members, not the parameters: the parameters have been moved from by now
    // and would be null even for valid input.
    if (!logService) throw Engine::ArgumentNullException("logService");
    if (!store) throw Engine::ArgumentNullException("store");
}

std::shared_ptr<DummyAdServiceIml> DummyAdServiceIml::Create(LogServicePtr logService,
                                                             std::shared_ptr<Engine::KeyValueStore> store) {
    // Uses new directly because std::make_shared cannot reach the private constructor.
    return std::shared_ptr<DummyAdServiceIml>(new DummyAdServiceIml(std::move(logService), std::move(store)));
}

void DummyAdServiceIml::Log(const std::string& message) {
    logService->Log(message);
}

void DummyAdServiceIml::ShowBannerAd(BannerAdsPosition bannerAdsPosition, int, int) {
    Log("Dummy show banner ad ay " + NameOf(bannerAdsPosition));
}

void DummyAdServiceIml::HideBannedAd() {
    Log("Dummy hide banner ad");
}

void DummyAdServiceIml::DestroyBannerAd() {
    Log("Dummy destroy banner ad");
}

// Ready for any place, so a caller that asks first goes on to ShowInterstitialAd.
bool DummyAdServiceIml::IsInterstitialAdReady(const std::string&) {
    return true;
}

void DummyAdServiceIml::ShowInterstitialAd(const std::string& place) {
    Log("Dummy show Interstitial ad at " + place);
}

bool DummyAdServiceIml::IsRewardedAdReady(const std::string&) {
    return true;
}

void DummyAdServiceIml::ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                                       std::function<void()>) {
    // The callback runs inside this call, before the log line, so whatever it logs appears first
    // and an exception from it leaves this method without logging. Calling it does not empty it,
    // so TextOf below still sees it.
    if (onCompleted) onCompleted();
    Log("Dummy show Reward ad at " + place + " then do " + TextOf(onCompleted));
}

void DummyAdServiceIml::RemoveAds(bool) {
    // Set before the save, so IsRemoveAds answers true in this run even when writing to disk
    // fails. The revokeConsent argument is ignored.
    store->SetInt(RemoveAdsKeys::Mediation, -1);
    try {
        store->Save();
    } catch (const std::exception& e) {
        // The flag stays set for this run; the next save of the store tries again.
        logService->Exception(e, "Dummy remove Ads: the flag could not be written to disk");
    }
    // Also written after a failed save, so this line alone does not prove that the flag reached
    // the disk.
    Log("Dummy remove Ads");
}

bool DummyAdServiceIml::IsAdsInitialized() {
    return true;
}

bool DummyAdServiceIml::IsRemoveAds() {
    // Tests only that the key exists. The stored -1 is never read, and a value of 0 would count as
    // removed too.
    return store->HasKey(RemoveAdsKeys::Mediation);
}

// Takes no callback, so no reward is granted on this path, unlike the interface overload, which
// completes at once.
void DummyAdServiceIml::ShowRewardedAd(const std::string& place) {
    Log("Dummy show Reward ad at " + place);
}

bool DummyAdServiceIml::IsRewardedInterstitialAdReady() {
    return true;
}

void DummyAdServiceIml::ShowRewardedInterstitialAd(const std::string& place) {
    Log("Dummy show Rewarded Interstitial ad at " + place);
}

void DummyAdServiceIml::ShowRewardedInterstitialAd(const std::string& place,
                                                   std::function<void()> onCompleted) {
    // Names the callback as "Action" in the log without running it; a caller waiting for the
    // reward here waits in vain.
    Log("Dummy show Rewarded Interstitial ad at " + place + " then do " + TextOf(onCompleted));
}

void DummyAdServiceIml::GrantDataPrivacyConsent() {
    Log("Dummy Grant consent");
}

void DummyAdServiceIml::RevokeDataPrivacyConsent() {
    Log("Dummy Revoke consent");
}

void DummyAdServiceIml::GrantDataPrivacyConsent(AdNetwork adNetwork) {
    // Only logs; no consent is stored for the network.
    Log("Dummy Grant consent " + NameOf(adNetwork));
}

void DummyAdServiceIml::RevokeDataPrivacyConsent(AdNetwork adNetwork) {
    Log("Dummy revoke consent " + NameOf(adNetwork));
}

ConsentStatus DummyAdServiceIml::GetDataPrivacyConsent(AdNetwork) {
    // A constant, not a record of earlier calls: it stays Granted even after
    // RevokeDataPrivacyConsent for the same network.
    return ConsentStatus::Granted;
}

DummyAOAAdServiceIml::DummyAOAAdServiceIml(LogServicePtr logService_) : logService(std::move(logService_)) {
    if (!logService) throw Engine::ArgumentNullException("logService");
}

bool DummyAOAAdServiceIml::IsAOAReady() {
    return true;
}

void DummyAOAAdServiceIml::ShowAOAAds() {
    logService->Log("Dummy show app open ad");
}

bool DummyIBackFillService::IsInterstitialAdReady(const std::string&) {
    // The opposite of the dummy main service, which reports an interstitial ready for any place.
    return false;
}

// Silent: a call made without asking for readiness first leaves no trace in the log.
void DummyIBackFillService::ShowInterstitialAd(const std::string&) {}

void DummyIBackFillService::LoadInterstitialAd(const std::string&) {}

DummyCollapsibleBannerAdAdService::DummyCollapsibleBannerAdAdService(LogServicePtr logService_)
    : logService(std::move(logService_)) {
    if (!logService) throw Engine::ArgumentNullException("logService");
}

void DummyCollapsibleBannerAdAdService::ShowCollapsibleBannerAd(bool, BannerAdsPosition) {
    // Neither the request id choice nor the position shows up in the log, whereas ShowBannerAd
    // does name its position.
    logService->Log("Dummy show collapsible banner ad");
}

void DummyCollapsibleBannerAdAdService::HideCollapsibleBannerAd() {
    logService->Log("Dummy hide collapsible banner ad");
}

void DummyCollapsibleBannerAdAdService::DestroyCollapsibleBannerAd() {
    logService->Log("Dummy destroy collapsible banner ad");
}

}  // namespace Core::AdsServices
