/*
 * Wraps the converter of an optional's value type. Reading passes a non-empty text to that
 * converter and composes the optional around its result; writing takes the value out first. The
 * inner converter is handed the optional type in both directions, so it may return either a bare
 * value or a finished optional.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/NullableConverter.h"

#include <typeinfo>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

NullableConverter::NullableConverter(Engine::Type type) : NullableType(type) {
    if (!type || type->Kind() != Engine::TypeKind::Optional)
        throw Engine::ArgumentException("type is not a nullable type.");
    UnderlyingType = type->Arguments().at(0);
    // Looked up while constructing, so a converter registered for the value type later does not
    // change this object.
    UnderlyingTypeConverter = CsvHelper::GetTypeConverter(UnderlyingType);
}

Value NullableConverter::ConvertFromString(std::string_view text, Engine::Type) const {
    if (text.empty()) return {};
    Value inner = UnderlyingTypeConverter->ConvertFromString(text, NullableType);
    // An inner converter that falls back on JSON reads into the optional type and returns the
    // optional itself, which must not be wrapped twice. For an optional int, "null" is no integer
    // and comes back from JSON as no value; "5" comes back as a bare int and is wrapped below.
    if (!inner.HasValue() || inner.GetType() == NullableType) return inner;
    std::vector<Value> parts;
    parts.push_back(std::move(inner));
    return CellTypeRegistry::Require(NullableType).Compose(std::move(parts));
}

CellWriterPtr NullableConverter::MakeWriter(Engine::Type memberType) const {
    if (typeid(*this) != typeid(NullableConverter) || memberType != NullableType) return nullptr;
    // The value's converter is handed the optional type, which the container converters cannot
    // read into; the scalar ones read the same whatever type they are handed.
    switch (UnderlyingType->Kind()) {
        case Engine::TypeKind::Bool:
        case Engine::TypeKind::Integer:
        case Engine::TypeKind::Floating:
        case Engine::TypeKind::String:
        case Engine::TypeKind::Enum:
            break;
        default:
            return nullptr;
    }
    const CellType* optional = CellTypeRegistry::Find(NullableType);
    if (!optional) return nullptr;
    // The writer is asked for with the value type, not the optional, since the scalar converters
    // give one only for their exact type.
    return optional->OptionalWriter(UnderlyingTypeConverter->MakeWriter(UnderlyingType));
}

std::string NullableConverter::ConvertToString(const Value& value, Engine::Type) const {
    Value inner;
    if (value.HasValue() && value.GetType() == NullableType) {
        auto parts = CellTypeRegistry::Require(NullableType).Decompose(value.Address());
        // An empty optional leaves inner without a value, so the inner converter decides what none
        // looks like as text.
        if (!parts.empty()) inner = std::move(parts[0]);
    } else {
        inner = value;
    }
    return UnderlyingTypeConverter->ConvertToString(inner, NullableType);
}

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
