/*
 * Gives the attribute its record converter, either a ready object or one created from a registered
 * type, and refuses a null argument in both cases.
 */
#include "framework/Rowcraft/BlueprintReader/Attributes.h"

#include "engine/Kernel/Errors.h"

namespace Rowcraft::BlueprintReader {

CustomTypeConverterAttribute::CustomTypeConverterAttribute(
    std::shared_ptr<const ICustomTypeConverter> converter)
    : TypeConverter(std::move(converter)) {
    if (!TypeConverter) throw Engine::ArgumentNullException("typeConverter");
}

namespace {
std::shared_ptr<const ICustomTypeConverter> CreateConverter(Engine::Type type) {
    if (!type) throw Engine::ArgumentNullException("typeConverter");
    Engine::Type contract = Engine::TypeOf<ICustomTypeConverter>();
    if (!type->IsAssignableTo(contract))
        throw Engine::ArgumentException("Type '" + type->FullName() + "' does not implement ITypeConverter");
    // Create returns the object under its own type; Upcast moves the pointer to the interface
    // part, which the static cast relies on.
    return std::static_pointer_cast<const ICustomTypeConverter>(type->Upcast(type->Create(), contract));
}
}  // namespace

CustomTypeConverterAttribute::CustomTypeConverterAttribute(Engine::Type converterType)
    : TypeConverter(CreateConverter(converterType)) {}

}  // namespace Rowcraft::BlueprintReader
