#pragma once
// Converters of the scalar member types: booleans, integers, floating-point numbers, 16-bit
// characters and text. Text that a converter cannot read goes to the JSON conversion.
#include <cstdint>
#include <mutex>
#include <string>

#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

// "true" or "false" in any letter case, white space around allowed; else a 16-bit integer,
// of which 1 gives true and 0 false.
class BooleanConverter : public DefaultTypeConverter {
public:
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;
};

// An integer of T's width and sign with optional white space and sign.
template <class T>
class IntegerConverter : public DefaultTypeConverter {
public:
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;
};
using ByteConverter = IntegerConverter<uint8_t>;
using SByteConverter = IntegerConverter<int8_t>;
using Int16Converter = IntegerConverter<int16_t>;
using Int32Converter = IntegerConverter<int32_t>;
using Int64Converter = IntegerConverter<int64_t>;
using UInt16Converter = IntegerConverter<uint16_t>;
using UInt32Converter = IntegerConverter<uint32_t>;
using UInt64Converter = IntegerConverter<uint64_t>;

// A decimal number; written in the shortest form that reads back as the same value.
template <class T>
class FloatingConverter : public DefaultTypeConverter {
public:
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;
    // "R" (shortest round trip) when the type's largest value survives it, else "G9" or "G17";
    // worked out once, on first use.
    const std::string& DefaultFormat() const;

private:
    mutable std::once_flag formatOnce_;
    mutable std::string defaultFormat_;
};
using SingleConverter = FloatingConverter<float>;
using DoubleConverter = FloatingConverter<double>;

// One character (char16_t); a longer text is trimmed of white space first. Written as the
// character itself.
class CharConverter : public DefaultTypeConverter {
public:
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;
};

// The text itself; text of white space only is written as empty text.
class StringConverter : public DefaultTypeConverter {
public:
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;
};

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
