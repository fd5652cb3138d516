#pragma once
// JSON for plain data records described with Boost.Describe.
//
// A described record is written as an object of its public data members in declaration order
// (inherited ones first) and read back member by member: members missing from the text keep
// the values the default constructor gave, unknown keys are ignored. Members may be anything
// nlohmann handles, other described records, std::vector / std::map / std::unordered_map /
// std::optional, enums (integers; a described enum also reads from its name) and
// std::shared_ptr (null <-> JSON null).
//
// A std::shared_ptr<Base> whose object is of another registered type is written with a
// "$type" member naming the concrete type (registry full name) and read back as that type;
// on reading, "$type" must name a registered, creatable type assignable to Base. Writing an
// object whose type lacks the hooks of RegisterRecord that way is an InvalidOperationException
// (it would not read back). A member leading back to an object that is being written is left
// out (reference loops ignored).
//
// Types with their own to_json / from_json found by ADL keep them: member values go through
// nlohmann, so such a wrapper (a reactive value, say) is written as whatever its functions
// write. Write those functions as templates over the JSON type (or for Json::Value); ones
// taking nlohmann::json also work, through a conversion.
//
// A record may have `OnBeforeSerialize()` (called before it is written; the object written
// must not itself be defined const) and `OnAfterDeserialize()` (called after it was read).
//
// Reading errors (text that does not parse, a value of the wrong JSON type, a number out of
// range, a bad "$type") throw FormatException naming the JSON path and what was expected.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/TypeRegistry.h"

namespace Engine::Json {

// The JSON value of this layer: objects keep their members in insertion order.
using Value = nlohmann::ordered_json;

namespace detail {

// ---- Type traits ----

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class K>
inline constexpr bool kIsMapKey = std::is_same_v<K, std::string> || std::is_enum_v<K> ||
                                  (std::is_integral_v<K> && !std::is_same_v<K, bool>);

// Maps whose keys can be object member names (text, integers, enums).
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::bool_constant<kIsMapKey<K>> {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::bool_constant<kIsMapKey<K>> {};

template <class T>
struct IsUnorderedMap : std::false_type {};
template <class K, class V, class H, class E, class A>
struct IsUnorderedMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

// A type's own to_json / from_json, found by argument-dependent lookup only: the deleted
// declarations hide every other function of that name.
namespace adl {
void to_json() = delete;
void from_json() = delete;
template <class T>
concept HasToJson = requires(Value& j, const T& v) {
    to_json(j, v);
};
template <class T>
concept HasPlainToJson = requires(nlohmann::json& j, const T& v) {
    to_json(j, v);
};
template <class T>
concept HasFromJson = requires(const Value& j, T& v) {
    from_json(j, v);
};
template <class T>
concept HasPlainFromJson = requires(const nlohmann::json& j, T& v) {
    from_json(j, v);
};
}  // namespace adl

template <class T>
concept HasOwnJson =
    adl::HasToJson<T> || adl::HasPlainToJson<T> || adl::HasFromJson<T> || adl::HasPlainFromJson<T>;

template <class T>
concept DescribedRecord =
    std::is_class_v<T> && boost::describe::has_describe_members<T>::value && !HasOwnJson<T>;

template <class T>
concept HasBeforeSerialize = requires(T& t) {
    t.OnBeforeSerialize();
};
template <class T>
concept HasAfterDeserialize = requires(T& t) {
    t.OnAfterDeserialize();
};

// ---- Reading context: the JSON path, for error messages ----

struct PathSegment {
    std::string_view key;  // points at a member name literal or a key of the value being read
    size_t index = 0;
    bool isIndex = false;
};

std::vector<PathSegment>& Path();
// The current path as a JSON pointer ("/items/2/count"; "" for the root).
std::string CurrentPath();
// A short description of a JSON value for messages ("a string", "the number 3.5").
std::string Describe(const Value& found);
[[noreturn]] void Fail(std::string_view expected, const Value& found);
[[noreturn]] void FailMessage(std::string_view message);

class PathScope {
public:
    explicit PathScope(std::string_view key) { Path().push_back({key, 0, false}); }
    explicit PathScope(size_t index) { Path().push_back({{}, index, true}); }
    ~PathScope() { Path().pop_back(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;
};

// ---- Writing context: the objects being written, for reference loops ----

struct ObjectId {
    const void* address;
    std::type_index type;
};

bool IsBeingWritten(const void* address, std::type_index type);

class WritingScope {
public:
    WritingScope(const void* address, std::type_index type);
    ~WritingScope();
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;
};

// The identity of an object for loop detection: its most-derived address and type.
template <class T>
ObjectId IdentityOf(const T& object) {
    if constexpr (std::is_polymorphic_v<T>)
        return {dynamic_cast<const void*>(&object), std::type_index(typeid(object))};
    else
        return {static_cast<const void*>(&object), std::type_index(typeid(T))};
}

// ---- Type-erased parts (Json.cpp) ----

// Writes the object of a registered concrete type with a leading "$type" member.
void WriteTyped(const void* mostDerived, std::type_index concrete, Type declared, Value& out);
// Creates and reads the object that `typeText` (the "$type" value) names; the result points
// at its `declared` subobject.
std::shared_ptr<void> ReadTyped(const Value& object, const Value& typeText, Type declared);
[[noreturn]] void FailNoConcreteType(Type declared, const Value& found);
[[noreturn]] void FailCannotCreate(Type declared);

template <class I>
void ReadInteger(const Value& j, I& out);
template <class F>
void ReadFloating(const Value& j, F& out);
template <class E>
void ReadEnum(const Value& j, E& out);
template <class K>
K ReadKey(std::string_view text);
template <class K>
std::string KeyText(const K& key);

template <class T>
bool WriteValue(const T& value, Value& out);
template <class T>
void ReadValue(const Value& j, T& out);

// Visits the public data members of T: those of its described public bases first.
template <class T, class F>
void ForEachMember(F&& f) {
    using namespace boost::describe;
    if constexpr (has_describe_bases<T>::value) {
        boost::mp11::mp_for_each<describe_bases<T, mod_public>>([&](auto B) {
            using Base = typename decltype(B)::type;
            if constexpr (has_describe_members<Base>::value) ForEachMember<Base>(f);
        });
    }
    boost::mp11::mp_for_each<describe_members<T, mod_public>>([&](auto D) { f(D); });
}

template <class T>
void WriteRecord(const T& record, Value& out) {
    if constexpr (HasBeforeSerialize<T>) const_cast<T&>(record).OnBeforeSerialize();
    ObjectId id = IdentityOf(record);
    WritingScope scope(id.address, id.type);
    out = Value::object();
    ForEachMember<T>([&](auto D) {
        Value member;
        if (WriteValue(record.*D.pointer, member)) out.emplace(D.name, std::move(member));
    });
}

template <class T>
void ReadRecord(const Value& j, T& out) {
    if (!j.is_object()) Fail("an object for " + TypeOf<T>()->FullName(), j);
    ForEachMember<T>([&](auto D) {
        auto it = j.find(D.name);
        if (it == j.end()) return;
        PathScope scope(D.name);
        ReadValue(*it, out.*D.pointer);
    });
    if constexpr (HasAfterDeserialize<T>) out.OnAfterDeserialize();
}

template <class T>
bool WritePointer(const std::shared_ptr<T>& pointer, Value& out) {
    if (!pointer) {
        out = nullptr;
        return true;
    }
    if constexpr (std::is_polymorphic_v<T>) {
        auto [mostDerived, concrete] = TypeOf<T>()->DynamicObject(pointer.get());
        if (IsBeingWritten(mostDerived, concrete)) return false;
        if (concrete != std::type_index(typeid(T))) {
            WriteTyped(mostDerived, concrete, TypeOf<T>(), out);
            return true;
        }
    } else {
        if (IsBeingWritten(pointer.get(), std::type_index(typeid(T)))) return false;
    }
    return WriteValue(*pointer, out);
}

template <class T>
void ReadPointer(const Value& j, std::shared_ptr<T>& out) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (j.is_object()) {
        auto type = j.find("$type");
        if (type != j.end()) {
            out = std::static_pointer_cast<T>(ReadTyped(j, *type, TypeOf<T>()));
            return;
        }
    }
    if constexpr (std::is_abstract_v<T>) {
        FailNoConcreteType(TypeOf<T>(), j);
    } else if constexpr (std::is_default_constructible_v<T>) {
        auto made = std::make_shared<T>();
        ReadValue(j, *made);
        out = std::move(made);
    } else {
        Type type = TypeOf<T>();
        if (!type->CanCreate()) FailCannotCreate(type);
        auto made = std::static_pointer_cast<T>(type->Create());
        ReadValue(j, *made);
        out = std::move(made);
    }
}

// Goes through nlohmann, and so through the type's own ADL functions.
template <class T>
void WriteOwn(const T& value, Value& out) {
    if constexpr (adl::HasToJson<T> || !adl::HasPlainToJson<T>) {
        out = value;
    } else {
        nlohmann::json plain = value;
        out = Value(plain);
    }
}

template <class T>
void ReadOwn(const Value& j, T& out) {
    try {
        if constexpr (adl::HasFromJson<T> || !adl::HasPlainFromJson<T>) {
            j.get_to(out);
        } else {
            nlohmann::json plain = j;
            plain.get_to(out);
        }
    } catch (const nlohmann::json::exception& e) {
        FailMessage(e.what());
    }
}

template <class T>
bool WriteValue(const T& value, Value& out) {
    if constexpr (adl::HasToJson<T> || adl::HasPlainToJson<T>) {
        WriteOwn(value, out);
    } else if constexpr (DescribedRecord<T>) {
        WriteRecord(value, out);
    } else if constexpr (IsSharedPtr<T>::value) {
        return WritePointer(value, out);
    } else if constexpr (IsOptional<T>::value) {
        if (!value) {
            out = nullptr;
            return true;
        }
        return WriteValue(*value, out);
    } else if constexpr (IsVector<T>::value) {
        out = Value::array();
        for (const auto& element : value) {
            Value item;
            if (WriteValue<typename T::value_type>(element, item)) out.push_back(std::move(item));
        }
    } else if constexpr (IsUnorderedMap<T>::value && IsMap<T>::value) {
        // By key text: one content always gives one text, whatever the order of the hash table.
        std::vector<std::pair<std::string, const typename T::mapped_type*>> entries;
        entries.reserve(value.size());
        for (const auto& [key, element] : value) entries.emplace_back(KeyText(key), &element);
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        out = Value::object();
        for (auto& [key, element] : entries) {
            Value item;
            if (WriteValue(*element, item)) out.emplace(std::move(key), std::move(item));
        }
    } else if constexpr (IsMap<T>::value) {
        out = Value::object();
        // A map's keys differ, and so do their texts: appending skips the ordered object's
        // search of every member before.
        auto& members = static_cast<Value::object_t::Container&>(out.get_ref<Value::object_t&>());
        members.reserve(value.size());
        for (const auto& [key, element] : value) {
            Value item;
            if (WriteValue(element, item)) members.emplace_back(KeyText(key), std::move(item));
        }
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // JSON has no NaN or infinity; they are kept as text so the value reads back.
        if (std::isnan(value))
            out = "NaN";
        else if (std::isinf(value))
            out = value > 0 ? "Infinity" : "-Infinity";
        else
            out = value;
    } else {
        out = value;
    }
    return true;
}

template <class T>
void ReadValue(const Value& j, T& out) {
    if constexpr (adl::HasFromJson<T> || adl::HasPlainFromJson<T>) {
        ReadOwn(j, out);
    } else if constexpr (DescribedRecord<T>) {
        ReadRecord(j, out);
    } else if constexpr (IsSharedPtr<T>::value) {
        ReadPointer(j, out);
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        typename T::value_type inner{};
        ReadValue(j, inner);
        out = std::move(inner);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) Fail("an array", j);
        T result;
        result.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(i);
            typename T::value_type element{};
            ReadValue(j[i], element);
            result.push_back(std::move(element));
        }
        out = std::move(result);
    } else if constexpr (IsMap<T>::value) {
        if (!j.is_object()) Fail("an object", j);
        T result;
        for (auto it = j.begin(); it != j.end(); ++it) {
            PathScope scope(std::string_view(it.key()));
            typename T::mapped_type element{};
            ReadValue(it.value(), element);
            result.insert_or_assign(ReadKey<typename T::key_type>(it.key()), std::move(element));
        }
        out = std::move(result);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Fail("true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        ReadEnum(j, out);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        ReadFloating(j, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Fail("a string", j);
        out = j.get_ref<const std::string&>();
    } else {
        ReadOwn(j, out);
    }
}

// Whether a 64-bit value fits the integer type I (char types included).
template <class I, class V>
bool FitsIn(V v) {
    using Limits = std::numeric_limits<I>;
    if constexpr (std::is_signed_v<V>) {
        if (v < 0)
            return std::is_signed_v<I> && static_cast<int64_t>(v) >= static_cast<int64_t>(Limits::min());
    }
    return static_cast<uint64_t>(v) <= static_cast<uint64_t>(Limits::max());
}

template <class I>
void ReadInteger(const Value& j, I& out) {
    using Limits = std::numeric_limits<I>;
    auto expected = [] {
        return "an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
    };
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (!FitsIn<I>(v)) Fail(expected(), j);
        out = static_cast<I>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (!FitsIn<I>(v)) Fail(expected(), j);
        out = static_cast<I>(v);
    } else if (j.is_number_float()) {
        // A whole number written with a fraction part ("3.0") is accepted.
        double d = j.get<double>();
        if (!(d == std::trunc(d) && d >= static_cast<double>(Limits::min()) &&
              d < std::ldexp(1.0, Limits::digits)))
            Fail(expected(), j);
        out = static_cast<I>(d);
    } else {
        Fail(expected(), j);
    }
}

template <class F>
void ReadFloating(const Value& j, F& out) {
    if (j.is_number()) {
        double d = j.get<double>();
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max()))
            Fail("a number within the range of a " + std::string(sizeof(F) == 4 ? "float" : "double"), j);
        out = static_cast<F>(d);
        return;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return void(out = std::numeric_limits<F>::quiet_NaN());
        if (s == "Infinity") return void(out = std::numeric_limits<F>::infinity());
        if (s == "-Infinity") return void(out = -std::numeric_limits<F>::infinity());
    }
    Fail("a number", j);
}

template <class E>
void ReadEnum(const Value& j, E& out) {
    using U = std::underlying_type_t<E>;
    if (j.is_string()) {
        if (auto v = TypeOf<E>()->EnumValueOf(j.get_ref<const std::string&>())) {
            out = static_cast<E>(static_cast<U>(*v));
            return;
        }
        Fail("an integer or a name of " + TypeOf<E>()->FullName(), j);
    }
    if (!j.is_number()) Fail("an integer for " + TypeOf<E>()->FullName(), j);
    U v{};
    ReadInteger(j, v);
    out = static_cast<E>(v);
}

template <class K>
K ReadKey(std::string_view text) {
    if constexpr (std::is_same_v<K, std::string>) {
        return K(text);
    } else {
        if constexpr (std::is_enum_v<K>) {
            if (auto v = TypeOf<K>()->EnumValueOf(text))
                return static_cast<K>(static_cast<std::underlying_type_t<K>>(*v));
        }
        using I = typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>,
                                              std::type_identity<K>>::type;
        I v{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            FailMessage("expected an integer key from " + std::to_string(std::numeric_limits<I>::min()) +
                        " to " + std::to_string(std::numeric_limits<I>::max()) + " but found \"" +
                        std::string(text) + "\"");
        return static_cast<K>(v);
    }
}

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>)
        return key;
    else if constexpr (std::is_enum_v<K>)
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    else
        return std::to_string(key);
}

}  // namespace detail

// ---- Entry points ----

// How deep arrays and objects may nest in text that is read: far beyond any real record, and
// shallow enough that copying or writing the value cannot run out of stack.
inline constexpr size_t kMaxDepth = 256;

// Parses JSON text, in time linear in its length; FormatException when it does not parse,
// holds a NUL byte or nests deeper than kMaxDepth.
Value Parse(std::string_view text);
// Writes a value as text (indent < 0: compact); FormatException for text that is not UTF-8.
std::string Dump(const Value& value, int indent = -1);

template <class T>
Value ToValue(const T& value) {
    Value out;
    detail::WriteValue(value, out);
    return out;
}

template <class T>
void PopulateValue(const Value& json, T& target) {
    detail::ReadValue(json, target);
}

template <class T>
T FromValue(const Value& json) {
    T result{};
    detail::ReadValue(json, result);
    return result;
}

template <class T>
std::string Serialize(const T& value, int indent = -1) {
    return Dump(ToValue(value), indent);
}

template <class T>
T Deserialize(std::string_view text) {
    return FromValue<T>(Parse(text));
}

// Reads into an existing object: the members present in the text replace its values.
template <class T>
void Populate(std::string_view text, T& target) {
    PopulateValue(Parse(text), target);
}

// A new object, or null for the text "null". A "$type" member picks the concrete type.
template <class T>
std::shared_ptr<T> DeserializeShared(std::string_view text) {
    return FromValue<std::shared_ptr<T>>(Parse(text));
}

// The same through the registry, for callers that hold a run-time type: the type needs the
// hooks of RegisterRecord. `object` points at an object of exactly `type`.
Value ToValue(const void* object, Type type);
std::string SerializeObject(const void* object, Type type, int indent = -1);
// A new object of `type` (or of the type "$type" names, assignable to it) pointing at its
// `type` subobject, or null for the text "null".
std::shared_ptr<void> FromValueObject(const Value& json, Type type);
std::shared_ptr<void> DeserializeObject(std::string_view text, Type type);

// Registers T and installs the registry's JSON hooks, so that a pointer to a base of T can
// hold a T through writing and reading.
template <class T>
TypeBuilder<T> RegisterRecord() {
    TypeBuilder<T> builder = Register<T>();
    TypeInfo& info = builder.Info();
    if (!info.ToJson) {
        info.ToJson = [](const void* object, Value& out) {
            detail::WriteValue(*static_cast<const T*>(object), out);
        };
        info.FromJson = [](const Value& json, void* object) {
            detail::ReadValue(json, *static_cast<T*>(object));
        };
    }
    return builder;
}

}  // namespace Engine::Json

namespace nlohmann {

// Described records and shared pointers inside values that nlohmann converts (a reactive
// value's own to_json, say) come back to this layer.
template <class T>
struct adl_serializer<T, std::enable_if_t<Engine::Json::detail::DescribedRecord<T>>> {
    template <class BasicJson>
    static void to_json(BasicJson& j, const T& value) {
        if constexpr (std::is_same_v<BasicJson, Engine::Json::Value>)
            Engine::Json::detail::WriteValue(value, j);
        else
            j = BasicJson(Engine::Json::ToValue(value));
    }
    template <class BasicJson>
    static void from_json(const BasicJson& j, T& value) {
        if constexpr (std::is_same_v<BasicJson, Engine::Json::Value>)
            Engine::Json::detail::ReadValue(j, value);
        else
            Engine::Json::detail::ReadValue(Engine::Json::Value(j), value);
    }
};

template <class T>
struct adl_serializer<std::shared_ptr<T>> {
    template <class BasicJson>
    static void to_json(BasicJson& j, const std::shared_ptr<T>& value) {
        if constexpr (std::is_same_v<BasicJson, Engine::Json::Value>)
            Engine::Json::detail::WriteValue(value, j);
        else
            j = BasicJson(Engine::Json::ToValue(value));
    }
    template <class BasicJson>
    static void from_json(const BasicJson& j, std::shared_ptr<T>& value) {
        if constexpr (std::is_same_v<BasicJson, Engine::Json::Value>)
            Engine::Json::detail::ReadValue(j, value);
        else
            Engine::Json::detail::ReadValue(Engine::Json::Value(j), value);
    }
};

}  // namespace nlohmann
