#pragma once
// The dependency-injection container: one container holds the services of the process (the
// project container), scene containers are its children, installers bind in a fixed order.
//
//   auto project = DiContainer::Create();
//   project->Install<RootInstaller>();          // runs InstallBindings against the container
//   project->Start();                           // ends installing: non-lazy objects, Initialize, ticks
//   ...
//   project->Dispose();                         // IDisposable objects, newest binding first
//
// Bindings: `Bind<IGameAssets>().To<GameAssets>().AsCached()`, `Bind<VMXConfig>().FromResource(
// "GameConfigs/VMXConfig").AsSingle().NonLazy()`, `BindInterfacesTo<AudioService>().AsCached()`.
// Scopes: transient (the default; a new object per request), cached (one per binding, made at its
// first request), single (one object of the concrete type for the whole container, shared by
// every single binding that names that type; two such bindings must make it the same way).
// `WhenInjectedInto<T>()` gives a binding to the objects of T only, ahead of the plain ones.
// A binding is complete when the statement that makes it ends; until then resolves do not see
// it. Sources: construction with injection (the default), `FromInstance`, `FromMethod`,
// `FromResource`, and `FromStrategy` / `FromProvider` for creation strategies of later layers.
//
// Constructor injection is automatic: the container uses the widest constructor whose
// parameters are all of these kinds, and fills them left to right:
//   std::shared_ptr<X>                  the one object bound to X (an error names X when unbound)
//   std::vector<std::shared_ptr<X>>     every object bound to X, in binding order (may be empty)
//   std::weak_ptr<DiContainer>          the container that owns the binding (weak: a service never
//                                       keeps its container alive)
// `Instantiate<T>(extra...)` and factories pass their extra arguments as the last parameters
// (braced initialisation: their types must convert without narrowing).
// Method injection: after construction, and for objects the container did not make through
// `Inject(object)`, a public, non-overloaded member `Construct(...)` with parameters of the same
// kinds is called.
// Objects made through a run-time `Type` (bind-all-subclasses, scene objects) need
// `RegisterInjectable<T>()` in the layer's registration function, in place of `Register<T>()`.
//
// Interfaces of `BindInterfacesTo` are the bases the type registry knows (Boost.Describe bases
// or `.Base<I>()` of `Register<T>()`); the lifecycle calls follow the contracts: an object gets
// Initialize / Tick / LateTick / Dispose only when it is bound under IInitializable, ITickable,
// ILateTickable or IDisposable.
//
// Threading: the container, its bindings and resolves belong to the main thread. Only
// `SignalBus::Fire` may be called from other threads.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Kernel/Container/BindingRecord.h"
#include "engine/Kernel/Container/InstanceProvider.h"
#include "engine/Kernel/Container/Lifecycle.h"
#include "engine/Kernel/Container/ResolveException.h"
#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/TypeRegistry.h"

namespace Engine {

class DiContainer;
class Installer;
template <class T, class... Args>
class IFactory;
template <class T, class... Args>
class Factory;
template <class T, class... Args>
class MemoryPool;
template <class TConcrete, class... TContracts>
class BindingBuilder;

namespace detail {

// The concrete type of a binding with several contracts before `To<C>()` names it.
struct Unset {};

struct SingleSlot {
    Type Concrete = nullptr;
    std::shared_ptr<IInstanceProvider> Provider;
    std::shared_ptr<void> Instance;
};

struct Binding {
    std::vector<Type> Contracts;
    Type Concrete = nullptr;
    // From a pointer to the concrete object to a pointer to one of the contracts.
    std::function<std::shared_ptr<void>(const std::shared_ptr<void>&, Type)> Caster;
    std::shared_ptr<IInstanceProvider> Provider;
    BindingScope Scope = BindingScope::Transient;
    bool NonLazy = false;
    std::vector<Type> WhenInjectedInto;
    std::shared_ptr<void> Cached;
    SingleSlot* Single = nullptr;
    // Builders of this binding still alive: the statement that makes it has not ended.
    int OpenBuilders = 0;
    bool Finalized = false;
    int Depth = 0;

    bool HasContract(Type contract) const;
    std::shared_ptr<void> Cast(const std::shared_ptr<void>& object, Type contract) const;
};

}  // namespace detail

class DiContainer : public std::enable_shared_from_this<DiContainer> {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Use Create() or CreateSubContainer().
    DiContainer(Passkey, std::shared_ptr<DiContainer> parent);
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    // A project container (no parent).
    static std::shared_ptr<DiContainer> Create();
    // A child (scene) container: what it cannot resolve it asks its parent for.
    std::shared_ptr<DiContainer> CreateSubContainer();
    const std::shared_ptr<DiContainer>& Parent() const { return parent_; }

    // --- bindings (while installing, before Start) ---------------------------------------
    // One contract: bound to itself until To<C>() or a source says otherwise. Several
    // contracts: To<C>() or a source names the concrete type.
    template <class... TContracts>
    auto Bind();
    // Every base the type registry knows of T (not T itself). Fails for a type that was never
    // registered, and for one without known bases.
    template <class T>
    BindingBuilder<T> BindInterfacesTo();
    // T and every base the type registry knows of it.
    template <class T>
    BindingBuilder<T, T> BindInterfacesAndSelfTo();
    // The same with run-time types (types found through the registry). A concrete type made
    // this way needs RegisterInjectable<T>() (or a constructor without parameters).
    BindingBuilder<void> BindType(Type contract);
    BindingBuilder<void> BindInterfacesTo(Type concrete);
    BindingBuilder<void> BindInterfacesAndSelfTo(Type concrete);

    // IFactory<T, Args...>: Create(args...) makes a new T with injection on each call.
    template <class T, class... Args>
    BindingBuilder<Factory<T, Args...>, IFactory<T, Args...>> BindFactory();
    // MemoryPool<T, Args...>, cached, also bound as IDisposable so that teardown empties it.
    template <class T, class... Args>
    BindingBuilder<MemoryPool<T, Args...>, MemoryPool<T, Args...>, IDisposable> BindMemoryPool();

    // Declares a signal on the signal bus this container sees (install SignalBusInstaller first).
    template <class T>
    void DeclareSignal();

    // Runs an installer against this container; sub-installers run the same way from inside.
    template <class TInstaller, class... Args>
    void Install(Args&&... args);
    template <class TInstaller>
    requires std::is_base_of_v<Installer, TInstaller>
    void Install(TInstaller& installer);
    // The same for an installer known by its run-time type (scene installer components); the
    // binding log names `type`.
    void Install(Installer& installer, Type type) {
        if (!type) throw ArgumentNullException("type");
        RunInstaller(installer, type);
    }

    // Bindings, signal declarations and installer runs, in the order the container received them.
    std::vector<BindingRecord> BindingLog() const;

    // --- life ------------------------------------------------------------------------------
    // Ends installing: makes the non-lazy objects in binding order, calls Initialize on the
    // objects bound as IInitializable in binding order, and ticks those bound as ITickable
    // (Update) and ILateTickable (LateUpdate) every frame of the main loop.
    void Start();
    // Disposes the child containers (newest first), stops the ticks, calls Dispose on the
    // existing objects bound as IDisposable in reverse binding order (a failure is logged and the
    // others still run), then releases every object. Only this container's objects: a parent's
    // are left alone. Disposing again does nothing.
    void Dispose();
    bool IsStarted() const { return started_; }
    bool IsDisposed() const { return disposed_; }

    // --- resolving -------------------------------------------------------------------------
    // The one object bound to T here or, failing that, in the nearest ancestor that has one.
    template <class T>
    std::shared_ptr<T> Resolve();
    // The same, or null when nothing is bound to T.
    template <class T>
    std::shared_ptr<T> TryResolve();
    // Every object bound to T: the ancestors' first, then this container's, in binding order.
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll();
    template <class T>
    bool HasBinding() const {
        return HasBinding(TypeOf<T>());
    }
    // Run-time forms: pointers to the `contract` part of the objects.
    std::shared_ptr<void> Resolve(Type contract);
    std::shared_ptr<void> TryResolve(Type contract);
    std::vector<std::shared_ptr<void>> ResolveAll(Type contract);
    bool HasBinding(Type contract) const;

    // A new T made with injection and not bound; `extra` are its last constructor parameters.
    template <class T, class... Extra>
    std::shared_ptr<T> Instantiate(Extra&&... extra);
    // The same for a type known by its run-time type (registered with RegisterInjectable): a
    // pointer to the new object as that type.
    std::shared_ptr<void> Instantiate(Type concrete);
    // Method injection into an object the container did not make: calls its Construct(...).
    template <class T>
    void Inject(T& object);
    // The same for an object known by its run-time type (registered with RegisterInjectable).
    void Inject(void* object, Type type);

private:
    template <class, class...>
    friend class BindingBuilder;
    struct TickLists;
    struct LogItem {
        BindingRecord::RecordKind Kind;
        int Depth;
        std::shared_ptr<detail::Binding> Binding;
        Type Subject;
    };

    void CheckUsable() const;
    void CheckInstalling() const;
    std::shared_ptr<detail::Binding> AddBinding(std::vector<Type> contracts);
    void CheckEditable(const detail::Binding& binding) const;
    void DiscardBinding(const std::shared_ptr<detail::Binding>& binding);
    // Completes the bindings whose statements have ended (all of them when `all` holds).
    void FinalizePending(bool all = false);
    void Finalize(detail::Binding& binding);
    std::vector<Type> InterfacesOf(Type type, bool withSelf) const;
    BindingBuilder<void> BindRuntime(std::vector<Type> contracts, Type concrete);

    void RunInstaller(Installer& installer, Type type);
    std::shared_ptr<SignalBus> BusForDeclaring(Type signal);
    void LogSignal(Type signal);

    std::vector<detail::Binding*> Matches(Type contract, Type requester);
    std::shared_ptr<void> ResolveCore(Type contract, bool required);
    std::shared_ptr<void> InstanceOf(detail::Binding& binding);
    std::shared_ptr<void> ExistingInstanceOf(const detail::Binding& binding) const;
    std::shared_ptr<void> Create(const std::shared_ptr<IInstanceProvider>& provider, const void* key,
                                 Type concrete);
    // The `contract` parts of this container's objects bound under `contract`, in binding order,
    // each object once; missing ones are made when `create` holds.
    std::vector<std::shared_ptr<void>> OwnInstances(Type contract, bool create);

    std::shared_ptr<DiContainer> parent_;
    std::vector<std::weak_ptr<DiContainer>> children_;
    std::vector<std::shared_ptr<detail::Binding>> bindings_;
    std::unordered_map<Type, std::vector<detail::Binding*>> byContract_;
    std::unordered_map<Type, std::unique_ptr<detail::SingleSlot>> singles_;
    std::vector<std::shared_ptr<detail::Binding>> pending_;
    std::vector<LogItem> log_;
    int installDepth_ = 0;
    bool started_ = false, disposing_ = false, disposed_ = false;
    std::shared_ptr<TickLists> ticks_;
    CompositeDisposable frameHooks_;
};

}  // namespace Engine

#include "engine/Kernel/Container/BindingBuilder.h"
#include "engine/Kernel/Container/DiContainer.inl"
#include "engine/Kernel/Container/Factory.h"
#include "engine/Kernel/Container/Injection.h"
#include "engine/Kernel/Container/Installer.h"
#include "engine/Kernel/Container/MemoryPool.h"
#include "engine/Kernel/Container/Providers.h"
