/*
 * Passes events, changed user properties and the user id to the AppsFlyer SDK, and ad revenue to
 * its separate revenue interface. Setup runs from the constructor and marks the tracker ready once
 * both are started; the base class holds events back until then. Event data is turned into text
 * maps on the way out, while AdsRevenueEvent is given a delegate of its own.
 */
#include "services/ServiceImplementation/Analytics/AppsflyerTracker.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "services/ServiceImplementation/Analytics/TrackerText.h"

namespace ServiceImplementation::Analytics {

AppsflyerTracker::AppsflyerTracker(std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService,
                                   std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<AnalyticConfig> config,
                                   std::shared_ptr<AnalyticsEventCustomizationConfig> customization,
                                   std::shared_ptr<Engine::Sdk::AppsFlyer::IAppsFlyer> appsFlyer,
                                   std::shared_ptr<Engine::Sdk::AppsFlyer::IAppsFlyerAdRevenue> adRevenue)
    : BaseTracker(std::move(signalBus), std::move(config)),
      customization_(std::move(customization)),
      appsFlyer_(std::move(appsFlyer)),
      adRevenue_(std::move(adRevenue)) {
    if (!customization_) throw Engine::ArgumentNullException("customization");
    if (!appsFlyer_) throw Engine::ArgumentNullException("appsFlyer");
    if (!adRevenue_) throw Engine::ArgumentNullException("adRevenue");
    // An empty map is reported but does not stop the tracker: names then fall back to their
    // snake_case form.
    if (customization_->CustomEventKeys.empty() && logService)
        logService->Error("CustomEventKeys is empty, please Init in your ProjectInstaller");
    delegates_[typeid(AdsRevenueEvent)] = [this](const IEvent& e, const std::optional<EventData>&) { AdsRevenue(e); };
    // Has to come last: it calls the virtual TrackerSetup, which uses the members checked above
    // and would not reach this class from the base constructor.
    StartSetup();
}

Engine::Task<> AppsflyerTracker::TrackerSetup() {
    // Once readiness has settled, a further call must not initialise the SDK again.
    if (TrackerReady().IsCompleted()) return Engine::CompletedTask();
    Engine::Debug::Log("setting up appsflyer tracker");
    // A kit configuration without analytics settings has no dev key.
    const std::string appId = analyticConfig ? analyticConfig->AppsflyerAppId() : std::string();
    const std::string devKey = analyticConfig ? analyticConfig->AppsflyerDevKey() : std::string();
    // StartSetup catches what is thrown here, logs it and fails the readiness. A null
    // analyticConfig also ends here, because its id reads as empty, so the code below can use the
    // pointer unchecked.
    if (appId.empty())
        throw Engine::InvalidOperationException("Appsflyer can't be initialized, Appsflyer AppId not found");
    if (devKey.empty())
        throw Engine::InvalidOperationException("Appsflyer can't be initialized, Appsflyer DevKey not found");
    appsFlyer_->InitSDK(devKey, appId);
    appsFlyer_->SetIsDebug(analyticConfig->AppsflyerIsDebug());
    appsFlyer_->StartSDK();
    adRevenue_->Start();
    // Comes after both starts because it releases events to the SDK.
    MarkReady();
    return Engine::CompletedTask();
}

void AppsflyerTracker::SetUserId(const std::string& userId) {
    appsFlyer_->SetCustomerUserId(userId);
}

void AppsflyerTracker::OnChangedProps(const EventData& changedProps) {
    // Process calls this before it handles the event that carried the changes, so the SDK has the
    // new data by then.
    appsFlyer_->SetAdditionalData(TrackerText::ToTextMap(changedProps));
}

void AppsflyerTracker::OnEvent(const std::string& name, const std::optional<EventData>& data) {
    Engine::Debug::Log("Appsflyer: On Event " + name);
    appsFlyer_->SendEvent(name, data ? TrackerText::ToTextMap(*data) : Engine::Sdk::TextMap{});
}

// Maps a revenue source id to the number LogAdRevenue receives: ARSourceAdMob gives 1, and a
// source not listed gives 12.
int AppsflyerTracker::MediationNetworkCode(const std::string& source) {
    if (source == AdRevenueConstants::ARSourceAppLovinMAX) return 3;
    if (source == AdRevenueConstants::ARSourceIronSource) return 2;
    if (source == AdRevenueConstants::ARSourceAdMob) return 1;
    if (source == AdRevenueConstants::ARSourceEngineVendor) return 11;
    return 12;
}

void AppsflyerTracker::AdsRevenue(const IEvent& trackedEvent) {
    const auto* revenue = dynamic_cast<const AdsRevenueEvent*>(&trackedEvent);
    // The delegate is keyed by the exact type AdsRevenueEvent, so this branch is reached only if
    // the method is called for another record.
    if (!revenue) {
        Engine::Debug::LogError("trackedEvent in AdsRevenue is not of correct type");
        return;
    }
    const Engine::Sdk::TextMap additional = {
        {"ad_unit", revenue->AdUnit}, {"placement", revenue->Placement}, {"af_quantity", "1"}};
    adRevenue_->LogAdRevenue(revenue->AdNetwork, MediationNetworkCode(revenue->AdsRevenueSourceId), revenue->Revenue,
                             revenue->Currency, additional);
}

}  // namespace ServiceImplementation::Analytics
