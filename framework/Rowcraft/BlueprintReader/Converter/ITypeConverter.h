#pragma once
// A cell converter: the text of one cell to a value of the member's type, and back.
#include <string>
#include <string_view>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellWriter.h"
#include "framework/Rowcraft/BlueprintReader/Converter/Value.h"

namespace Rowcraft::BlueprintReader::Converter {

// Converters are shared by every table and thread: they keep no state between calls.
class ITypeConverter {
public:
    virtual ~ITypeConverter() = default;
    // The value for the cell text, or no value. `memberType` is the declared type of the
    // member being filled (the list type for a list, the optional type for an optional).
    virtual Value ConvertFromString(std::string_view text, Engine::Type memberType) const = 0;
    // The cell text for a member value; no value gives empty text.
    virtual std::string ConvertToString(const Value& value, Engine::Type memberType) const = 0;
    // A writer that fills members of `memberType` as ConvertFromString and storing its value
    // would, for the cells it can read without a Value; none when the converter has no such
    // path for that type, and every cell goes through ConvertFromString.
    virtual CellWriterPtr MakeWriter(Engine::Type memberType) const {
        (void)memberType;
        return nullptr;
    }
};

}  // namespace Rowcraft::BlueprintReader::Converter
