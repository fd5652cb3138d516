#include "engine/Sdk/SdkStandIns.h"

namespace Engine::Sdk {

SdkStandIns SdkStandIns::Create(std::shared_ptr<SdkCallLog> log) {
    SdkStandIns s;
    // Set first because each constructor below takes s.Log; `log` itself may have been moved from.
    s.Log = log ? std::move(log) : std::make_shared<SdkCallLog>();
    s.FirebaseApp = std::make_shared<Firebase::FirebaseAppStandIn>(s.Log);
    s.FirebaseAnalytics = std::make_shared<Firebase::FirebaseAnalyticsStandIn>(s.Log);
    s.FirebaseRemoteConfig = std::make_shared<Firebase::FirebaseRemoteConfigStandIn>(s.Log);
    s.AppsFlyer = std::make_shared<AppsFlyer::AppsFlyerStandIn>(s.Log);
    s.AppsFlyerAdRevenue = std::make_shared<AppsFlyer::AppsFlyerAdRevenueStandIn>(s.Log);
    s.ByteBrew = std::make_shared<ByteBrew::ByteBrewStandIn>(s.Log);
    return s;
}

// Replaces only the defaults: a delivery scripted for one operation, such as Remote Config's
// activation, still takes precedence. The method can be const since the pointers stay the same.
void SdkStandIns::SetDefaultDelivery(DeliveryScript script) const {
    FirebaseApp->SetDefaultDelivery(script);
    FirebaseAnalytics->SetDefaultDelivery(script);
    FirebaseRemoteConfig->SetDefaultDelivery(script);
    AppsFlyer->SetDefaultDelivery(script);
    AppsFlyerAdRevenue->SetDefaultDelivery(script);
    ByteBrew->SetDefaultDelivery(script);
}

void SdkStandIns::BindTo(DiContainer& container) const {
    container.Bind<Firebase::IFirebaseApp>().FromInstance(FirebaseApp).AsCached();
    container.Bind<Firebase::IFirebaseAnalytics>().FromInstance(FirebaseAnalytics).AsCached();
    container.Bind<Firebase::IFirebaseRemoteConfig>().FromInstance(FirebaseRemoteConfig).AsCached();
    container.Bind<AppsFlyer::IAppsFlyer>().FromInstance(AppsFlyer).AsCached();
    container.Bind<AppsFlyer::IAppsFlyerAdRevenue>().FromInstance(AppsFlyerAdRevenue).AsCached();
    container.Bind<ByteBrew::IByteBrew>().FromInstance(ByteBrew).AsCached();
}

}  // namespace Engine::Sdk
