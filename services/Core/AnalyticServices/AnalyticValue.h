#pragma once
// A value of an analytics parameter or user property: none, a boolean, a 32- or 64-bit integer,
// a float, a double, a text, or anything else as its JSON form. Values of different kinds are
// never equal (5 as an int is not 5 as a 64-bit integer), as boxed values compare.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/Kernel/Json.h"

namespace Core::AnalyticServices {

class AnalyticValue {
public:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Engine::Json::Value>;

    AnalyticValue() = default;
    AnalyticValue(std::nullptr_t) {}
    AnalyticValue(bool v) : value_(v) {}
    AnalyticValue(int32_t v) : value_(v) {}
    AnalyticValue(int64_t v) : value_(v) {}
    AnalyticValue(float v) : value_(v) {}
    AnalyticValue(double v) : value_(v) {}
    AnalyticValue(std::string v) : value_(std::move(v)) {}
    AnalyticValue(const char* v) : value_(std::string(v)) {}
    template <class T>
    AnalyticValue(const std::optional<T>& v) {
        if (v) *this = AnalyticValue(*v);
    }
    // Any other value, as JSON; a JSON scalar becomes the matching kind above.
    static AnalyticValue FromJson(const Engine::Json::Value& json);

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&value_);
    }
    const Storage& Get() const { return value_; }

    // The platform's name of the kind ("Boolean", "Int32", "Int64", "Single", "Double", "String",
    // "Object"; none for no value).
    std::string KindName() const;
    // The value's own text: "True"/"False", numbers in their shortest round-trip form, texts as
    // they are, other values as compact JSON; none for no value.
    std::optional<std::string> Text() const;
    // As JSON: a text with its quotes, a number as its digits, none as null.
    Engine::Json::Value ToJson() const;

    bool operator==(const AnalyticValue& other) const { return value_ == other.value_; }

private:
    Storage value_;
};

}  // namespace Core::AnalyticServices
