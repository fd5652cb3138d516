/*
 * Turns event data into the forms the trackers log or send: JSON, text pairs and Firebase
 * parameter values, plus a character count for length limits.
 */
#include "services/ServiceImplementation/Analytics/TrackerText.h"

namespace ServiceImplementation::Analytics::TrackerText {

std::string Json(const EventData& data) {
    Engine::Json::Value json = Engine::Json::Value::object();
    for (const auto& [key, value] : data) json[key] = value.ToJson();
    return Engine::Json::Dump(json);
}

std::string Entry(const std::string& key, const AnalyticValue& value) {
    return "[" + key + ", " + value.Text().value_or(std::string()) + "]";
}

Engine::Sdk::TextMap ToTextMap(const EventData& data) {
    Engine::Sdk::TextMap map;
    for (const auto& [key, value] : data) map.emplace_back(key, value.Text());
    return map;
}

// The result holds only three types, so 32-bit integers and floats are widened to their 64-bit
// forms.
std::variant<int64_t, double, std::string> FirebaseValue(const AnalyticValue& value) {
    if (auto v = value.As<int32_t>()) return static_cast<int64_t>(*v);
    if (auto v = value.As<int64_t>()) return *v;
    if (auto v = value.As<float>()) return static_cast<double>(*v);
    if (auto v = value.As<double>()) return *v;
    if (auto v = value.As<std::string>()) return *v;
    return Engine::Json::Dump(value.ToJson());
}

// UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "é1" is the bytes C3 A9 31: A9
// is skipped, giving 2.
size_t Length(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace ServiceImplementation::Analytics::TrackerText
