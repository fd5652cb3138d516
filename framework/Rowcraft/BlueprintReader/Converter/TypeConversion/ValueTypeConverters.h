#pragma once
// EXTENSION POINT: converters for the kernel's value and maths types.
//
// The cache registers its scalar converters itself; the converters of the value and maths types
// (Engine::Guid, date-time in the "o" round-trip form converted to universal time, date-time
// with offset, Vector2 and Vector3 with '|' between the coordinates, Color) are registered here,
// once those types exist in the kernel. Until then this registers nothing, and a member of such
// a type goes to the JSON conversion.
namespace Rowcraft::BlueprintReader::Converter {
class TypeConverterCache;
}

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

void RegisterValueTypeConverters(TypeConverterCache& cache);

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
