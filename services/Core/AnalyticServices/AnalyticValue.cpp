/*
 * Converts analytics values between JSON, text and their typed storage. FromJson picks the storage
 * kind, and the three readers each visit the variant with one exact overload per alternative, so
 * that no number slips into another kind by implicit conversion. A new alternative in Storage
 * needs an overload in each visitor.
 */
#include "services/Core/AnalyticServices/AnalyticValue.h"

#include <cmath>
#include <cstdint>

#include "engine/Kernel/NumberFormat.h"
#include "engine/Kernel/TypeRegistry.h"

namespace Core::AnalyticServices {

AnalyticValue AnalyticValue::FromJson(const Engine::Json::Value& json) {
    if (json.is_null()) return {};
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer()) {
        const auto v = json.get<int64_t>();
        // The narrowest fit decides the kind: 5 becomes an Int32, 3000000000 stays an Int64. This
        // matters because equal numbers of different kinds do not compare equal.
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        return v;
    }
    // JSON does not tell float from double, so a float written by ToJson comes back as a double.
    if (json.is_number_float()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    // Arrays and objects end up here; the member is set directly because no constructor takes a
    // JSON value.
    AnalyticValue out;
    out.value_ = json;
    return out;
}

std::string AnalyticValue::KindName() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool) const { return "Boolean"; }
        std::string operator()(int32_t) const { return "Int32"; }
        std::string operator()(int64_t) const { return "Int64"; }
        std::string operator()(float) const { return "Single"; }
        std::string operator()(double) const { return "Double"; }
        std::string operator()(const std::string&) const { return "String"; }
        std::string operator()(const Engine::Json::Value&) const { return "Object"; }
    };
    return std::visit(Visitor{}, value_);
}

std::optional<std::string> AnalyticValue::Text() const {
    struct Visitor {
        // No value gives no text at all, which callers can tell apart from an empty string.
        std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
        // Capitalised, unlike the JSON true and false that ToJson produces.
        std::optional<std::string> operator()(bool v) const { return std::string(v ? "True" : "False"); }
        std::optional<std::string> operator()(int32_t v) const { return std::to_string(v); }
        std::optional<std::string> operator()(int64_t v) const { return std::to_string(v); }
        std::optional<std::string> operator()(float v) const { return Engine::NumberFormat::FormatFloat(v, ""); }
        std::optional<std::string> operator()(double v) const { return Engine::NumberFormat::FormatDouble(v, ""); }
        std::optional<std::string> operator()(const std::string& v) const { return v; }
        std::optional<std::string> operator()(const Engine::Json::Value& v) const { return Engine::Json::Dump(v); }
    };
    return std::visit(Visitor{}, value_);
}

Engine::Json::Value AnalyticValue::ToJson() const {
    struct Visitor {
        Engine::Json::Value operator()(std::monostate) const { return nullptr; }
        Engine::Json::Value operator()(bool v) const { return v; }
        Engine::Json::Value operator()(int32_t v) const { return v; }
        Engine::Json::Value operator()(int64_t v) const { return v; }
        // Through its shortest text, so that 0.1f is written 0.1, not 0.100000001490116.
        Engine::Json::Value operator()(float v) const {
            // Must come before the parse below, since the text of NaN or infinity is not a JSON
            // number; the result is a JSON string.
            if (!std::isfinite(v)) return Engine::NumberFormat::FormatFloat(v, "");
            return Engine::Json::Parse(Engine::NumberFormat::FormatFloat(v, "R"));
        }
        // JSON has no NaN or infinity: their texts, as the platform's serializer writes them.
        Engine::Json::Value operator()(double v) const {
            if (!std::isfinite(v)) return Engine::NumberFormat::FormatDouble(v, "");
            return v;
        }
        // A text stays a text even when it looks like a number: "123" is written with its quotes.
        Engine::Json::Value operator()(const std::string& v) const { return v; }
        Engine::Json::Value operator()(const Engine::Json::Value& v) const { return v; }
    };
    return std::visit(Visitor{}, value_);
}

}  // namespace Core::AnalyticServices
