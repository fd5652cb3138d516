#pragma once
// Byte arrays (std::optional<std::vector<uint8_t>>) as hexadecimal or Base64 text.
#include <cstdint>
#include <string>

#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

enum class ByteArrayConverterOptions : int {
    None = 0,
    Hexadecimal = 1,
    Base64 = 2,
    HexDashes = 4,
    HexInclude0x = 8,
};

class ByteArrayConverter : public DefaultTypeConverter {
public:
    // Fails with an ArgumentException when Base64 is combined with any hexadecimal option.
    explicit ByteArrayConverter(int converterOptions = 9);
    // "0x" + two upper-case digits per byte (dash-separated with HexDashes), or Base64.
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;

    const int options;
    const uint8_t ByteLength;
    const std::string HexStringPrefix;

private:
    bool Has(ByteArrayConverterOptions flag) const { return (options & static_cast<int>(flag)) != 0; }
};

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
