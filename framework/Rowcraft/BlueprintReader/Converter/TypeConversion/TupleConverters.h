#pragma once
// Pairs (std::pair or a two-item std::tuple) and three-item tuples, items joined with ':'.
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

// An empty cell gives no value; other text is split at every delimiterPair and the first
// `items` parts read by the items' converters. Fewer parts raise an IndexOutOfRangeException.
class TupleGenericConverter : public DefaultTypeConverter {
public:
    Value ConvertFromString(std::string_view text, Engine::Type memberType) const override;
    std::string ConvertToString(const Value& value, Engine::Type memberType) const override;
    CellWriterPtr MakeWriter(Engine::Type memberType) const override;
    const char delimiterPair;

protected:
    TupleGenericConverter(size_t items, char pairDelimiter) : delimiterPair(pairDelimiter), items_(items) {}

private:
    size_t items_;
};

class PairGenericConverter : public TupleGenericConverter {
public:
    explicit PairGenericConverter(char pairDelimiter = ':') : TupleGenericConverter(2, pairDelimiter) {}
};

class Tuple3GenericConverter : public TupleGenericConverter {
public:
    explicit Tuple3GenericConverter(char pairDelimiter = ':') : TupleGenericConverter(3, pairDelimiter) {}
};

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
