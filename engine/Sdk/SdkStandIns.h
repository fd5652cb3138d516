#pragma once
// One stand-in per SDK surface, sharing one call log, and their bindings in a container. Tests
// make them and script them; the app's local back-end (LocalSdkBackend.h) makes them from its
// resources file.
#include <memory>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Sdk/AppsFlyer/AppsFlyer.h"
#include "engine/Sdk/ByteBrew/ByteBrew.h"
#include "engine/Sdk/Core/SdkCall.h"
#include "engine/Sdk/Firebase/FirebaseAnalytics.h"
#include "engine/Sdk/Firebase/FirebaseApp.h"
#include "engine/Sdk/Firebase/FirebaseRemoteConfig.h"

namespace Engine::Sdk {

struct SdkStandIns {
    std::shared_ptr<SdkCallLog> Log;
    std::shared_ptr<Firebase::FirebaseAppStandIn> FirebaseApp;
    std::shared_ptr<Firebase::FirebaseAnalyticsStandIn> FirebaseAnalytics;
    std::shared_ptr<Firebase::FirebaseRemoteConfigStandIn> FirebaseRemoteConfig;
    std::shared_ptr<AppsFlyer::AppsFlyerStandIn> AppsFlyer;
    std::shared_ptr<AppsFlyer::AppsFlyerAdRevenueStandIn> AppsFlyerAdRevenue;
    std::shared_ptr<ByteBrew::ByteBrewStandIn> ByteBrew;

    // Fresh stand-ins writing to `log` (a new one when null), every answer inline.
    static SdkStandIns Create(std::shared_ptr<SdkCallLog> log = nullptr);

    void SetDefaultDelivery(DeliveryScript script) const;
    // Each stand-in under its SDK interface, as one instance.
    void BindTo(DiContainer& container) const;
};

}  // namespace Engine::Sdk
