#pragma once
// Constructor and method injection; included by DiContainer.h.
//
// A constructor is found by trying `T{a1, ..., aN, extra...}` with stand-ins that convert to the
// injectable parameter kinds, widest first. Braced initialisation evaluates its elements left to
// right, so dependencies are resolved (and made) in parameter order.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"

namespace Engine {

class DiContainer;

namespace detail {

inline constexpr int kMaxInjectedParameters = 16;

// Stands for one injected constructor parameter.
class InjectArg {
public:
    explicit InjectArg(DiContainer& container) : container_(&container) {}

    template <class X>
    operator std::shared_ptr<X>() const {
        return container_->template Resolve<std::remove_const_t<X>>();
    }
    template <class X>
    operator std::vector<std::shared_ptr<X>>() const {
        auto all = container_->template ResolveAll<std::remove_const_t<X>>();
        return std::vector<std::shared_ptr<X>>(all.begin(), all.end());
    }
    template <class X>
    requires std::is_same_v<std::remove_const_t<X>, DiContainer>
    operator std::weak_ptr<X>() const { return container_->weak_from_this(); }

private:
    DiContainer* container_;
};

template <std::size_t>
using InjectArgAt = InjectArg;

template <class T, class Seq, class... Extra>
struct BraceBuildable : std::false_type {};
template <class T, std::size_t... I, class... Extra>
requires requires {
    T{std::declval<InjectArgAt<I>>()..., std::declval<Extra>()...};
}
struct BraceBuildable<T, std::index_sequence<I...>, Extra...> : std::true_type {};

template <class T, int N, class... Extra>
constexpr int InjectedArity() {
    if constexpr (BraceBuildable<T, std::make_index_sequence<N>, Extra...>::value) {
        return N;
    } else if constexpr (N == 0) {
        return -1;
    } else {
        return InjectedArity<T, N - 1, Extra...>();
    }
}

// How many leading constructor parameters of T the container fills when `Extra` follow them;
// -1 when no constructor fits.
template <class T, class... Extra>
inline constexpr int kInjectedArity = std::is_abstract_v<T>
                                          ? -1
                                          : InjectedArity<T, kMaxInjectedParameters, Extra...>();

template <class T, class... Extra>
inline constexpr bool kInjectable = kInjectedArity<T, Extra...> >= 0;

// --- method injection ----------------------------------------------------------------------

template <class P>
struct InjectedParameter {
    static_assert(sizeof(P) == 0,
                  "Construct parameters must be std::shared_ptr<X>, std::vector<std::shared_ptr<X>> "
                  "or std::weak_ptr<DiContainer>");
};
template <class X>
struct InjectedParameter<std::shared_ptr<X>> {
    template <class C>
    static std::shared_ptr<X> Get(C& container) {
        return container.template Resolve<std::remove_const_t<X>>();
    }
};
template <class X>
struct InjectedParameter<std::vector<std::shared_ptr<X>>> {
    template <class C>
    static std::vector<std::shared_ptr<X>> Get(C& container) {
        auto all = container.template ResolveAll<std::remove_const_t<X>>();
        return std::vector<std::shared_ptr<X>>(all.begin(), all.end());
    }
};
template <>
struct InjectedParameter<std::weak_ptr<DiContainer>> {
    template <class C>
    static std::weak_ptr<DiContainer> Get(C& container) {
        return container.weak_from_this();
    }
};

template <class T>
concept HasConstructMethod = requires {
    &T::Construct;
};

// Whether T has any member named Construct: naming it through a class that also inherits a
// Construct is ambiguous exactly then.
struct ConstructNameProbe {
    void Construct();
};
template <class T>
struct ConstructNameCheck : T, ConstructNameProbe {};
template <class T>
concept HasConstructName = std::is_class_v<T> && !std::is_final_v<T> && !requires {
    &ConstructNameCheck<T>::Construct;
};

template <class C, class T, class Owner, class R, class... P>
void CallConstruct(C& container, T& object, R (Owner::*method)(P...)) {
    // Braces: the arguments are resolved in parameter order.
    std::tuple<std::decay_t<P>...> arguments{InjectedParameter<std::decay_t<P>>::Get(container)...};
    std::apply([&](auto&... a) { (object.*method)(std::move(a)...); }, arguments);
}
template <class C, class T, class Owner, class R, class... P>
void CallConstruct(C& container, T& object, R (Owner::*method)(P...) noexcept) {
    std::tuple<std::decay_t<P>...> arguments{InjectedParameter<std::decay_t<P>>::Get(container)...};
    std::apply([&](auto&... a) { (object.*method)(std::move(a)...); }, arguments);
}

template <class C, class T>
void InjectMethod(C& container, T& object) {
    if constexpr (HasConstructMethod<T>) {
        CallConstruct(container, object, &T::Construct);
    } else {
        static_assert(
            !HasConstructName<T>,
            "Construct is the injection method: it must be public, not a template and not overloaded");
    }
}

// --- construction ----------------------------------------------------------------------------

template <class T, class C, std::size_t... I, class... Extra>
std::shared_ptr<T> BuildWith(C& container, std::index_sequence<I...>, Extra&&... extra) {
    return std::shared_ptr<T>(new T{InjectArgAt<I>(container)..., std::forward<Extra>(extra)...});
}

// A new T with its constructor and Construct parameters resolved from `container`.
template <class T, class C, class... Extra>
std::shared_ptr<T> Build(C& container, Extra&&... extra) {
    static_assert(!std::is_abstract_v<T>, "The container cannot make an abstract type");
    constexpr int n = kInjectedArity<T, Extra&&...>;
    static_assert(n >= 0,
                  "The container finds no constructor of this type that it can fill: its parameters must be "
                  "std::shared_ptr<X>, std::vector<std::shared_ptr<X>> or std::weak_ptr<DiContainer>, "
                  "followed by the extra arguments given");
    if constexpr (n >= 0) {
        auto object = BuildWith<T>(container, std::make_index_sequence<static_cast<std::size_t>(n)>{},
                                   std::forward<Extra>(extra)...);
        InjectMethod(container, *object);
        return object;
    } else {
        return nullptr;
    }
}

// --- run-time types ----------------------------------------------------------------------------

struct InjectableHooks {
    // Null for abstract types and types without a constructor the container can fill.
    std::function<std::shared_ptr<void>(DiContainer&)> Create;
    std::function<void(DiContainer&, void*)> Inject;
};

void SetInjectableHooks(Type type, InjectableHooks hooks);
std::optional<InjectableHooks> FindInjectableHooks(Type type);

}  // namespace detail

// Registers T with the type registry (as Register<T>() does) and tells the container how to make
// it and inject into it when it is known only by its run-time type.
template <class T>
TypeBuilder<T> RegisterInjectable() {
    detail::InjectableHooks hooks;
    if constexpr (detail::kInjectable<T>) {
        hooks.Create = [](DiContainer& c) { return std::static_pointer_cast<void>(detail::Build<T>(c)); };
    }
    hooks.Inject = [](DiContainer& c, void* object) { detail::InjectMethod(c, *static_cast<T*>(object)); };
    detail::SetInjectableHooks(TypeOf<T>(), std::move(hooks));
    return Register<T>();
}

}  // namespace Engine
