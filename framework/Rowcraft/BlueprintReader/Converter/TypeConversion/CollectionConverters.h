#pragma once
// Containers in one cell: lists and arrays split at a delimiter, dictionaries of key and value
// pairs, and the refusal of any other container.
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

// An array is a std::optional of a std::vector: an empty cell gives no array (none); other
// text is split at every delimiter and each part read by the element's converter. Written as
// the element texts joined with the delimiter.
class ArrayGenericConverter : public DefaultTypeConverter {
public:
    explicit ArrayGenericConverter(char delimiterChar = ',') : delimiter(delimiterChar) {}
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;
    const char delimiter;
};

// A list (std::vector, or a set) is always a new list: an empty cell gives the empty list;
// other text is split at every delimiter, each part read by the element's converter.
class ListGenericConverter : public DefaultTypeConverter {
public:
    explicit ListGenericConverter(char delimiterChar = ',') : delimiter(delimiterChar) {}
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;
    const char delimiter;
};

// A map is always a new map: an empty cell gives the empty map; other text is split at every
// delimiterItem and each item at delimiterPair into key and value (further parts ignored). An
// item without delimiterPair raises an IndexOutOfRangeException, a repeated key a
// DuplicateKeyException.
class DictionaryGenericConverter : public DefaultTypeConverter {
public:
    explicit DictionaryGenericConverter(char itemDelimiter = ',', char pairDelimiter = ':')
        : delimiterItem(itemDelimiter), delimiterPair(pairDelimiter) {}
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;
    const char delimiterItem;
    const char delimiterPair;
};

// Containers with no converter of their own cannot be read from one cell.
class EnumerableConverter : public DefaultTypeConverter {
public:
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
};

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
