#include "engine/Kernel/Json.h"

namespace Engine::Json {

namespace detail {

namespace {
thread_local std::vector<PathSegment> t_path;
thread_local std::vector<ObjectId> t_writing;

// nlohmann's messages start with "[json.exception.type_error.302] "; the tag helps nobody.
std::string_view WithoutTag(std::string_view message) {
    if (!message.starts_with("[json.exception.")) return message;
    auto end = message.find("] ");
    return end == std::string_view::npos ? message : message.substr(end + 2);
}

std::string TypeText(const Value& typeText) {
    std::string text = typeText.get_ref<const std::string&>();
    constexpr size_t kShown = 200;
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}
[[noreturn]] void RejectType(const Value& typeText, Type declared, std::string_view why);
}  // namespace

std::vector<PathSegment>& Path() {
    return t_path;
}

std::string CurrentPath() {
    std::string out;
    for (auto& segment : t_path) {
        out += '/';
        if (segment.isIndex) {
            out += std::to_string(segment.index);
            continue;
        }
        for (char c : segment.key) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
    }
    return out;
}

std::string Describe(const Value& found) {
    switch (found.type()) {
        case Value::value_t::null:
            return "null";
        case Value::value_t::boolean:
            return found.get<bool>() ? "true" : "false";
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float:
            return "the number " + found.dump();
        case Value::value_t::string:
            return "a string";
        case Value::value_t::array:
            return "an array";
        case Value::value_t::object:
            return "an object";
        case Value::value_t::binary:
            return "binary data";
        case Value::value_t::discarded:
            break;
    }
    return "nothing";
}

void FailMessage(std::string_view message) {
    std::string path = CurrentPath();
    throw FormatException("JSON at " + (path.empty() ? std::string("the root") : path) + ": " +
                          std::string(WithoutTag(message)) + ".");
}

void Fail(std::string_view expected, const Value& found) {
    FailMessage("expected " + std::string(expected) + " but found " + Describe(found));
}

bool IsBeingWritten(const void* address, std::type_index type) {
    for (auto& id : t_writing)
        if (id.address == address && id.type == type) return true;
    return false;
}

WritingScope::WritingScope(const void* address, std::type_index type) {
    t_writing.push_back({address, type});
}

WritingScope::~WritingScope() {
    t_writing.pop_back();
}

void WriteTyped(const void* mostDerived, std::type_index concrete, Type declared, Value& out) {
    Type type = TypeRegistry::Instance().Find(concrete);
    if (!type || !type->IsRegistered() || !type->ToJson)
        throw InvalidOperationException(
            "Type " + (type ? type->FullName() : TypeRegistry::Demangle(concrete.name())) + ", held as " +
            declared->FullName() + ", cannot be written as JSON: register it with Json::RegisterRecord.");
    Value body;
    type->ToJson(mostDerived, body);
    if (!body.is_object())
        throw InvalidOperationException("Type " + type->FullName() + ", held as " + declared->FullName() +
                                        ", is not written as a JSON object and cannot carry \"$type\".");
    out = Value::object();
    out.emplace("$type", type->FullName());
    for (auto it = body.begin(); it != body.end(); ++it) out.emplace(it.key(), std::move(it.value()));
}

std::shared_ptr<void> ReadTyped(const Value& object, const Value& typeText, Type declared) {
    if (!typeText.is_string()) {
        PathScope scope("$type");
        Fail("a type name", typeText);
    }
    const std::string& name = typeText.get_ref<const std::string&>();
    // Only a full name of an explicitly registered type counts: a short name or a type the
    // registry merely saw is not a type that the data may ask for.
    Type type = TypeRegistry::Instance().FindByName(name);
    if (!type || type->FullName() != name || !type->IsRegistered())
        RejectType(typeText, declared, "is not a registered type");
    if (!type->IsAssignableTo(declared)) RejectType(typeText, declared, "is not assignable to it");
    if (type->IsAbstract() || !type->CanCreate()) RejectType(typeText, declared, "cannot be created");
    if (!type->FromJson) RejectType(typeText, declared, "is not registered for JSON");
    std::shared_ptr<void> made = type->Create();
    type->FromJson(object, made.get());
    return type->Upcast(made, declared);
}

namespace {
void RejectType(const Value& typeText, Type declared, std::string_view why) {
    FailMessage("declared type " + declared->FullName() + ": \"$type\" \"" + TypeText(typeText) + "\" " +
                std::string(why));
}
}  // namespace

void FailNoConcreteType(Type declared, const Value& found) {
    Fail("an object with \"$type\" naming a concrete type for " + declared->FullName(), found);
}

void FailCannotCreate(Type declared) {
    FailMessage("type " + declared->FullName() + " cannot be created without arguments");
}

}  // namespace detail

Value Parse(std::string_view text) {
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw FormatException("JSON text does not parse: " + std::string(detail::WithoutTag(e.what())));
    }
}

std::string Dump(const Value& value, int indent) {
    try {
        return value.dump(indent);
    } catch (const nlohmann::json::exception& e) {
        throw FormatException("JSON cannot be written: " + std::string(detail::WithoutTag(e.what())));
    }
}

Value ToValue(const void* object, Type type) {
    if (!type || !type->ToJson)
        throw InvalidOperationException("Type " + (type ? type->FullName() : std::string("(none)")) +
                                        " cannot be written as JSON: register it with Json::RegisterRecord.");
    Value out;
    type->ToJson(object, out);
    return out;
}

std::string SerializeObject(const void* object, Type type, int indent) {
    return Dump(ToValue(object, type), indent);
}

std::shared_ptr<void> FromValueObject(const Value& json, Type type) {
    if (!type) throw ArgumentNullException("type");
    if (json.is_null()) return nullptr;
    if (json.is_object()) {
        auto typeText = json.find("$type");
        if (typeText != json.end()) return detail::ReadTyped(json, *typeText, type);
    }
    if (type->IsAbstract()) detail::FailNoConcreteType(type, json);
    if (!type->CanCreate()) detail::FailCannotCreate(type);
    if (!type->FromJson)
        throw InvalidOperationException("Type " + type->FullName() +
                                        " cannot be read from JSON: register it with Json::RegisterRecord.");
    std::shared_ptr<void> made = type->Create();
    type->FromJson(json, made.get());
    return made;
}

std::shared_ptr<void> DeserializeObject(std::string_view text, Type type) {
    return FromValueObject(Parse(text), type);
}

}  // namespace Engine::Json
