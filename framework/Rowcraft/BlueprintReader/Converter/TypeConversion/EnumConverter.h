#pragma once
// Enumerations by member name (letter case significant), by names joined with ',' (their values
// combined), or by number.
#include <cstdint>
#include <optional>

#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

class EnumConverter : public DefaultTypeConverter {
public:
    explicit EnumConverter(Engine::Type enumType);
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    // The member name, or the number for a value no member has.
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;

private:
    class Writer;
    // The number the text names, before it is checked against the underlying type.
    static std::optional<int64_t> Parse(Engine::Type enumType, std::string_view text);

    Engine::Type enumType_;
};

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
