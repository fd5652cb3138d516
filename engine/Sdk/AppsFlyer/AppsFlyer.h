/*
 * Declares two independent interfaces and, for each, an implementation that records calls instead
 * of making them. Callers can work against the interfaces alone, while the constructor of each
 * implementation takes the log to write to. Passing the same log to both keeps their calls in one
 * common order.
 */
#pragma once
// The AppsFlyer surfaces the game calls: the SDK itself (start-up, customer id, additional data,
// events) and its ad-revenue module.
#include <memory>
#include <string>

#include "engine/Sdk/Core/SdkStandIn.h"

namespace Engine::Sdk::AppsFlyer {

class IAppsFlyer {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to the interface.
    virtual ~IAppsFlyer() = default;
    virtual void InitSDK(const std::string& devKey, const std::string& appId) = 0;
    virtual void SetIsDebug(bool isDebug) = 0;
    virtual void StartSDK() = 0;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    virtual void SetAdditionalData(const TextMap& data) = 0;
    // A value in the map may be none, which is recorded as JSON null, not as empty text.
    virtual void SendEvent(const std::string& name, const TextMap& values) = 0;
};

class IAppsFlyerAdRevenue {
public:
    virtual ~IAppsFlyerAdRevenue() = default;
    virtual void Start() = 0;
    virtual void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, double revenue,
                              const std::string& currency, const TextMap& additionalParameters) = 0;
};

// Records every call; the dev key is a secret argument (never written to a file).
class AppsFlyerStandIn final : public SdkStandIn, public IAppsFlyer {
public:
    static constexpr const char* kName = "AppsFlyer";
    // Without a log, the base class creates a private one.
    explicit AppsFlyerStandIn(std::shared_ptr<SdkCallLog> log = nullptr) : SdkStandIn(kName, std::move(log)) {}

    void InitSDK(const std::string& devKey, const std::string& appId) override;
    void SetIsDebug(bool isDebug) override;
    void StartSDK() override;
    void SetCustomerUserId(const std::string& id) override;
    void SetAdditionalData(const TextMap& data) override;
    void SendEvent(const std::string& name, const TextMap& values) override;
};

// Recorded under a name of its own, so filtering a shared log by "AppsFlyer" leaves these calls
// out: the log compares whole names.
class AppsFlyerAdRevenueStandIn final : public SdkStandIn, public IAppsFlyerAdRevenue {
public:
    static constexpr const char* kName = "AppsFlyerAdRevenue";
    explicit AppsFlyerAdRevenueStandIn(std::shared_ptr<SdkCallLog> log = nullptr)
        : SdkStandIn(kName, std::move(log)) {}

    void Start() override;
    void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, double revenue,
                      const std::string& currency, const TextMap& additionalParameters) override;
};

}  // namespace Engine::Sdk::AppsFlyer
