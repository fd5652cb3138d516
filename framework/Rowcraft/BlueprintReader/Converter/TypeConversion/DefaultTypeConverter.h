#pragma once
// The conversion every converter falls back on: the cell text read as JSON into the member
// type, and a value written as JSON.
#include <string>
#include <string_view>

#include "framework/Rowcraft/BlueprintReader/Converter/ITypeConverter.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

class DefaultTypeConverter : public ITypeConverter {
public:
    // Empty text (or JSON null) gives no value for a member type that can be absent (classes,
    // pointers, optionals, containers, text) and the conversion error for one that cannot
    // (booleans, numbers, characters, enumerations, pairs, tuples). A JSON object may name the
    // type to create in "$type": only a registered concrete type that is the member's type, or
    // for a pointer member derives from its pointee type, is accepted. Any failure raises the
    // conversion error.
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    // No value gives empty text.
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;

    // "The conversion cannot be performed." with the cell text and the member type.
    [[noreturn]] static void ThrowConversionError(std::string_view text, Engine::Type memberType);
};

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
