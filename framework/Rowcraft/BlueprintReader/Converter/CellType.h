#pragma once
// What the converters and the record reader need to know of a member type beyond the kernel's
// description: how to store a converted value in a member, how to build a container from its
// parts and take it apart again, and how to read and write it as JSON.
//
// A cell type is made from the C++ type by DescribeCellType<T>(), which also describes every
// type T is built from (elements, keys, items, pointees, the members of a described record and
// the records of its sub-tables). The table templates do this for their record types when they
// are first constructed; RegisterBlueprintType<T>() does it for any other table or record type.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"
#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/Converter/Value.h"
#include "framework/Rowcraft/BlueprintReader/IBlueprintCollection.h"

namespace Rowcraft::BlueprintReader::Converter {

class CellType {
public:
    virtual ~CellType() = default;
    virtual Engine::Type Type() const = 0;
    // Element of a list, set or optional; key and value of a map; items of a pair or tuple;
    // pointee of a shared pointer. Empty for anything else.
    virtual const std::vector<Engine::Type>& Parts() const = 0;
    // A container other than text whose elements can be walked.
    virtual bool IsSequence() const = 0;

    // Moves the value into the object at `target` (copies it when the value is shared);
    // no value gives the object its type's empty value.
    virtual void Store(Value value, void* target) const = 0;
    // An owning copy of the object at `source`.
    virtual Value Copy(const void* source) const = 0;
    // A container from its parts: the elements of a list or set, none or one value of an
    // optional, the keys and values of a map in turn, the items of a pair or tuple.
    virtual Value Compose(std::vector<Value> parts) const = 0;
    // The parts of the container at `source`, in the same form, as views into it.
    virtual std::vector<Value> Decompose(const void* source) const = 0;
    // A shared-pointer value holding `object`, an object of the pointee type.
    virtual Value FromPointee(std::shared_ptr<void> object) const = 0;

    virtual bool CanReadJson() const = 0;
    virtual Value FromJson(const nlohmann::json& json) const = 0;
    virtual bool CanWriteJson() const = 0;
    virtual nlohmann::json ToJson(const void* source) const = 0;

    // Sub-table types (implementers of IBlueprintCollection): the collection that is the
    // object at `object`.
    virtual bool IsBlueprintCollection() const = 0;
    virtual IBlueprintCollection* AsBlueprintCollection(void* object) const = 0;
    // A described record: its data members in the kernel's declaration order (inherited ones
    // first), each with how many bases up it is declared (0 for the type's own). Empty for
    // other types.
    virtual const std::vector<std::pair<std::string, int>>& DeclaredMembers() const = 0;
};

// The cell types made so far, for every thread. Entries are never removed.
class CellTypeRegistry {
public:
    static const CellType* Find(Engine::Type type);
    // Fails with an InvalidOperationException naming the type when it was never described.
    static const CellType& Require(Engine::Type type);
    // Keeps the first cell type of a type; answers the one kept.
    static const CellType& Add(std::unique_ptr<CellType> cell);
};

namespace detail {

template <class T>
struct Shape {
    using Parts = boost::mp11::mp_list<>;
    static constexpr bool kContainer = false;
};
template <class E, class A>
struct Shape<std::vector<E, A>> {
    using Parts = boost::mp11::mp_list<E>;
    static constexpr bool kContainer = true;
};
template <class K, class C, class A>
struct Shape<std::set<K, C, A>> {
    using Parts = boost::mp11::mp_list<K>;
    static constexpr bool kContainer = true;
};
template <class K, class H, class E, class A>
struct Shape<std::unordered_set<K, H, E, A>> {
    using Parts = boost::mp11::mp_list<K>;
    static constexpr bool kContainer = true;
};
template <class K, class V, class C, class A>
struct Shape<std::map<K, V, C, A>> {
    using Parts = boost::mp11::mp_list<K, V>;
    static constexpr bool kContainer = true;
};
template <class K, class V, class H, class E, class A>
struct Shape<std::unordered_map<K, V, H, E, A>> {
    using Parts = boost::mp11::mp_list<K, V>;
    static constexpr bool kContainer = true;
};
template <class U>
struct Shape<std::optional<U>> {
    using Parts = boost::mp11::mp_list<U>;
    static constexpr bool kContainer = false;
};
template <class A, class B>
struct Shape<std::pair<A, B>> {
    using Parts = boost::mp11::mp_list<A, B>;
    static constexpr bool kContainer = false;
};
template <class... I>
struct Shape<std::tuple<I...>> {
    using Parts = boost::mp11::mp_list<I...>;
    static constexpr bool kContainer = false;
};
template <class U>
struct Shape<std::shared_ptr<U>> {
    using Parts = boost::mp11::mp_list<U>;
    static constexpr bool kContainer = false;
};

template <class T, template <class...> class Of>
struct IsInstance : std::false_type {};
template <template <class...> class Of, class... A>
struct IsInstance<Of<A...>, Of> : std::true_type {};

template <class T>
constexpr bool kIsMap = IsInstance<T, std::map>::value || IsInstance<T, std::unordered_map>::value;
template <class T>
constexpr bool kIsSet = IsInstance<T, std::set>::value || IsInstance<T, std::unordered_set>::value;
template <class T>
constexpr bool kIsTuple = IsInstance<T, std::tuple>::value || IsInstance<T, std::pair>::value;
template <class T>
constexpr bool kIsOptional = IsInstance<T, std::optional>::value;
template <class T>
constexpr bool kIsPointer = IsInstance<T, std::shared_ptr>::value;
template <class T>
constexpr bool kIsVector = IsInstance<T, std::vector>::value;

// A class of the program's own (a record or a JSON object), not a standard building block.
template <class T>
constexpr bool kIsPlainClass = std::is_class_v<T> && !std::is_same_v<T, std::string> &&
                               !Shape<T>::kContainer && !kIsOptional<T> && !kIsTuple<T> && !kIsPointer<T>;

// Whether the kernel's JSON layer can write and read T: a described record only when every
// member can (nlohmann's own test says yes to any described record, and its conversion would then
// fail to compile for a record holding a sub-table or a vector). Deep nesting counts as no.
template <class T, int Depth = 0>
constexpr bool KernelJsonCapable();

// The public members of T and of its described public bases, as the JSON layer visits them.
template <class T, int Depth>
constexpr bool MembersKernelJsonCapable() {
    using namespace boost::describe;
    bool capable = true;
    if constexpr (has_describe_bases<T>::value) {
        boost::mp11::mp_for_each<describe_bases<T, mod_public>>([&](auto B) {
            using Base = typename decltype(B)::type;
            if constexpr (has_describe_members<Base>::value)
                capable = capable && MembersKernelJsonCapable<Base, Depth>();
        });
    }
    boost::mp11::mp_for_each<describe_members<T, mod_public>>([&](auto D) {
        using M = std::remove_cvref_t<decltype(std::declval<T&>().*decltype(D)::pointer)>;
        capable = capable && KernelJsonCapable<M, Depth + 1>();
    });
    return capable;
}

template <class T, int Depth>
constexpr bool KernelJsonCapable() {
    if constexpr (Depth > 8) {
        return false;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
        return true;
    } else if constexpr (Engine::Json::detail::DescribedRecord<T>) {
        return MembersKernelJsonCapable<T, Depth>();
    } else if constexpr (kIsPointer<T>) {
        return KernelJsonCapable<typename T::element_type, Depth + 1>();
    } else if constexpr (kIsOptional<T> || kIsVector<T>) {
        return KernelJsonCapable<typename T::value_type, Depth + 1>();
    } else if constexpr (kIsMap<T>) {
        return Engine::Json::detail::kIsMapKey<typename T::key_type> &&
               KernelJsonCapable<typename T::mapped_type, Depth + 1>();
    } else {
        return nlohmann::detail::has_from_json<nlohmann::json, T>::value &&
               nlohmann::detail::has_to_json<nlohmann::json, T>::value;
    }
}

template <class T>
constexpr bool kHasFromJson =
    nlohmann::detail::has_from_json<nlohmann::json, T>::value&& KernelJsonCapable<T>();
template <class T>
constexpr bool kHasToJson = nlohmann::detail::has_to_json<nlohmann::json, T>::value&& KernelJsonCapable<T>();

// Text for a key in a duplicate-key error.
template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_same_v<K, bool>) {
        return key ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<K>) {
        return std::to_string(key);
    } else if constexpr (std::is_enum_v<K>) {
        auto raw = static_cast<int64_t>(static_cast<std::underlying_type_t<K>>(key));
        auto name = Engine::TypeOf<K>()->EnumNameOf(raw);
        return name ? *name : std::to_string(raw);
    } else {
        return Engine::TypeOf<K>()->Name();
    }
}

[[noreturn]] void ThrowWrongType(Engine::Type wanted, Engine::Type given);
[[noreturn]] void ThrowNotSupported(Engine::Type type, const char* what);

// Moves or copies a part into an object of type P.
template <class P>
void StoreInto(Value& part, P& target) {
    if (!part.HasValue()) {
        target = P{};
        return;
    }
    if (part.GetType() != Engine::TypeOf<P>()) ThrowWrongType(Engine::TypeOf<P>(), part.GetType());
    P* source = static_cast<P*>(part.MutableAddress());
    if (part.IsSoleOwner())
        target = std::move(*source);
    else
        target = *source;
}

template <class P>
P TakePart(Value& part) {
    P out{};
    StoreInto(part, out);
    return out;
}

template <class P>
Value ViewOf(const P& part) {
    if constexpr (std::is_same_v<P, bool>) {
        return Value::Of<bool>(part);  // vector<bool> hands out proxies, not addresses
    } else {
        return Value::View(&part, Engine::TypeOf<P>());
    }
}

// Numbers read from JSON keep to the target's range: nothing is cast out of range.
template <class T>
T NumberFromJson(const nlohmann::json& json) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) throw Engine::FormatException("Not a JSON boolean.");
        return json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (json.is_number_unsigned()) {
            auto v = json.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                throw Engine::OverflowException("The JSON number is out of range.");
            return static_cast<T>(v);
        }
        if (json.is_number_integer()) {
            auto v = json.get<int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    throw Engine::OverflowException("The JSON number is out of range.");
            } else {
                if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    throw Engine::OverflowException("The JSON number is out of range.");
            }
            return static_cast<T>(v);
        }
        throw Engine::FormatException("Not a JSON integer.");
    } else {
        if (!json.is_number()) throw Engine::FormatException("Not a JSON number.");
        double v = json.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
                return v < 0 ? -std::numeric_limits<float>::infinity()
                             : std::numeric_limits<float>::infinity();
        }
        return static_cast<T>(v);
    }
}

template <class T>
constexpr bool kReadsJson = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                            (kIsPlainClass<T> && std::is_default_constructible_v<T> && kHasFromJson<T>);
template <class T>
constexpr bool kWritesJson = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                             (kIsPlainClass<T> && kHasToJson<T>);

template <class T>
T ValueFromJson(const nlohmann::json& json) {
    if constexpr (std::is_arithmetic_v<T>) {
        return NumberFromJson<T>(json);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if (json.is_string()) {
            auto value = Engine::TypeOf<T>()->EnumValueOf(json.get_ref<const std::string&>());
            if (!value) throw Engine::FormatException("No enumeration member of that name.");
            return static_cast<T>(static_cast<U>(*value));
        }
        return static_cast<T>(NumberFromJson<U>(json));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) throw Engine::FormatException("Not a JSON string.");
        return json.get<std::string>();
    } else {
        T out{};
        json.get_to(out);  // through nlohmann::adl_serializer, so specialisations count too
        return out;
    }
}

template <class T>
nlohmann::json ValueToJson(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else {
        return nlohmann::json(value);
    }
}

template <class T>
void CollectMembers(std::vector<std::pair<std::string, int>>& out, int depth) {
    using namespace boost::describe;
    if constexpr (has_describe_bases<T>::value) {
        boost::mp11::mp_for_each<describe_bases<T, mod_any_access>>([&](auto D) {
            using B = typename decltype(D)::type;
            if constexpr (has_describe_members<B>::value) CollectMembers<B>(out, depth + 1);
        });
    }
    auto add = [&](auto D) { out.emplace_back(D.name, depth); };
    boost::mp11::mp_for_each<describe_members<T, mod_public>>(add);
    boost::mp11::mp_for_each<describe_members<T, mod_protected>>(add);
    boost::mp11::mp_for_each<describe_members<T, mod_private>>(add);
}

}  // namespace detail

template <class T>
class CellTypeOf final : public CellType {
    using Parts_ = typename detail::Shape<T>::Parts;

public:
    CellTypeOf() {
        boost::mp11::mp_for_each<boost::mp11::mp_transform<boost::mp11::mp_identity, Parts_>>(
            [this](auto part) { parts_.push_back(Engine::TypeOf<typename decltype(part)::type>()); });
        if constexpr (boost::describe::has_describe_members<T>::value) detail::CollectMembers<T>(members_, 0);
    }

    Engine::Type Type() const override { return Engine::TypeOf<T>(); }
    const std::vector<Engine::Type>& Parts() const override { return parts_; }
    bool IsSequence() const override { return detail::Shape<T>::kContainer; }

    void Store(Value value, void* target) const override {
        if constexpr (std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>) {
            detail::StoreInto(value, *static_cast<T*>(target));
        } else {
            detail::ThrowNotSupported(Type(), "stored in a member");
        }
    }

    Value Copy(const void* source) const override {
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
            return Value::Of<T>(*static_cast<const T*>(source));
        } else {
            detail::ThrowNotSupported(Type(), "copied");
        }
    }

    Value Compose(std::vector<Value> parts) const override {
        if constexpr (detail::kIsVector<T>) {
            using E = typename T::value_type;
            T out;
            out.reserve(parts.size());
            for (auto& p : parts) out.push_back(detail::TakePart<E>(p));
            return Value::Of<T>(std::move(out));
        } else if constexpr (detail::kIsSet<T>) {
            using E = typename T::value_type;
            T out;
            for (auto& p : parts) out.insert(detail::TakePart<E>(p));
            return Value::Of<T>(std::move(out));
        } else if constexpr (detail::kIsMap<T>) {
            using K = typename T::key_type;
            using V = typename T::mapped_type;
            if (parts.size() % 2 != 0)
                throw Engine::ArgumentException("A map is built from keys and values in turn.");
            T out;
            for (size_t i = 0; i < parts.size(); i += 2) {
                K key = detail::TakePart<K>(parts[i]);
                V value = detail::TakePart<V>(parts[i + 1]);
                auto [it, added] = out.try_emplace(std::move(key), std::move(value));
                if (!added) throw Engine::DuplicateKeyException(detail::KeyText(it->first));
            }
            return Value::Of<T>(std::move(out));
        } else if constexpr (detail::kIsOptional<T>) {
            using U = typename T::value_type;
            if (parts.size() > 1)
                throw Engine::ArgumentException("An optional value holds one value at most.");
            auto out = std::make_shared<T>();
            if (!parts.empty() && parts[0].HasValue()) out->emplace(detail::TakePart<U>(parts[0]));
            return Value::Shared(std::move(out), Engine::TypeOf<T>());
        } else if constexpr (detail::kIsTuple<T>) {
            constexpr size_t n = std::tuple_size_v<T>;
            if (parts.size() != n)
                throw Engine::ArgumentException("A tuple of " + std::to_string(n) +
                                                " items needs as many parts.");
            T out;
            boost::mp11::mp_for_each<boost::mp11::mp_iota_c<n>>([&](auto I) {
                constexpr size_t i = decltype(I)::value;
                std::get<i>(out) = detail::TakePart<std::tuple_element_t<i, T>>(parts[i]);
            });
            return Value::Of<T>(std::move(out));
        } else {
            detail::ThrowNotSupported(Type(), "built from parts");
        }
    }

    std::vector<Value> Decompose(const void* source) const override {
        const T& v = *static_cast<const T*>(source);
        std::vector<Value> out;
        if constexpr (detail::kIsVector<T> || detail::kIsSet<T>) {
            out.reserve(v.size());
            for (const auto& e : v) out.push_back(detail::ViewOf<typename T::value_type>(e));
        } else if constexpr (detail::kIsMap<T>) {
            out.reserve(v.size() * 2);
            for (const auto& [k, e] : v) {
                out.push_back(detail::ViewOf<typename T::key_type>(k));
                out.push_back(detail::ViewOf<typename T::mapped_type>(e));
            }
        } else if constexpr (detail::kIsOptional<T>) {
            if (v) out.push_back(detail::ViewOf<typename T::value_type>(*v));
        } else if constexpr (detail::kIsTuple<T>) {
            std::apply([&](const auto&... item) { (out.push_back(detail::ViewOf(item)), ...); }, v);
        } else if constexpr (detail::kIsPointer<T>) {
            if (v) out.push_back(Value::View(v.get(), Engine::TypeOf<typename T::element_type>()));
        } else {
            detail::ThrowNotSupported(Type(), "taken apart");
        }
        return out;
    }

    Value FromPointee(std::shared_ptr<void> object) const override {
        if constexpr (detail::kIsPointer<T>) {
            return Value::Of<T>(std::static_pointer_cast<typename T::element_type>(std::move(object)));
        } else {
            detail::ThrowNotSupported(Type(), "made from a pointee");
        }
    }

    bool CanReadJson() const override {
        if constexpr (detail::kIsPointer<T>) {
            using U = typename T::element_type;
            return detail::kIsPlainClass<U> && !std::is_abstract_v<U> && detail::kReadsJson<U>;
        } else {
            return detail::kReadsJson<T>;
        }
    }

    Value FromJson(const nlohmann::json& json) const override {
        if constexpr (detail::kIsPointer<T>) {
            using U = typename T::element_type;
            if constexpr (detail::kIsPlainClass<U> && !std::is_abstract_v<U> && detail::kReadsJson<U>) {
                return Value::Of<T>(std::make_shared<U>(detail::ValueFromJson<U>(json)));
            } else {
                detail::ThrowNotSupported(Type(), "read from JSON");
            }
        } else if constexpr (detail::kReadsJson<T>) {
            return Value::Of<T>(detail::ValueFromJson<T>(json));
        } else {
            detail::ThrowNotSupported(Type(), "read from JSON");
        }
    }

    bool CanWriteJson() const override {
        if constexpr (detail::kIsPointer<T>) {
            return detail::kWritesJson<typename T::element_type>;
        } else {
            return detail::kWritesJson<T>;
        }
    }

    nlohmann::json ToJson(const void* source) const override {
        const T& v = *static_cast<const T*>(source);
        if constexpr (detail::kIsPointer<T>) {
            if constexpr (detail::kWritesJson<typename T::element_type>) {
                return v ? detail::ValueToJson(*v) : nlohmann::json(nullptr);
            } else {
                detail::ThrowNotSupported(Type(), "written as JSON");
            }
        } else if constexpr (detail::kWritesJson<T>) {
            return detail::ValueToJson(v);
        } else {
            detail::ThrowNotSupported(Type(), "written as JSON");
        }
    }

    bool IsBlueprintCollection() const override { return std::is_base_of_v<IBlueprintCollection, T>; }
    IBlueprintCollection* AsBlueprintCollection(void* object) const override {
        if constexpr (std::is_base_of_v<IBlueprintCollection, T>) {
            return static_cast<T*>(object);
        } else {
            return nullptr;
        }
    }

    const std::vector<std::pair<std::string, int>>& DeclaredMembers() const override { return members_; }

private:
    std::vector<Engine::Type> parts_;
    std::vector<std::pair<std::string, int>> members_;
};

namespace detail {
std::recursive_mutex& DescribeMutex();
template <class T>
void DescribeParts();
}  // namespace detail

// Describes T and everything it is built from; safe to call again and from any thread.
template <class T>
const CellType& DescribeCellType() {
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "DescribeCellType takes a plain type");
    std::lock_guard lock(detail::DescribeMutex());
    if (const CellType* known = CellTypeRegistry::Find(Engine::TypeOf<T>())) return *known;
    const CellType& added = CellTypeRegistry::Add(std::make_unique<CellTypeOf<T>>());
    detail::DescribeParts<T>();  // after adding, so that a type that contains itself ends here
    return added;
}

namespace detail {
// The public members' types of a described class and of its described bases.
template <class T>
void DescribeMemberTypes() {
    using namespace boost::describe;
    if constexpr (has_describe_bases<T>::value) {
        boost::mp11::mp_for_each<describe_bases<T, mod_public>>([](auto D) {
            using B = typename decltype(D)::type;
            if constexpr (has_describe_members<B>::value) DescribeMemberTypes<B>();
        });
    }
    boost::mp11::mp_for_each<describe_members<T, mod_public>>([](auto D) {
        using M = std::remove_cvref_t<decltype(std::declval<T&>().*D.pointer)>;
        DescribeCellType<M>();
    });
}

template <class T>
void DescribeParts() {
    boost::mp11::mp_for_each<boost::mp11::mp_transform<boost::mp11::mp_identity, typename Shape<T>::Parts>>(
        [](auto part) { DescribeCellType<typename decltype(part)::type>(); });
    if constexpr (std::is_class_v<T> && boost::describe::has_describe_members<T>::value) {
        Engine::Register<T>();
        DescribeMemberTypes<T>();
    }
    if constexpr (std::is_base_of_v<IBlueprintCollection, T> && requires { typename T::RecordType; }) {
        DescribeCellType<typename T::RecordType>();
    }
}
}  // namespace detail

}  // namespace Rowcraft::BlueprintReader::Converter
