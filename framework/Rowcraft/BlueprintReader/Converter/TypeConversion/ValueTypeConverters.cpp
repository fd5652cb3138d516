#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/ValueTypeConverters.h"

#include "framework/Rowcraft/BlueprintReader/Converter/TypeConverterCache.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

void RegisterValueTypeConverters(TypeConverterCache&) {
    // Filled when Engine::Guid, Engine::DateTime (with its "o" form), Engine::TimeSpan and the
    // maths types land: GuidConverter, DateConverter("o"), DateTimeOffsetConverter,
    // Vector2Converter('|'), Vector3Converter('|') and a colour converter go here.
}

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
