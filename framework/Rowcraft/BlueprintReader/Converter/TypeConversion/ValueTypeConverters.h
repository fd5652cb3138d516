#pragma once
// Converters of the kernel's value and maths types, registered by the cache when it is made:
// Engine::Guid, Engine::DateTime (the "o" round-trip form, converted to universal time),
// Engine::Vector2 and Engine::Vector3 ('|' between the coordinates) and Engine::Color ('|'
// between the channels).
#include <string>

#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"

namespace Rowcraft::BlueprintReader::Converter {
class TypeConverterCache;
}

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

// The "D", "N", "B" and "P" forms in any letter case, blanks around allowed; other text (an
// empty cell included) raises the kernel's FormatException. Written in the "D" form.
class GuidConverter : public DefaultTypeConverter {
public:
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
};

// An empty cell, text not in `dateFormat`, or an instant before 1753-01-01 00:00:00 or after
// 9999-12-31 23:59:59 (universal time) gives no value; else the instant in universal time (a
// zone-less text is taken as local time). Written in `dateFormat`; no value as empty text.
class DateConverter : public ITypeConverter {
public:
    explicit DateConverter(std::string format) : dateFormat(std::move(format)) {}
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;

    const std::string dateFormat;
};

// x and y as decimal numbers between `delimiter`s, further parts ignored; an empty cell gives no
// value. A missing part raises IndexOutOfRangeException, a part that is no number
// FormatException. Written as x, delimiter, y in the shortest round-trip form.
class Vector2Converter : public DefaultTypeConverter {
public:
    explicit Vector2Converter(char separator = '|') : delimiter(separator) {}
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;

    const char delimiter;
};

// As Vector2Converter with x, y and z.
class Vector3Converter : public DefaultTypeConverter {
public:
    explicit Vector3Converter(char separator = '|') : delimiter(separator) {}
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;

    const char delimiter;
};

// r, g, b and an optional a (1 when absent), further parts ignored; otherwise as the vectors.
// Written with all four channels.
class ColorConverter : public DefaultTypeConverter {
public:
    explicit ColorConverter(char separator = '|') : delimiter(separator) {}
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;

    const char delimiter;
};

void RegisterValueTypeConverters(TypeConverterCache& cache);

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
