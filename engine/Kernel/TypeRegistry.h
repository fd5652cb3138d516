#pragma once
// Run-time type description in place of reflection: names, the base chain, the concrete
// implementers of a base in registration order, creation without arguments, attributes on
// types and members, enum names and the data members of described records (Boost.Describe).
//
// `TypeOf<T>()` knows every type by name and shape; `Register<T>()` adds what C++ cannot find
// by itself (bases, factory, members, attributes) and puts the type in the registration order.
// Registration is explicit (a function per layer), never by static initialisers, so the linker
// cannot drop it.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class TypeInfo;
namespace detail {
template <class T>
void InitShape(TypeInfo& info, std::vector<const TypeInfo*> arguments);
template <class T>
void FillDescribedBases(TypeInfo& info);
template <class T, class B>
void AddBase(TypeInfo& info);
}  // namespace detail
// A type's identity; compare by pointer. Null means "no type".
using Type = const TypeInfo*;

// Base of every attribute placed on a type or a member.
class Attribute {
public:
    virtual ~Attribute() = default;
};

enum class TypeKind {
    Void,
    Bool,
    Integer,
    Floating,
    String,
    Enum,
    Class,
    List,      // std::vector<T>
    Map,       // std::map / std::unordered_map
    Set,       // std::set / std::unordered_set
    Optional,  // std::optional<T>
    Pair,      // std::pair<A, B>
    Tuple,     // std::tuple<...>
    Pointer,   // std::shared_ptr<T>
    Other,
};

struct EnumEntry {
    std::string Name;
    int64_t Value;
};

struct MemberInfo {
    std::string Name;
    Type MemberType = nullptr;
    bool IsPublic = true;
    bool IsProperty = false;  // declared after the fields; marked by the registration
    // Address of the member inside an object of the type that lists it.
    std::function<void*(void*)> Address;
    std::vector<std::shared_ptr<const Attribute>> Attributes;

    template <class A>
    const A* GetAttribute() const {
        for (auto& a : Attributes)
            if (auto p = dynamic_cast<const A*>(a.get())) return p;
        return nullptr;
    }
    template <class M>
    M& Ref(void* object) const {
        return *static_cast<M*>(Address(object));
    }
};

struct BaseLink {
    Type Base = nullptr;
    // From a pointer to this type to a pointer to the base subobject.
    std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> Upcast;
    std::function<void*(void*)> UpcastRaw;
};

class TypeInfo {
public:
    const std::string& Name() const { return name_; }
    const std::string& FullName() const { return fullName_; }
    std::type_index Id() const { return id_; }
    TypeKind Kind() const { return kind_; }
    bool IsAbstract() const { return abstract_; }
    bool IsPolymorphic() const { return polymorphic_; }
    bool IsRegistered() const { return registered_; }
    bool CanCreate() const { return static_cast<bool>(create_); }
    // A new object of this type made without arguments; fails when it cannot be made so.
    std::shared_ptr<void> Create() const;

    const std::vector<BaseLink>& Bases() const { return bases_; }
    // True for the type itself and for every base it reaches.
    bool IsAssignableTo(Type other) const;
    // Converts a pointer to an object of this type into one to its `target` subobject.
    std::shared_ptr<void> Upcast(const std::shared_ptr<void>& object, Type target) const;
    void* UpcastRaw(void* object, Type target) const;

    // Type arguments of a container or optional (element, key and value, pair parts...).
    const std::vector<Type>& Arguments() const { return arguments_; }

    const std::vector<EnumEntry>& EnumEntries() const { return enumEntries_; }
    std::optional<int64_t> EnumValueOf(std::string_view name) const;
    std::optional<std::string> EnumNameOf(int64_t value) const;
    // Reads and writes an enum's value stored at `address`.
    std::function<int64_t(const void*)> EnumRead;
    std::function<void(void*, int64_t)> EnumWrite;

    // Data members in declaration order, inherited ones first.
    const std::vector<MemberInfo>& Members() const { return members_; }
    const MemberInfo* FindMember(std::string_view name) const;

    const std::vector<std::shared_ptr<const Attribute>>& Attributes() const { return attributes_; }
    // The attribute on this type, else on the nearest base that has one.
    template <class A>
    const A* GetAttribute() const {
        for (auto& a : attributes_)
            if (auto p = dynamic_cast<const A*>(a.get())) return p;
        for (auto& b : bases_)
            if (auto p = b.Base->GetAttribute<A>()) return p;
        return nullptr;
    }

    // JSON glue, set for types that the JSON layer knows how to write and read (Json.h,
    // RegisterRecord). The value keeps object members in insertion order.
    std::function<void(const void*, nlohmann::ordered_json&)> ToJson;
    std::function<void(const nlohmann::ordered_json&, void*)> FromJson;
    // Copies the value stored at one address to another of the same type.
    std::function<void(const void*, void*)> CopyValue;
    // For polymorphic types: the address of the most-derived object and its type.
    std::function<std::pair<void*, std::type_index>(void*)> DynamicObject;

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;
    template <class T>
    friend void detail::InitShape(TypeInfo&, std::vector<Type>);
    template <class T>
    friend void detail::FillDescribedBases(TypeInfo&);
    template <class T, class B>
    friend void detail::AddBase(TypeInfo&);
    explicit TypeInfo(std::type_index id) : id_(id) {}

    std::string name_, fullName_;
    std::type_index id_;
    TypeKind kind_ = TypeKind::Other;
    bool abstract_ = false, polymorphic_ = false, registered_ = false, basesFilled_ = false;
    std::function<std::shared_ptr<void>()> create_;
    std::vector<BaseLink> bases_;
    std::vector<Type> arguments_;
    std::vector<EnumEntry> enumEntries_;
    std::vector<MemberInfo> members_;
    std::vector<std::shared_ptr<const Attribute>> attributes_;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    Type Find(std::type_index id) const;
    // By full name ("A.B.C") or, when unique, short name.
    Type FindByName(std::string_view name) const;
    // Registered types in registration order.
    std::vector<Type> Registered() const;
    // Registered concrete types assignable to `base` (itself included), in registration order.
    std::vector<Type> ConcreteSubtypesOf(Type base) const;

    // Used by TypeOf and Register.
    TypeInfo* GetOrAdd(std::type_index id, const std::function<void(TypeInfo&)>& init);
    void MarkRegistered(TypeInfo& info);

    static std::string Demangle(const char* mangled);

private:
    TypeRegistry() = default;
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> types_;
    std::vector<TypeInfo*> order_;
};

template <class T>
Type TypeOf();

namespace detail {

template <class T>
struct KindTraits {
    static constexpr TypeKind kind = std::is_same_v<T, void>          ? TypeKind::Void
                                     : std::is_same_v<T, bool>        ? TypeKind::Bool
                                     : std::is_integral_v<T>          ? TypeKind::Integer
                                     : std::is_floating_point_v<T>    ? TypeKind::Floating
                                     : std::is_same_v<T, std::string> ? TypeKind::String
                                     : std::is_enum_v<T>              ? TypeKind::Enum
                                     : std::is_class_v<T>             ? TypeKind::Class
                                                                      : TypeKind::Other;
    static std::vector<Type> Arguments() { return {}; }
};
template <class T, class A>
struct KindTraits<std::vector<T, A>> {
    static constexpr TypeKind kind = TypeKind::List;
    static std::vector<Type> Arguments() { return {TypeOf<T>()}; }
};
template <class K, class V, class C, class A>
struct KindTraits<std::map<K, V, C, A>> {
    static constexpr TypeKind kind = TypeKind::Map;
    static std::vector<Type> Arguments() { return {TypeOf<K>(), TypeOf<V>()}; }
};
template <class K, class V, class H, class E, class A>
struct KindTraits<std::unordered_map<K, V, H, E, A>> {
    static constexpr TypeKind kind = TypeKind::Map;
    static std::vector<Type> Arguments() { return {TypeOf<K>(), TypeOf<V>()}; }
};
template <class K, class C, class A>
struct KindTraits<std::set<K, C, A>> {
    static constexpr TypeKind kind = TypeKind::Set;
    static std::vector<Type> Arguments() { return {TypeOf<K>()}; }
};
template <class T>
struct KindTraits<std::optional<T>> {
    static constexpr TypeKind kind = TypeKind::Optional;
    static std::vector<Type> Arguments() { return {TypeOf<T>()}; }
};
template <class A, class B>
struct KindTraits<std::pair<A, B>> {
    static constexpr TypeKind kind = TypeKind::Pair;
    static std::vector<Type> Arguments() { return {TypeOf<A>(), TypeOf<B>()}; }
};
template <class... T>
struct KindTraits<std::tuple<T...>> {
    static constexpr TypeKind kind = TypeKind::Tuple;
    static std::vector<Type> Arguments() { return {TypeOf<T>()...}; }
};
template <class T>
struct KindTraits<std::shared_ptr<T>> {
    static constexpr TypeKind kind = TypeKind::Pointer;
    static std::vector<Type> Arguments() { return {TypeOf<T>()}; }
};

void SplitTypeName(const std::string& demangled, std::string& fullName, std::string& shortName);

template <class T>
void FillEnum(TypeInfo& info, std::vector<EnumEntry>& entries) {
    using U = std::underlying_type_t<T>;
    if constexpr (boost::describe::has_describe_enumerators<T>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto D) {
            entries.push_back({D.name, static_cast<int64_t>(static_cast<U>(D.value))});
        });
    }
    info.EnumRead = [](const void* p) {
        return static_cast<int64_t>(static_cast<U>(*static_cast<const T*>(p)));
    };
    info.EnumWrite = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(static_cast<U>(v)); };
}

}  // namespace detail

namespace detail {

template <class T>
const TypeInfo* MakeTypeInfo() {
    // Arguments first: they may create other entries, which takes the registry lock.
    std::vector<Type> arguments = KindTraits<T>::Arguments();
    TypeInfo* info =
        TypeRegistry::Instance().GetOrAdd(typeid(T), [&](TypeInfo& i) { InitShape<T>(i, arguments); });
    // Described bases are part of the shape: known without registration.
    FillDescribedBases<T>(*info);
    return info;
}

}  // namespace detail

// The description of any type: its names and shape. Registration adds the rest.
template <class T>
Type TypeOf() {
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "TypeOf takes a plain type");
    static const TypeInfo* const info = detail::MakeTypeInfo<T>();
    return info;
}

template <class T>
Type TypeOf(const T&) {
    return TypeOf<std::remove_cvref_t<T>>();
}

// Adds to a type what its shape cannot tell. Each call returns the builder for chaining.
template <class T>
class TypeBuilder {
public:
    TypeBuilder();

    // A base (or interface) that Boost.Describe does not list.
    template <class B>
    TypeBuilder& Base();
    // Full name in the system's dotted form ("Grundwerk.Scripts.SoundSetting"), when the
    // C++ name should not be used.
    TypeBuilder& Named(std::string fullName);
    TypeBuilder& Attr(std::shared_ptr<const Attribute> attribute);
    template <class A>
    requires std::is_base_of_v<Attribute, A> TypeBuilder& Attr(A attribute) {
        return Attr(std::make_shared<const A>(std::move(attribute)));
    }
    TypeBuilder& MemberAttr(std::string_view member, std::shared_ptr<const Attribute> attribute);
    template <class A>
    requires std::is_base_of_v<Attribute, A> TypeBuilder& MemberAttr(std::string_view member, A attribute) {
        return MemberAttr(member, std::make_shared<const A>(std::move(attribute)));
    }
    // Marks members as properties: they follow the fields in the member order.
    TypeBuilder& Properties(std::initializer_list<std::string_view> names);
    // A factory for types without a usable default constructor.
    TypeBuilder& Factory(std::function<std::shared_ptr<T>()> make);

    Type Get() const { return info_; }
    operator Type() const { return info_; }
    // For layers that add their own hooks (JSON, containers) to the description.
    TypeInfo& Info() { return *info_; }

private:
    TypeInfo* info_;
};

template <class T>
TypeBuilder<T> Register() {
    return TypeBuilder<T>();
}

}  // namespace Engine

#include "engine/Kernel/TypeRegistry.inl"
