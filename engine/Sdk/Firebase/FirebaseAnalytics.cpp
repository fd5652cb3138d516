/*
 * Turns each analytics call into one entry of the call log. No answer is dispatched, so the
 * delivery script has no effect on these methods.
 */
#include "engine/Sdk/Firebase/FirebaseAnalytics.h"

namespace Engine::Sdk::Firebase {

namespace {
// The generic lambda builds the JSON from whichever alternative is held, so an int64_t 3 stays an
// integer and a double 3.0 stays a floating-point number.
Json::Value ValueJson(const Parameter& p) {
    return std::visit([](const auto& v) { return Json::Value(v); }, p.Value);
}
}  // namespace

void FirebaseAnalyticsStandIn::SetUserId(const std::string& userId) {
    Record("SetUserId", Json::Value::array({userId}));
}

void FirebaseAnalyticsStandIn::SetUserProperty(const std::string& name, const std::string& value) {
    Record("SetUserProperty", Json::Value::array({name, value}));
}

void FirebaseAnalyticsStandIn::LogEvent(const std::string& name) {
    Record("LogEvent", Json::Value::array({name}));
}

void FirebaseAnalyticsStandIn::LogEvent(const std::string& name, const Parameter& parameter) {
    Record("LogEvent", Json::Value::array({name, parameter.Name, ValueJson(parameter)}));
}

void FirebaseAnalyticsStandIn::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // Starting from an object makes an empty list log as {} instead of null. A repeated name keeps
    // its last value.
    Json::Value map = Json::Value::object();
    for (const auto& p : parameters) map[p.Name] = ValueJson(p);
    Record("LogEvent", Json::Value::array({name, map}));
}

}  // namespace Engine::Sdk::Firebase
