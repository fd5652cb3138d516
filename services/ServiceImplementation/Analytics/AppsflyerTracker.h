#pragma once
// Events and user properties to AppsFlyer, and ad revenue to its ad-revenue module. Setup needs
// the app id (the application's identifier) and the dev key of the analytics settings; without
// either it fails and the tracker drops every event.
#include <memory>
#include <string>

#include "engine/Sdk/AppsFlyer/AppsFlyer.h"
#include "framework/Utilities/LogService/ILogService.h"
#include "services/Core/AnalyticServices/Trackers/BaseTracker.h"

namespace ServiceImplementation::Analytics {

using namespace Core::AnalyticServices;

class AppsflyerTracker final : public BaseTracker {
public:
    AppsflyerTracker(std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService,
                     std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<AnalyticConfig> analyticConfig,
                     std::shared_ptr<AnalyticsEventCustomizationConfig> customization,
                     std::shared_ptr<Engine::Sdk::AppsFlyer::IAppsFlyer> appsFlyer,
                     std::shared_ptr<Engine::Sdk::AppsFlyer::IAppsFlyerAdRevenue> adRevenue);

    const std::set<std::type_index>& IgnoreEvents() const override { return customization_->IgnoreEvents; }
    const std::set<std::string>& IncludeEvents() const override { return customization_->IncludeEvents; }
    const std::map<std::string, std::string>& CustomEventKeys() const override { return customization_->CustomEventKeys; }
    const EventDelegates* CustomEventDelegates() const override { return &delegates_; }

    // The ad-revenue module's code of a mediation network, by revenue source id.
    static int MediationNetworkCode(const std::string& adsRevenueSourceId);

protected:
    void OnChangedProps(const EventData& changedProps) override;
    void OnEvent(const std::string& name, const std::optional<EventData>& data) override;
    Engine::Task<> TrackerSetup() override;
    void SetUserId(const std::string& userId) override;

private:
    void AdsRevenue(const IEvent& trackedEvent);

    std::shared_ptr<AnalyticsEventCustomizationConfig> customization_;
    std::shared_ptr<Engine::Sdk::AppsFlyer::IAppsFlyer> appsFlyer_;
    std::shared_ptr<Engine::Sdk::AppsFlyer::IAppsFlyerAdRevenue> adRevenue_;
    EventDelegates delegates_;
};

}  // namespace ServiceImplementation::Analytics
