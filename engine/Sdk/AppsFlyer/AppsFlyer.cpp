/*
 * Turns each AppsFlyer call into a method name and a JSON array of its arguments, and passes both
 * to Record, which adds them to the call log. The order of calls is not checked: StartSDK is
 * recorded whether or not InitSDK came first.
 */
#include "engine/Sdk/AppsFlyer/AppsFlyer.h"

namespace Engine::Sdk::AppsFlyer {

void AppsFlyerStandIn::InitSDK(const std::string& devKey, const std::string& appId) {
    // The {0} marks the argument at index 0, devKey, as secret. It must follow the key if the
    // arguments are reordered.
    Record("InitSDK", Json::Value::array({devKey, appId}), {0});
}

void AppsFlyerStandIn::SetIsDebug(bool isDebug) {
    Record("SetIsDebug", Json::Value::array({isDebug}));
}

void AppsFlyerStandIn::StartSDK() {
    Record("StartSDK", Json::Value::array());
}

void AppsFlyerStandIn::SetCustomerUserId(const std::string& id) {
    Record("SetCustomerUserId", Json::Value::array({id}));
}

void AppsFlyerStandIn::SetAdditionalData(const TextMap& data) {
    Record("SetAdditionalData", Json::Value::array({ToJson(data)}));
}

void AppsFlyerStandIn::SendEvent(const std::string& name, const TextMap& values) {
    Record("SendEvent", Json::Value::array({name, ToJson(values)}));
}

void AppsFlyerAdRevenueStandIn::Start() {
    Record("Start", Json::Value::array());
}

void AppsFlyerAdRevenueStandIn::LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork,
                                             double revenue, const std::string& currency,
                                             const TextMap& additionalParameters) {
    // The parameters stay one nested object at index 4 rather than being spread over the list.
    Record("LogAdRevenue",
           Json::Value::array({monetizationNetwork, mediationNetwork, revenue, currency, ToJson(additionalParameters)}));
}

}  // namespace Engine::Sdk::AppsFlyer
