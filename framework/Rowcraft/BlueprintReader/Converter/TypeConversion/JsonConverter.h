#pragma once
// A cell read and written as JSON into T with nlohmann's own conversions. Table code registers
// it for the member types it needs; its errors pass through unchanged.
#include <nlohmann/json.hpp>

#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

template <class T>
class JsonConverter : public DefaultTypeConverter {
public:
    Value ConvertFromString(std::string_view text, Engine::Type) const override {
        return Value::Of<T>(nlohmann::json::parse(text.begin(), text.end()).template get<T>());
    }
    std::string ConvertToString(const Value& value, Engine::Type) const override {
        if (!value.HasValue()) return "null";
        return nlohmann::json(value.As<T>()).dump();
    }
};

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
