#pragma once
// The fluent side of a binding; included by DiContainer.h. A binding is complete once no builder
// of it is left (the statement that makes it has ended) and the container is used again, and at
// the latest when the container starts; it cannot be changed after that. Until it is complete,
// resolves do not see it, so a binding statement may resolve what it needs.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Kernel/Container/Providers.h"

namespace Engine {

namespace detail {

template <class Contract, class Concrete>
inline constexpr bool kFulfils = std::is_same_v<Contract, Concrete> || std::is_base_of_v<Contract, Concrete>;

template <class>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class F>
decltype(auto) CallMethod(F& method, DiContainer& container) {
    if constexpr (std::is_invocable_v<F&, DiContainer&>) {
        return method(container);
    } else {
        return method();
    }
}

}  // namespace detail

// TConcrete: the concrete type when it is known at compile time (void for run-time bindings,
// detail::Unset before To<C>() names it). TContracts: the contracts known at compile time.
template <class TConcrete, class... TContracts>
class BindingBuilder {
    static constexpr bool kHasConcrete =
        !std::is_void_v<TConcrete> && !std::is_same_v<TConcrete, detail::Unset>;

public:
    BindingBuilder(DiContainer& container, std::shared_ptr<detail::Binding> binding)
        : container_(&container), binding_(std::move(binding)) {
        ++binding_->OpenBuilders;
    }
    BindingBuilder(const BindingBuilder& other) : container_(other.container_), binding_(other.binding_) {
        ++binding_->OpenBuilders;
    }
    BindingBuilder& operator=(const BindingBuilder&) = delete;
    ~BindingBuilder() { --binding_->OpenBuilders; }

    // The concrete type made for the contracts.
    template <class C>
    BindingBuilder<C, TContracts...> To() {
        static_assert((detail::kFulfils<TContracts, C> && ...), "To<C>(): C must derive from every contract");
        container_->CheckEditable(*binding_);
        BindingBuilder<C, TContracts...> next(*container_, binding_);
        next.template UseConcrete<C>();
        next.Provide(detail::DefaultProvider<C>());
        return next;
    }
    // The run-time form (run-time bindings only).
    BindingBuilder& To(Type concrete) requires std::is_void_v<TConcrete> {
        container_->CheckEditable(*binding_);
        try {
            UseConcreteType(concrete);
        } catch (...) {
            container_->DiscardBinding(binding_);
            throw;
        }
        Provide(std::make_shared<detail::RuntimeConstructorProvider>(concrete));
        return *this;
    }

    // Always this object.
    template <class U>
    BindingBuilder<U, TContracts...> FromInstance(std::shared_ptr<U> instance) {
        static_assert(!std::is_void_v<U>, "FromInstance of a void pointer needs its run-time type");
        static_assert((detail::kFulfils<TContracts, U> && ...),
                      "FromInstance: the instance must fit every contract");
        if (!instance) throw ArgumentNullException("instance");
        container_->CheckEditable(*binding_);
        BindingBuilder<U, TContracts...> next(*container_, binding_);
        next.template UseConcrete<U>();
        next.Provide(std::make_shared<detail::InstanceProvider>(std::static_pointer_cast<void>(instance)));
        return next;
    }
    // The run-time form: `instance` points to an object of type `type`.
    BindingBuilder& FromInstance(std::shared_ptr<void> instance,
                                 Type type) requires std::is_void_v<TConcrete> {
        if (!instance) throw ArgumentNullException("instance");
        if (!type) throw ArgumentNullException("type");
        container_->CheckEditable(*binding_);
        UseConcreteType(type);
        Provide(std::make_shared<detail::InstanceProvider>(std::move(instance)));
        return *this;
    }

    // What `method(container)` (or `method()`) returns; the object's type is the concrete type.
    template <class F>
    auto FromMethod(F method) {
        using R = std::remove_cvref_t<decltype(detail::CallMethod(method, std::declval<DiContainer&>()))>;
        static_assert(detail::IsSharedPtr<R>::value, "FromMethod: the method must return a std::shared_ptr");
        using U = typename R::element_type;
        static_assert((detail::kFulfils<TContracts, U> && ...),
                      "FromMethod: the result must fit every contract");
        container_->CheckEditable(*binding_);
        BindingBuilder<U, TContracts...> next(*container_, binding_);
        next.template UseConcrete<U>();
        next.Provide(std::make_shared<detail::MethodProvider<U>>(
            [m = std::move(method)](DiContainer& c) mutable -> std::shared_ptr<U> {
                return detail::CallMethod(m, c);
            }));
        return next;
    }

    // The configuration asset at `path` under the resources folder, read now as JSON.
    BindingBuilder& FromResource(std::string path) requires kHasConcrete {
        container_->CheckEditable(*binding_);
        std::shared_ptr<IInstanceProvider> provider;
        try {
            provider = std::make_shared<detail::ResourceProvider<TConcrete>>(std::move(path));
        } catch (...) {
            container_->DiscardBinding(binding_);
            throw;
        }
        Provide(std::move(provider));
        return *this;
    }

    // A creation strategy of a later layer (see CreationStrategy).
    template <class S>
    requires kHasConcrete && CreationStrategy<S, TConcrete> BindingBuilder& FromStrategy(S strategy) {
        container_->CheckEditable(*binding_);
        Provide(std::make_shared<detail::StrategyProvider<TConcrete, S>>(std::move(strategy)));
        return *this;
    }
    // A provider that yields objects of the binding's concrete type.
    BindingBuilder& FromProvider(std::shared_ptr<IInstanceProvider> provider) {
        if (!provider) throw ArgumentNullException("provider");
        container_->CheckEditable(*binding_);
        Provide(std::move(provider));
        return *this;
    }

    BindingBuilder& AsSingle() { return WithScope(BindingScope::Single); }
    BindingBuilder& AsCached() { return WithScope(BindingScope::Cached); }
    BindingBuilder& AsTransient() { return WithScope(BindingScope::Transient); }
    // Made when the container starts, before anything asks for it.
    BindingBuilder& NonLazy() {
        container_->CheckEditable(*binding_);
        binding_->NonLazy = true;
        return *this;
    }
    // Only the objects of these types (or types derived from them) receive this binding through
    // injection; it wins over the bindings without a condition there.
    template <class... TInjectees>
    BindingBuilder& WhenInjectedInto() {
        (WhenInjectedInto(TypeOf<TInjectees>()), ...);
        return *this;
    }
    BindingBuilder& WhenInjectedInto(Type injectee) {
        if (!injectee) throw ArgumentNullException("injectee");
        container_->CheckEditable(*binding_);
        binding_->WhenInjectedInto.push_back(injectee);
        return *this;
    }

private:
    template <class, class...>
    friend class BindingBuilder;
    friend class DiContainer;

    BindingBuilder& WithScope(BindingScope scope) {
        container_->CheckEditable(*binding_);
        binding_->Scope = scope;
        return *this;
    }
    void Provide(std::shared_ptr<IInstanceProvider> provider) { binding_->Provider = std::move(provider); }

    // Contracts that are not known at compile time come from the registry; check them there.
    void CheckRuntimeContracts(Type concrete, bool (*isStatic)(Type)) {
        for (Type contract : binding_->Contracts) {
            if (contract == concrete || isStatic(contract)) continue;
            if (!concrete->IsAssignableTo(contract))
                throw InvalidOperationException(concrete->FullName() + " cannot be bound to " +
                                                contract->FullName() +
                                                ": the type registry knows no such base.");
        }
    }

    template <class C>
    void UseConcrete() {
        Type concrete = TypeOf<C>();
        CheckRuntimeContracts(concrete, []([[maybe_unused]] Type contract) {
            return ((contract == TypeOf<TContracts>()) || ...);
        });
        binding_->Concrete = concrete;
        binding_->Caster = [](const std::shared_ptr<void>& object, Type contract) -> std::shared_ptr<void> {
            [[maybe_unused]] auto typed = std::static_pointer_cast<C>(object);
            std::shared_ptr<void> out;
            bool found =
                ((contract == TypeOf<TContracts>() &&
                  (out = std::static_pointer_cast<void>(std::shared_ptr<TContracts>(typed)), true)) ||
                 ...);
            if (found) return out;
            if (contract == TypeOf<C>()) return object;
            return TypeOf<C>()->Upcast(object, contract);
        };
    }

    void UseConcreteType(Type concrete) {
        if (!concrete) throw ArgumentNullException("concrete");
        CheckRuntimeContracts(concrete, [](Type) { return false; });
        binding_->Concrete = concrete;
        binding_->Caster = [concrete](const std::shared_ptr<void>& object, Type contract) {
            return concrete->Upcast(object, contract);
        };
    }

    DiContainer* container_;
    std::shared_ptr<detail::Binding> binding_;
};

}  // namespace Engine
