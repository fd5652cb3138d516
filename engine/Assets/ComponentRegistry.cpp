/*
 * Looks up component types by name and reads the field values that need more than the kernel's
 * JSON reader: vectors, quaternions, colours and object paths. A type counts as a component only
 * when it carries its own factory. The header's ReadField calls the helpers here, which throw on
 * input they cannot use.
 */
#include "engine/Assets/ComponentRegistry.h"

#include <cmath>

namespace Engine {

const ComponentField* ComponentFactory::FindField(std::string_view name) const {
    for (auto& f : Fields)
        if (f.Name == name) return &f;
    return nullptr;
}

Type FindComponentType(std::string_view name) {
    Type type = TypeRegistry::Instance().FindByName(name);
    // The registry can also hold types registered only for injection; those have no factory and
    // give null.
    if (!type || !ComponentFactoryOf(type)) return nullptr;
    return type;
}

const ComponentFactory* ComponentFactoryOf(Type type) {
    if (!type) return nullptr;
    // Only the type's own factory: a base's would make the base.
    for (auto& a : type->Attributes())
        if (auto* f = dynamic_cast<const ComponentFactory*>(a.get())) return f;
    return nullptr;
}

namespace detail {

// `parts` points at the first of `count` floats, in the same order as `names`.
void ReadMath(const Json::Value& j, float* parts, const char* const* names, int count, const char* what) {
    auto expected = [&] {
        std::string text =
            std::string(what) + " (an array of " + std::to_string(count) + " numbers or an object with";
        for (int i = 0; i < count; ++i) text += std::string(i ? ", " : " ") + names[i];
        return text + ")";
    };
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != count) Json::detail::Fail(expected(), j);
        for (int i = 0; i < count; ++i) {
            Json::detail::PathScope scope(static_cast<size_t>(i));
            Json::detail::ReadValue(j[static_cast<size_t>(i)], parts[i]);
        }
        return;
    }
    if (!j.is_object()) Json::detail::Fail(expected(), j);
    // Members may come in any order, and those not named keep their value: {"y": 5} read into (1,
    // 2, 3) leaves (1, 5, 3).
    for (auto it = j.begin(); it != j.end(); ++it) {
        int index = -1;
        for (int i = 0; i < count; ++i)
            if (it.key() == names[i]) index = i;
        if (index < 0) Json::detail::Fail(expected(), j);
        Json::detail::PathScope scope(std::string_view(it.key()));
        Json::detail::ReadValue(it.value(), parts[index]);
    }
}

GameObject& ResolveReference(const Json::Value& j, const IReferenceResolver& resolver) {
    if (!j.is_string()) Json::detail::Fail("an object path (text) or null", j);
    const auto& path = j.get_ref<const std::string&>();
    GameObject* go = resolver.FindObject(path);
    if (!go) throw KeyNotFoundException("no object at '" + path + "'");
    return *go;
}

// Called after ResolveReference has accepted `j`, so it is known to be a string here.
void FailMissingComponent(const Json::Value& j, const std::string& typeName) {
    throw KeyNotFoundException("the object at '" + j.get<std::string>() + "' has no " + typeName);
}

}  // namespace detail

}  // namespace Engine
