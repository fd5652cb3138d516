/*
 * Turns a delimited cell into a tuple and back by handing each piece to the converter CsvHelper
 * gives for that item's type. The item count fixed by the derived class is compared with the parts
 * described for the type before they are indexed. Reading gathers the converted items and lets the
 * cell description compose them, while writing decomposes the object and joins the item texts.
 * MakeWriter builds a writer for the same format out of the items' own writers.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/TupleConverters.h"

#include <typeinfo>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CellText.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

namespace {
const CellType& TupleCell(Engine::Type type, size_t items) {
    const CellType& cell = CellTypeRegistry::Require(type);
    if (cell.Parts().size() != items)
        throw Engine::InvalidOperationException("Type " + type->FullName() + " is not a tuple of " +
                                                std::to_string(items) + " items.");
    return cell;
}
}  // namespace

Value TupleGenericConverter::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    if (text.empty()) return {};
    const CellType& cell = TupleCell(memberType, items_);
    auto texts = Split(text, delimiterPair);
    // Only a shortage is an error. With two items "1:2:3" passes and gives 1 and 2, while "1"
    // alone raises.
    if (texts.size() < items_)
        throw Engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
    std::vector<Value> parts;
    for (size_t i = 0; i < items_; ++i) {
        Engine::Type itemType = cell.Parts()[i];
        parts.push_back(CsvHelper::GetTypeConverter(itemType)->ConvertFromString(texts[i], itemType));
    }
    return cell.Compose(std::move(parts));
}

CellWriterPtr TupleGenericConverter::MakeWriter(Engine::Type memberType) const {
    // Derived converters may read differently.
    if (typeid(*this) != typeid(PairGenericConverter) && typeid(*this) != typeid(Tuple3GenericConverter))
        return nullptr;
    // A type that has no description, or another number of parts, gets no writer here, where
    // TupleCell would throw for the wrong count.
    const CellType* cell = CellTypeRegistry::Find(memberType);
    if (!cell || cell->Parts().size() != items_) return nullptr;
    std::vector<CellWriterPtr> items;
    for (Engine::Type item : cell->Parts())
        items.push_back(CsvHelper::GetTypeConverter(item)->MakeWriter(item));
    return cell->TupleWriter(delimiterPair, std::move(items));
}

std::string TupleGenericConverter::ConvertToString(const Value& value, Engine::Type) const {
    if (!value.HasValue()) return {};
    // The parts are taken by the value's own type, as the member type is ignored when writing.
    const CellType& cell = TupleCell(value.GetType(), items_);
    auto parts = cell.Decompose(value.Address());
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += delimiterPair;
        Engine::Type itemType = cell.Parts()[i];
        out += CsvHelper::GetTypeConverter(itemType)->ConvertToString(parts[i], itemType);
    }
    return out;
}

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
