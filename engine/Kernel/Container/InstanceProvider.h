#pragma once
// How a binding makes (or finds) its object. The container's own sources (construction with
// injection, an instance, a method, a resource) are providers, and so are the creation
// strategies that later layers add through `FromStrategy` or `FromProvider` without changing
// the container: the scene layer's "new component on a new object" is one.
#include <memory>
#include <optional>
#include <string>

#include "engine/Kernel/TypeRegistry.h"

namespace Engine {

class DiContainer;

// What a provider is told when it is asked for an object.
struct InjectContext {
    // The container that owns the binding: resolve the object's dependencies from it.
    DiContainer& Container;
    // The binding's concrete type: what the returned pointer points to.
    Type Concrete = nullptr;
};

class IInstanceProvider {
public:
    virtual ~IInstanceProvider() = default;

    // An object of the binding's concrete type, as a pointer to that type. The container applies
    // the scope: it asks again only for transient bindings.
    virtual std::shared_ptr<void> GetInstance(InjectContext& context) = 0;

    // The source as the binding log shows it ("instance", "method", "resource ..."); empty for
    // construction with injection.
    virtual std::string Describe() const = 0;

    // True when two single bindings of one concrete type would make it the same way, so they can
    // share one object.
    virtual bool SameSourceAs(const IInstanceProvider& other) const { return this == &other; }

    // The object this provider already holds (an instance or a loaded resource), if any.
    virtual std::shared_ptr<void> ExistingInstance() const { return nullptr; }

    // Why the binding cannot work, found when the binding is complete (a concrete type without a
    // constructor the container can fill, an abstract type without a source ...).
    virtual std::optional<std::string> Problem() const { return std::nullopt; }
};

}  // namespace Engine
