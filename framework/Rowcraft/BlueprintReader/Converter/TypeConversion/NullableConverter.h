#pragma once
// Optional values: an empty cell gives none, anything else goes to the value type's converter.
#include <memory>

#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

class NullableConverter : public DefaultTypeConverter {
public:
    // Fails with an ArgumentException when `type` is not a std::optional.
    explicit NullableConverter(Engine::Type type);
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;

    Engine::Type NullableType;
    Engine::Type UnderlyingType;
    // The shared cache's converter for the value type, taken when this one is made.
    std::shared_ptr<const ITypeConverter> UnderlyingTypeConverter;
};

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
