#pragma once
// The container's own sources of objects; included by DiContainer.h.
#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/Kernel/Container/Injection.h"
#include "engine/Kernel/Container/InstanceProvider.h"
#include "engine/Kernel/Container/ResolveException.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"
#include "engine/Kernel/Paths.h"
#include "engine/Kernel/TypeRegistry.h"

namespace Engine {

// A creation strategy for `FromStrategy`: makes a T (with injection as it sees fit) and names
// itself for the binding log. The scene layer's "new component on a new object" is one:
//   struct NewComponentOnNewObject {
//       template <class T> std::shared_ptr<T> Create(InjectContext& context) const;
//       std::string Describe() const { return "new component on a new object"; }
//   };
//   container.Bind<Fps>().FromStrategy(NewComponentOnNewObject{}).AsCached().NonLazy();
template <class S, class T>
concept CreationStrategy = requires(S& strategy, const S& constStrategy, InjectContext& context) {
    { strategy.template Create<T>(context) } -> std::convertible_to<std::shared_ptr<T>>;
    { constStrategy.Describe() } -> std::convertible_to<std::string>;
};

namespace detail {

// Construction with injection.
template <class T>
class ConstructorProvider final : public IInstanceProvider {
public:
    std::shared_ptr<void> GetInstance(InjectContext& context) override { return Build<T>(context.Container); }
    std::string Describe() const override { return {}; }
    bool SameSourceAs(const IInstanceProvider& other) const override {
        return dynamic_cast<const ConstructorProvider*>(&other) != nullptr;
    }
};

// Stands in for a source until the binding gets one; the binding fails when it is complete.
class UnusableProvider final : public IInstanceProvider {
public:
    explicit UnusableProvider(std::string problem) : problem_(std::move(problem)) {}
    std::shared_ptr<void> GetInstance(InjectContext&) override { throw InvalidOperationException(problem_); }
    std::string Describe() const override { return {}; }
    std::optional<std::string> Problem() const override { return problem_; }

private:
    std::string problem_;
};

template <class T>
std::shared_ptr<IInstanceProvider> DefaultProvider() {
    if constexpr (std::is_abstract_v<T>) {
        return std::make_shared<UnusableProvider>(
            TypeOf<T>()->FullName() + " is abstract: bind it to a concrete type or give it a source.");
    } else if constexpr (!kInjectable<T>) {
        return std::make_shared<UnusableProvider>(
            TypeOf<T>()->FullName() +
            " has no constructor the container can fill (parameters must be std::shared_ptr<X>, "
            "std::vector<std::shared_ptr<X>> or std::weak_ptr<DiContainer>): give it a source.");
    } else {
        return std::make_shared<ConstructorProvider<T>>();
    }
}

// A run-time type: its registered injecting constructor, else its constructor without parameters.
class RuntimeConstructorProvider final : public IInstanceProvider {
public:
    explicit RuntimeConstructorProvider(Type type) : type_(type) {}
    std::shared_ptr<void> GetInstance(InjectContext& context) override;
    std::string Describe() const override { return {}; }
    bool SameSourceAs(const IInstanceProvider& other) const override;
    std::optional<std::string> Problem() const override;

private:
    Type type_;
};

class InstanceProvider final : public IInstanceProvider {
public:
    explicit InstanceProvider(std::shared_ptr<void> instance) : instance_(std::move(instance)) {}
    std::shared_ptr<void> GetInstance(InjectContext&) override { return instance_; }
    std::string Describe() const override { return "instance"; }
    bool SameSourceAs(const IInstanceProvider& other) const override {
        auto* o = dynamic_cast<const InstanceProvider*>(&other);
        return o && o->instance_ == instance_;
    }
    std::shared_ptr<void> ExistingInstance() const override { return instance_; }

private:
    std::shared_ptr<void> instance_;
};

template <class T>
class MethodProvider final : public IInstanceProvider {
public:
    explicit MethodProvider(std::function<std::shared_ptr<T>(DiContainer&)> method)
        : method_(std::move(method)) {}
    std::shared_ptr<void> GetInstance(InjectContext& context) override {
        auto object = method_(context.Container);
        if (!object)
            throw ResolveException("The method bound for " + TypeOf<T>()->FullName() + " gave no object.");
        return object;
    }
    std::string Describe() const override { return "method"; }

private:
    std::function<std::shared_ptr<T>(DiContainer&)> method_;
};

std::string ReadResourceText(const std::string& path, Type type);

// The configuration asset: JSON under the resources folder, read when the binding is made so
// that a missing or broken asset stops the install at that binding. Every request gets the one
// loaded object, as every reader of an asset does. Read through the JSON layer, with its limits.
template <class T>
class ResourceProvider final : public IInstanceProvider {
public:
    explicit ResourceProvider(std::string path) : path_(std::move(path)) {
        std::string text = ReadResourceText(path_, TypeOf<T>());
        try {
            instance_ = std::make_shared<T>(Json::FromValue<T>(Json::Parse(text)));
        } catch (const FormatException& e) {
            Fail(e.what());
        } catch (const nlohmann::json::exception& e) {
            Fail(e.what());
        }
    }
    std::shared_ptr<void> GetInstance(InjectContext&) override { return instance_; }
    std::string Describe() const override { return "resource \"" + path_ + "\""; }
    bool SameSourceAs(const IInstanceProvider& other) const override {
        auto* o = dynamic_cast<const ResourceProvider*>(&other);
        return o && o->path_ == path_;
    }
    std::shared_ptr<void> ExistingInstance() const override { return instance_; }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw FormatException("Resource \"" + path_ + "\" is not a valid " + TypeOf<T>()->FullName() + ": " +
                              why);
    }

    std::string path_;
    std::shared_ptr<T> instance_;
};

template <class T, class S>
class StrategyProvider final : public IInstanceProvider {
public:
    explicit StrategyProvider(S strategy) : strategy_(std::move(strategy)) {}
    std::shared_ptr<void> GetInstance(InjectContext& context) override {
        std::shared_ptr<T> object = strategy_.template Create<T>(context);
        if (!object)
            throw ResolveException("The " + strategy_.Describe() + " source of " + TypeOf<T>()->FullName() +
                                   " gave no object.");
        return object;
    }
    std::string Describe() const override { return strategy_.Describe(); }
    bool SameSourceAs(const IInstanceProvider& other) const override {
        return dynamic_cast<const StrategyProvider*>(&other) != nullptr;
    }

private:
    S strategy_;
};

}  // namespace detail
}  // namespace Engine
