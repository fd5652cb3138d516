#pragma once
// Component types that prefabs and scene documents can name.
//
//   class Spinner : public Component {
//   public:
//       float speed = 90.0f;
//       Handle<Transform> pivot;            // an object path in the document: "Body/Pivot"
//   private:
//       std::vector<Handle<Button>> buttons;
//       BOOST_DESCRIBE_CLASS(Spinner, (Component), (speed, pivot), (), (buttons))
//   };
//   RegisterComponent<Spinner>();           // in the layer's registration function
//
// The fields a document may set are the Boost.Describe members of the type and of its described
// bases (public, protected and private; the type registry's member list). Their values are read
// as the kernel's JSON reads them (Json.h), and in addition: Handle<GameObject>, Handle<Transform>
// and Handle<C> of a component or interface C are object paths inside the document ("." for the
// prefab's root, null for none), also in lists; Vector2/3/4, Quaternion and Color are arrays of
// numbers or objects with named members. Describe only the fields a document sets: a described
// member of any other type cannot be set (a clear error when a document tries).
//
// Registration also registers the type for injection (RegisterInjectable), so that the container
// layer can call its Construct(...) before it wakes.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"
#include "engine/Kernel/TypeRegistry.h"
#include "engine/Math/Color.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Math/Vector4.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

namespace Engine {

// Finds objects by path while a document is made.
class IReferenceResolver {
public:
    virtual ~IReferenceResolver() = default;
    // The object at `path`, or null.
    virtual GameObject* FindObject(std::string_view path) const = 0;
};

// A field a document can set. Read throws FormatException (with the JSON path inside the value)
// or KeyNotFoundException for a reference that leads nowhere.
struct ComponentField {
    std::string Name;
    Type FieldType = nullptr;
    std::function<void(Component&, const Json::Value&, const IReferenceResolver&)> Read;
};

// Attached to a registered component type: how to add it to an object and its fields.
class ComponentFactory : public Attribute {
public:
    std::function<Component&(GameObject&)> Add;
    std::vector<ComponentField> Fields;

    const ComponentField* FindField(std::string_view name) const;
};

// The registered component type with this full name (or unique short name), or null.
Type FindComponentType(std::string_view name);
// The factory of a registered component type, or null.
const ComponentFactory* ComponentFactoryOf(Type type);

namespace detail {

template <class T>
struct IsHandleField : std::false_type {};
template <class U>
struct IsHandleField<Handle<U>> : std::true_type {
    using Target = U;
};

template <class T>
struct IsVectorField : std::false_type {};
template <class U, class A>
struct IsVectorField<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsOptionalField : std::false_type {};
template <class U>
struct IsOptionalField<std::optional<U>> : std::true_type {};
template <class T>
struct IsStringMapField : std::false_type {};
template <class V, class C, class A>
struct IsStringMapField<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
inline constexpr bool kIsMathField =
    std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>;

// What the kernel's JSON reads without help.
template <class T>
constexpr bool KernelReadable() {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, Json::Value> || Json::detail::DescribedRecord<T>)
        return true;
    else if constexpr (IsVectorField<T>::value || IsOptionalField<T>::value)
        return KernelReadable<typename T::value_type>();
    else if constexpr (IsStringMapField<T>::value)
        return KernelReadable<typename T::mapped_type>();
    else
        return false;
}

template <class T>
constexpr bool FieldReadable() {
    if constexpr (IsHandleField<T>::value || kIsMathField<T> || KernelReadable<T>())
        return true;
    else if constexpr (IsVectorField<T>::value || IsOptionalField<T>::value)
        return FieldReadable<typename T::value_type>();
    else
        return false;
}

void ReadMath(const Json::Value& j, float* parts, const char* const* names, int count, const char* what);
GameObject& ResolveReference(const Json::Value& j, const IReferenceResolver& resolver);
[[noreturn]] void FailMissingComponent(const Json::Value& j, const std::string& typeName);

template <class T>
void ReadField(const Json::Value& j, T& out, const IReferenceResolver& resolver) {
    if constexpr (IsHandleField<T>::value) {
        using U = typename IsHandleField<T>::Target;
        if (j.is_null()) {
            out.Reset();
            return;
        }
        GameObject& go = ResolveReference(j, resolver);
        if constexpr (std::is_same_v<U, GameObject>) {
            out = T(&go);
        } else if constexpr (std::is_same_v<U, Transform>) {
            out = T(&go.GetTransform());
        } else {
            U* target = go.GetComponent<U>();
            if (!target) FailMissingComponent(j, TypeOf<U>()->Name());
            out = T(target);
        }
    } else if constexpr (std::is_same_v<T, Vector2>) {
        static const char* const names[] = {"x", "y"};
        ReadMath(j, &out.x, names, 2, "a Vector2");
    } else if constexpr (std::is_same_v<T, Vector3>) {
        static const char* const names[] = {"x", "y", "z"};
        ReadMath(j, &out.x, names, 3, "a Vector3");
    } else if constexpr (std::is_same_v<T, Vector4>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        ReadMath(j, &out.x, names, 4, "a Vector4");
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        ReadMath(j, &out.x, names, 4, "a Quaternion");
    } else if constexpr (std::is_same_v<T, Color>) {
        static const char* const names[] = {"r", "g", "b", "a"};
        ReadMath(j, &out.r, names, 4, "a Color");
    } else if constexpr (KernelReadable<T>()) {
        Json::detail::ReadValue(j, out);
    } else if constexpr (IsVectorField<T>::value) {
        if (!j.is_array()) Json::detail::Fail("an array", j);
        T result;
        result.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            Json::detail::PathScope scope(i);
            typename T::value_type element{};
            ReadField(j[i], element, resolver);
            result.push_back(std::move(element));
        }
        out = std::move(result);
    } else if constexpr (IsOptionalField<T>::value) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        typename T::value_type inner{};
        ReadField(j, inner, resolver);
        out = std::move(inner);
    } else {
        throw NotSupportedException("a field of type " + TypeOf<T>()->Name() +
                                    " cannot be set by a document");
    }
}

// Visits the described members of T and of its described bases, bases first; in each class the
// public, then protected, then private ones.
template <class T, class F>
void ForEachDescribedMember(F&& f) {
    using namespace boost::describe;
    if constexpr (has_describe_bases<T>::value) {
        boost::mp11::mp_for_each<describe_bases<T, mod_any_access>>([&](auto B) {
            using Base = typename decltype(B)::type;
            ForEachDescribedMember<Base>(f);
        });
    }
    if constexpr (has_describe_members<T>::value) {
        boost::mp11::mp_for_each<describe_members<T, mod_public>>([&](auto D) { f(D); });
        boost::mp11::mp_for_each<describe_members<T, mod_protected>>([&](auto D) { f(D); });
        boost::mp11::mp_for_each<describe_members<T, mod_private>>([&](auto D) { f(D); });
    }
}

}  // namespace detail

template <class T>
TypeBuilder<T> RegisterComponent() {
    static_assert(std::is_base_of_v<Component, T> && !std::is_abstract_v<T>,
                  "RegisterComponent<T>: T must be a concrete component");
    static_assert(std::is_default_constructible_v<T>, "RegisterComponent<T>: T needs a default constructor");
    TypeBuilder<T> builder = RegisterInjectable<T>();
    if (!TypeOf<T>()->IsAssignableTo(TypeOf<Component>())) builder.template Base<Component>();
    auto factory = std::make_shared<ComponentFactory>();
    factory->Add = [](GameObject& go) -> Component& { return go.AddComponent<T>(); };
    detail::ForEachDescribedMember<T>([&](auto D) {
        using M = std::remove_cvref_t<decltype(std::declval<T&>().*D.pointer)>;
        ComponentField field;
        field.Name = D.name;
        field.FieldType = TypeOf<M>();
        field.Read = [](Component& c, const Json::Value& j, const IReferenceResolver& resolver) {
            T& self = static_cast<T&>(c);
            detail::ReadField<M>(j, self.*decltype(D)::pointer, resolver);
        };
        factory->Fields.push_back(std::move(field));
    });
    if (!ComponentFactoryOf(TypeOf<T>())) builder.Attr(std::shared_ptr<const Attribute>(std::move(factory)));
    return builder;
}

}  // namespace Engine
