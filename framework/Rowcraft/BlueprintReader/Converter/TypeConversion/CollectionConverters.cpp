/*
 * Reads and writes a whole container held in one cell. Reading splits the text at a delimiter,
 * lets the element type's converter from CsvHelper read the parts, and gives the resulting Values
 * to Compose of the container's CellType. Writing goes the opposite way: Decompose gives the
 * parts, whose texts are joined again. MakeWriter offers a second reading path that stores into
 * the member directly, built from the writers of the parts; it returns null when the converter
 * class or the member's shape does not fit.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CollectionConverters.h"

#include <typeinfo>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CellText.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

namespace {

// Shared by both directions of EnumerableConverter, so reading and writing fail with the same
// message.
const char* const kEnumerableError =
    "Converting IEnumerable types is not supported for a single field. If you want to do this, create your "
    "own "
    "ITypeConverter and register it in the TypeConverterFactory by calling AddConverter.";

// Checks the index before Parts() is read, so a type with too few parts ends in an exception
// instead of a read past the end. A list has its element type at 0; a map has its key type at 0
// and its value type at 1.
Engine::Type PartType(const CellType& cell, size_t index) {
    if (index >= cell.Parts().size())
        throw Engine::InvalidOperationException("Type " + cell.Type()->FullName() +
                                                " is not a container of that form.");
    return cell.Parts()[index];
}

// The element converter is looked up once and used for the whole text. An exception it throws
// passes straight through, so the caller's Compose is not reached and no partly filled container
// appears.
std::vector<Value> ReadElements(std::string_view text, char delimiter, Engine::Type elementType) {
    auto converter = CsvHelper::GetTypeConverter(elementType);
    std::vector<Value> elements;
    for (std::string_view part : Split(text, delimiter))
        elements.push_back(converter->ConvertFromString(part, elementType));
    return elements;
}

std::string WriteElements(const std::vector<Value>& elements, char delimiter, Engine::Type elementType) {
    auto converter = CsvHelper::GetTypeConverter(elementType);
    std::string out;
    for (size_t i = 0; i < elements.size(); ++i) {
        // The delimiter goes in front of every element but the first, so 1, 2 and 3 become "1,2,3"
        // with nothing after the last. No elements give empty text.
        if (i > 0) out += delimiter;
        out += converter->ConvertToString(elements[i], elementType);
    }
    return out;
}

// The writer of the shared cache's converter for a part of a container.
CellWriterPtr PartWriter(Engine::Type part) {
    return CsvHelper::GetTypeConverter(part)->MakeWriter(part);
}

// The cell type of a member type of the given kind with that many parts; null otherwise.
const CellType* ShapedCell(Engine::Type memberType, Engine::TypeKind kind, size_t parts) {
    if (memberType->Kind() != kind) return nullptr;
    // Find may give null, which is passed on as a refusal, so a MakeWriter can decline a member
    // type without throwing.
    const CellType* cell = CellTypeRegistry::Find(memberType);
    return cell && cell->Parts().size() == parts ? cell : nullptr;
}

// For an array member the optional around the list; null when the member is a plain list.
const CellType* OptionalAround(Engine::Type memberType) {
    return memberType->Kind() == Engine::TypeKind::Optional ? &CellTypeRegistry::Require(memberType)
                                                            : nullptr;
}

}  // namespace

Value ArrayGenericConverter::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    // Returned before the member type is looked up, so an empty cell gives no value for an
    // optional and for a plain list alike.
    if (text.empty()) return {};
    const CellType* optional = OptionalAround(memberType);
    // For an optional of a vector of int, the list is the optional's part 0 and the element type
    // is part 0 of that list. For a plain list the member type is the list itself.
    const CellType& list = CellTypeRegistry::Require(optional ? PartType(*optional, 0) : memberType);
    Value elements = list.Compose(ReadElements(text, delimiter, PartType(list, 0)));
    // A plain list is finished here. An optional needs a second Compose, which takes the finished
    // list as its single part.
    if (!optional) return elements;
    std::vector<Value> parts;
    parts.push_back(std::move(elements));
    return optional->Compose(std::move(parts));
}

CellWriterPtr ArrayGenericConverter::MakeWriter(Engine::Type memberType) const {
    // Derived converters may read differently; an array converter given a plain list gives no
    // value for an empty cell, which no writer does.
    if (typeid(*this) != typeid(ArrayGenericConverter)) return nullptr;
    const CellType* optional = ShapedCell(memberType, Engine::TypeKind::Optional, 1);
    if (!optional) return nullptr;
    const CellType* list = ShapedCell(optional->Parts()[0], Engine::TypeKind::List, 1);
    if (!list) return nullptr;
    // The writers nest as the types do: element inside list inside optional. PartWriter gives null
    // when the element's converter offers no writer, and that null is handed on as it comes.
    return optional->OptionalWriter(list->ListWriter(delimiter, PartWriter(list->Parts()[0])));
}

std::string ArrayGenericConverter::ConvertToString(const Value& value, Engine::Type) const {
    if (!value.HasValue()) return {};
    // The type of the value decides the shape, not the member type passed in, so a plain list is
    // written as well as an optional one.
    const CellType* optional = OptionalAround(value.GetType());
    const CellType& list = CellTypeRegistry::Require(optional ? PartType(*optional, 0) : value.GetType());
    Value elements = value;
    if (optional) {
        auto inner = optional->Decompose(value.Address());
        // An optional without a list has no parts and becomes empty text. An optional holding an
        // empty list also ends as empty text, so the two look the same once written.
        if (inner.empty()) return {};
        elements = std::move(inner[0]);
    }
    return WriteElements(list.Decompose(elements.Address()), delimiter, PartType(list, 0));
}

Value ListGenericConverter::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    const CellType& list = CellTypeRegistry::Require(memberType);
    // Unlike the array converter, this looks the type up first, because it needs the list's
    // Compose to build an empty list.
    if (text.empty()) return list.Compose({});
    return list.Compose(ReadElements(text, delimiter, PartType(list, 0)));
}

CellWriterPtr ListGenericConverter::MakeWriter(Engine::Type memberType) const {
    if (typeid(*this) != typeid(ListGenericConverter)) return nullptr;
    const CellType* list = ShapedCell(memberType, Engine::TypeKind::List, 1);
    if (!list) return nullptr;
    return list->ListWriter(delimiter, PartWriter(list->Parts()[0]));
}

std::string ListGenericConverter::ConvertToString(const Value& value, Engine::Type) const {
    if (!value.HasValue()) return {};
    const CellType& list = CellTypeRegistry::Require(value.GetType());
    return WriteElements(list.Decompose(value.Address()), delimiter, PartType(list, 0));
}

Value DictionaryGenericConverter::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    const CellType& map = CellTypeRegistry::Require(memberType);
    if (text.empty()) return map.Compose({});
    Engine::Type keyType = PartType(map, 0), valueType = PartType(map, 1);
    auto keyConverter = CsvHelper::GetTypeConverter(keyType);
    auto valueConverter = CsvHelper::GetTypeConverter(valueType);
    std::vector<Value> parts;
    // The parts are gathered flat, with keys and values taking turns: "a:1,b:2" splits into "a:1"
    // and "b:2" and gives a, 1, b, 2.
    for (std::string_view item : Split(text, delimiterItem)) {
        auto pair = Split(item, delimiterPair);
        // Must come before pair[1] is read: the item "a" splits into one part only and has no
        // second one.
        if (pair.size() < 2)
            throw Engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
        parts.push_back(keyConverter->ConvertFromString(pair[0], keyType));
        parts.push_back(valueConverter->ConvertFromString(pair[1], valueType));
    }
    // Keys are not compared in the loop above; a repeated one reaches Compose like the others.
    return map.Compose(std::move(parts));
}

CellWriterPtr DictionaryGenericConverter::MakeWriter(Engine::Type memberType) const {
    if (typeid(*this) != typeid(DictionaryGenericConverter)) return nullptr;
    const CellType* map = ShapedCell(memberType, Engine::TypeKind::Map, 2);
    if (!map) return nullptr;
    // The key's writer comes before the value's, in the order of the map's parts.
    return map->MapWriter(delimiterItem, delimiterPair, PartWriter(map->Parts()[0]),
                          PartWriter(map->Parts()[1]));
}

std::string DictionaryGenericConverter::ConvertToString(const Value& value, Engine::Type) const {
    if (!value.HasValue()) return {};
    const CellType& map = CellTypeRegistry::Require(value.GetType());
    Engine::Type keyType = PartType(map, 0), valueType = PartType(map, 1);
    auto keyConverter = CsvHelper::GetTypeConverter(keyType);
    auto valueConverter = CsvHelper::GetTypeConverter(valueType);
    auto parts = map.Decompose(value.Address());
    std::string out;
    // Steps over key and value together. The test on i + 1 keeps parts[i + 1] in range, and i > 0
    // holds from the second pair on, so a, 1, b, 2 becomes "a:1,b:2".
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (i > 0) out += delimiterItem;
        out += keyConverter->ConvertToString(parts[i], keyType);
        out += delimiterPair;
        out += valueConverter->ConvertToString(parts[i + 1], valueType);
    }
    return out;
}

// Throws for an empty cell too, unlike the other container converters, as the text is not looked
// at.
Value EnumerableConverter::ConvertFromString(std::string_view, Engine::Type) const {
    throw Engine::Exception(kEnumerableError);
}

std::string EnumerableConverter::ConvertToString(const Value&, Engine::Type) const {
    throw Engine::Exception(kEnumerableError);
}

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
