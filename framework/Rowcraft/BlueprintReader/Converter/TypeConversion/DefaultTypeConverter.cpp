/*
 * Converts a cell by treating its text as JSON, which other converters fall back on when their own
 * reading refuses a text. ConvertFromString parses the text and ReadJson chooses how to build the
 * object: through an optional's inner type, a type named in the JSON, the JSON hooks of the type
 * or its pointee, or at last the CellType. Failures on that path are gathered into one conversion
 * error. ConvertToString looks for a hook in a similar order, and a Value without content stands
 * for absence in both directions.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"

#include <nlohmann/json.hpp>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CellText.h"

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

namespace {

using Engine::TypeKind;

// Kinds not listed here, pointers and optionals among them, count as able to be absent. A kind
// added to the enumeration later does so too unless it is listed.
bool CanBeAbsent(Engine::Type type) {
    switch (type->Kind()) {
        case TypeKind::Bool:
        case TypeKind::Integer:
        case TypeKind::Floating:
        case TypeKind::Enum:
        case TypeKind::Pair:
        case TypeKind::Tuple:
            return false;
        default:
            return true;
    }
}

// The type a "$type" name stands for, when it may be created for a member whose objects are
// of type `declared`; null otherwise. Only registered concrete types are ever named, and only
// the declared type itself unless the member is a pointer that can hold a derived object.
Engine::Type AcceptedTypeName(const nlohmann::json& name, Engine::Type declared, bool allowDerived) {
    // Checked first because get_ref throws when the JSON value is not a string, while a refusal
    // here is reported by returning null.
    if (!name.is_string()) return nullptr;
    std::string_view text = name.get_ref<const std::string&>();
    // A qualified name may carry the module after a comma: "A.B.Type, Module".
    text = TrimWhiteSpace(text.substr(0, text.find(',')));
    Engine::Type named = Engine::TypeRegistry::Instance().FindByName(text);
    if (!named || !named->IsRegistered() || named->IsAbstract() || !named->IsAssignableTo(declared))
        return nullptr;
    // Being assignable is not enough for a member held by value, which has room only for its
    // declared type and not for the extra fields of a derived one.
    if (!allowDerived && named != declared) return nullptr;
    return named;
}

// A new object of `type` filled from JSON through the kernel's JSON glue.
std::shared_ptr<void> CreateFromJson(Engine::Type type, const nlohmann::json& json) {
    // Null means that this way is not open for the type, not that the JSON is bad, so ReadJson can
    // try the next one. Bad JSON shows as an exception from FromJson.
    if (!type->FromJson || !type->CanCreate()) return nullptr;
    auto object = type->Create();
    type->FromJson(json, object.get());
    return object;
}

Value ReadJson(const nlohmann::json& json, Engine::Type memberType) {
    if (memberType->Kind() == TypeKind::Optional) {
        const CellType& optional = CellTypeRegistry::Require(memberType);
        if (json.is_null()) return optional.Compose({});
        // The same JSON goes to the inner type and the result is wrapped: for an optional int, 5
        // is read as an int and then composed into the optional.
        return optional.Compose({ReadJson(json, memberType->Arguments().at(0))});
    }
    const bool pointer = memberType->Kind() == TypeKind::Pointer;
    Engine::Type declared = pointer ? memberType->Arguments().at(0) : memberType;
    if (json.is_object() && json.contains("$type")) {
        Engine::Type named = AcceptedTypeName(json["$type"], declared, pointer);
        if (!named) throw Engine::InvalidCastException("The JSON names a type that the member cannot hold.");
        // A name equal to the declared type needs no cast and takes the ordinary path below.
        // AcceptedTypeName lets the two differ only for a pointer member, so FromPointee is used
        // on pointers alone.
        if (named != declared) {
            auto object = CreateFromJson(named, json);
            if (!object)
                throw Engine::NotSupportedException("Type " + named->FullName() +
                                                    " cannot be read from JSON.");
            return CellTypeRegistry::Require(memberType).FromPointee(named->Upcast(object, declared));
        }
    }
    // Hooks of the member type itself come first. A pointer without them gets a new pointee filled
    // through the pointee type's hooks, unless that type is abstract and cannot be created.
    if (auto object = CreateFromJson(memberType, json)) return Value::Shared(std::move(object), memberType);
    if (pointer && !declared->IsAbstract()) {
        if (auto object = CreateFromJson(declared, json))
            return CellTypeRegistry::Require(memberType).FromPointee(std::move(object));
    }
    const CellType* cell = CellTypeRegistry::Find(memberType);
    if (!cell || !cell->CanReadJson())
        throw Engine::NotSupportedException("Type " + memberType->FullName() + " cannot be read from JSON.");
    return cell->FromJson(json);
}

}  // namespace

void DefaultTypeConverter::ThrowConversionError(std::string_view text, Engine::Type memberType) {
    throw Engine::Exception(
        "The conversion cannot be performed.\n    Text: '" + std::string(text) +
        "'\n    MemberType: " + (memberType ? memberType->FullName() : std::string("(none)")) + "\n");
}

Value DefaultTypeConverter::ConvertFromString(std::string_view text, Engine::Type memberType) const {
    if (!memberType) throw Engine::ArgumentNullException("memberType");
    // Failures are noted and raised after the try block, because an exception thrown inside it
    // would be caught by its own handler.
    bool failed = false;
    Value result;
    if (!text.empty()) {
        try {
            // The last argument makes nlohmann return a discarded value for malformed text instead
            // of throwing, hence the is_discarded test. JSON null for a type that can be absent
            // sets neither failed nor result, so the caller gets no value.
            auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
            if (json.is_discarded() || (json.is_null() && !CanBeAbsent(memberType)))
                failed = true;
            else if (!json.is_null())
                result = ReadJson(json, memberType);
        } catch (const std::exception&) {
            failed = true;  // the serializer's own error is not kept
        }
    } else {
        failed = !CanBeAbsent(memberType);
    }
    if (failed) ThrowConversionError(text, memberType);
    return result;
}

std::string DefaultTypeConverter::ConvertToString(const Value& value, Engine::Type) const {
    if (!value.HasValue()) return {};
    Engine::Type type = value.GetType();
    nlohmann::ordered_json json;  // the registry's JSON hooks keep member order
    if (type->ToJson) {
        type->ToJson(value.Address(), json);
    } else {
        const CellType* cell = CellTypeRegistry::Find(type);
        if (type->Kind() == TypeKind::Pointer && cell) {
            auto pointee = cell->Decompose(value.Address());
            Engine::Type declared = type->Arguments().at(0);
            // A pointer that holds nothing has no part to write. This must be tested before
            // pointee[0] is used.
            if (pointee.empty()) return "null";
            // The hook is that of the declared pointee type, whatever object the pointer really
            // holds.
            if (declared->ToJson) {
                declared->ToJson(pointee[0].Address(), json);
                return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            }
        }
        if (!cell || !cell->CanWriteJson())
            throw Engine::NotSupportedException("Type " + type->FullName() + " cannot be written as JSON.");
        json = nlohmann::ordered_json(cell->ToJson(value.Address()));
    }
    // An indent of -1 keeps the JSON on one line. The replace handler puts a replacement character
    // where text is not valid UTF-8; the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
