#pragma once
// The attributes with which table and record types steer reading (placed with the kernel's
// Register<T>().Attr(...) and .MemberAttr(name, ...)).
#include <memory>
#include <string>
#include <utility>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/Converter/Value.h"

namespace Rowcraft::BlueprintReader {

class ICsvReader;

enum class BlueprintScope { Client = 0, Server = 1, Both = 2, CLI = 3 };
BOOST_DESCRIBE_ENUM(BlueprintScope, Client, Server, Both, CLI)

// On a table class: the table's CSV name and where the loader takes it from.
class BlueprintReaderAttribute : public Engine::Attribute {
public:
    explicit BlueprintReaderAttribute(
        std::string dataPath, bool isLoadFromResource = false,
        Rowcraft::BlueprintReader::BlueprintScope scope = Rowcraft::BlueprintReader::BlueprintScope::Both)
        : DataPath(std::move(dataPath)), IsLoadFromResource(isLoadFromResource), BlueprintScope(scope) {}
    const std::string DataPath;
    const bool IsLoadFromResource;
    const Rowcraft::BlueprintReader::BlueprintScope BlueprintScope;
};

// On a record type or a table type: the name of the key column.
class CsvHeaderKeyAttribute : public Engine::Attribute {
public:
    explicit CsvHeaderKeyAttribute(std::string headerKey) : HeaderKey(std::move(headerKey)) {}
    const std::string HeaderKey;
};

// On a member: the member is a record of its own type, read from the same row.
class NestedBlueprintAttribute : public Engine::Attribute {};

// Builds a whole record from the current row.
class ICustomTypeConverter {
public:
    virtual ~ICustomTypeConverter() = default;
    // The record for the current row (a value of the record type), or no value.
    virtual Converter::Value ConvertFromCsv(ICsvReader& row) const = 0;
    // Not called by the library.
    virtual std::string ConvertToString(const Converter::Value& record) const = 0;
};

// On a record type: the whole record is built by that converter.
class CustomTypeConverterAttribute : public Engine::Attribute {
public:
    explicit CustomTypeConverterAttribute(std::shared_ptr<const ICustomTypeConverter> converter);
    // Creates a converter of a registered type with its parameterless constructor; fails with
    // an ArgumentException when the type does not implement ICustomTypeConverter.
    explicit CustomTypeConverterAttribute(Engine::Type converterType);
    // Creates a converter of type T with the given constructor arguments.
    template <class T, class... A>
    static CustomTypeConverterAttribute Of(A&&... arguments) {
        static_assert(std::is_base_of_v<ICustomTypeConverter, T>, "T must implement ICustomTypeConverter");
        return CustomTypeConverterAttribute(std::make_shared<const T>(std::forward<A>(arguments)...));
    }

    const std::shared_ptr<const ICustomTypeConverter> TypeConverter;
};

}  // namespace Rowcraft::BlueprintReader
