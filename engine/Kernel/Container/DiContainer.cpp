/*
 * Stores bindings by contract, makes or reuses their objects and runs the container's life.
 * AddBinding puts a binding on a pending list; FinalizePending completes it once its builders are
 * gone, and only then can Matches return it. A resolve walks from this container up its parents,
 * picks a binding and goes through InstanceOf to Create, which pushes a frame on a per-thread
 * stack used for cycle checks, conditional bindings and error text. Bindings are accepted until
 * Start, which makes and initializes objects and hooks ticking into the frame loop. Dispose takes
 * down children, ticking and existing objects, then releases the rest.
 */
#include "engine/Kernel/Container/DiContainer.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

namespace detail {

bool Binding::HasContract(Type contract) const {
    return std::find(Contracts.begin(), Contracts.end(), contract) != Contracts.end();
}

std::shared_ptr<void> Binding::Cast(const std::shared_ptr<void>& object, Type contract) const {
    return Caster(object, contract);
}

namespace {

// The objects being made right now, outermost first: for cycles, for the type that needs a
// dependency (conditional bindings) and for error messages. The container is a main-thread
// object; a stack per thread keeps a stray call from another thread from corrupting it.
struct Frame {
    // The identity of what is being made, compared by address: a binding, a single slot, a type
    // (Instantiate) or an object under injection (Inject).
    const void* Key;
    Type Made;
};
thread_local std::vector<Frame> tFrames;

std::string NameOf(Type type) {
    return type ? type->FullName() : std::string("(none)");
}

Type CurrentRequester() {
    return tFrames.empty() ? nullptr : tFrames.back().Made;
}

// ", needed by B (chain: A -> B -> X)" while something is being made, else nothing.
std::string NeededBy(Type missing) {
    if (tFrames.empty()) return {};
    std::string chain;
    for (auto& frame : tFrames) chain += NameOf(frame.Made) + " -> ";
    return ", needed by " + NameOf(tFrames.back().Made) + " (chain: " + chain + NameOf(missing) + ")";
}

std::mutex gHooksMutex;
// A function-local static is built at its first use, so hooks can be registered from another
// file's static initializer. The mutex above is constant-initialized and is ready by then too.
std::unordered_map<Type, InjectableHooks>& Hooks() {
    static std::unordered_map<Type, InjectableHooks> hooks;
    return hooks;
}

std::string SourceName(const IInstanceProvider& provider) {
    std::string name = provider.Describe();
    return name.empty() ? std::string("construction") : name;
}

std::string Names(const std::vector<Type>& types) {
    std::string out;
    for (Type t : types) out += (out.empty() ? "" : ", ") + NameOf(t);
    return out;
}

}  // namespace

// Finding the same key on the stack means that making an object has led back to itself. With A, B,
// C on the stack and B asked for again, i is 1 and the text reads "Circular dependency: B -> C ->
// B."; A is left out because it is not part of the loop.
ResolveFrame::ResolveFrame(const void* key, Type type) {
    for (size_t i = 0; i < tFrames.size(); ++i) {
        if (tFrames[i].Key != key) continue;
        std::string chain;
        for (size_t j = i; j < tFrames.size(); ++j) chain += NameOf(tFrames[j].Made) + " -> ";
        throw ResolveException("Circular dependency: " + chain + NameOf(type) + ".");
    }
    // Pushed only after the check: a constructor that throws never runs its destructor, so each
    // pop there matches one push.
    tFrames.push_back({key, type});
}

ResolveFrame::~ResolveFrame() {
    tFrames.pop_back();
}

void SetInjectableHooks(Type type, InjectableHooks hooks) {
    std::lock_guard lock(gHooksMutex);
    Hooks()[type] = std::move(hooks);
}

// Returns a copy made under the lock, so the lock is not held while a hook runs and looks up the
// hooks of further types.
std::optional<InjectableHooks> FindInjectableHooks(Type type) {
    std::lock_guard lock(gHooksMutex);
    auto it = Hooks().find(type);
    if (it == Hooks().end()) return std::nullopt;
    return it->second;
}

// A registered Create hook does the whole job. Without one the type's own factory makes the
// object, and the Inject hook, if present, fills it afterwards.
std::shared_ptr<void> RuntimeConstructorProvider::GetInstance(InjectContext& context) {
    auto hooks = FindInjectableHooks(type_);
    if (hooks && hooks->Create) return hooks->Create(context.Container);
    auto object = type_->Create();
    if (hooks && hooks->Inject) hooks->Inject(context.Container, object.get());
    return object;
}

// Two run-time providers of the same type count as one source, which lets several single bindings
// of that type share a slot in Finalize.
bool RuntimeConstructorProvider::SameSourceAs(const IInstanceProvider& other) const {
    auto* o = dynamic_cast<const RuntimeConstructorProvider*>(&other);
    return o && o->type_ == type_;
}

std::optional<std::string> RuntimeConstructorProvider::Problem() const {
    if (type_->IsAbstract())
        return type_->FullName() + " is abstract: bind it to a concrete type or give it a source.";
    auto hooks = FindInjectableHooks(type_);
    if ((hooks && hooks->Create) || type_->CanCreate()) return std::nullopt;
    return type_->FullName() +
           " cannot be made from its run-time type: register it with RegisterInjectable<T>() or give it a "
           "source.";
}

std::string ReadResourceText(const std::string& path, Type type) {
    auto text = Resources::ReadText(path);
    if (!text)
        throw InvalidOperationException("Resource \"" + path + "\" for " + NameOf(type) + " was not found.");
    return *text;
}

}  // namespace detail

// The container holds these lists strongly and the frame hooks only weakly, so resetting ticks_ is
// enough to turn the hooks into no-ops.
struct DiContainer::TickLists {
    std::vector<std::shared_ptr<ITickable>> Tickables;
    std::vector<std::shared_ptr<ILateTickable>> LateTickables;
};

DiContainer::DiContainer(Passkey, std::shared_ptr<DiContainer> parent) : parent_(std::move(parent)) {}

// The frame hooks go with frameHooks_; objects are released without Dispose calls.
DiContainer::~DiContainer() = default;

std::shared_ptr<DiContainer> DiContainer::Create() {
    return std::make_shared<DiContainer>(Passkey{}, nullptr);
}

std::shared_ptr<DiContainer> DiContainer::CreateSubContainer() {
    CheckUsable();
    // Children are held weakly, so expired entries are swept here to keep the list from growing
    // with each short-lived child.
    std::erase_if(children_, [](const std::weak_ptr<DiContainer>& c) { return c.expired(); });
    // The child owns a reference to its parent but not the other way round. That avoids an
    // ownership cycle and means the caller must keep the child alive.
    auto child = std::make_shared<DiContainer>(Passkey{}, shared_from_this());
    children_.push_back(child);
    return child;
}

void DiContainer::CheckUsable() const {
    if (disposed_) throw InvalidOperationException("The container is disposed.");
}

void DiContainer::CheckInstalling() const {
    CheckUsable();
    if (started_) throw InvalidOperationException("The container has started: its bindings are fixed.");
}

// --- bindings -------------------------------------------------------------------------------

std::shared_ptr<detail::Binding> DiContainer::AddBinding(std::vector<Type> contracts) {
    CheckInstalling();
    // Completes earlier statements first, so a faulty one throws here, at the next use of the
    // container, and not where it was written.
    FinalizePending();
    auto binding = std::make_shared<detail::Binding>();
    for (Type contract : contracts) {
        if (!contract) throw ArgumentNullException("contract");
        // A repeated contract is kept once; listed twice, the index would return this binding
        // twice and a plain resolve would fail as ambiguous.
        if (!binding->HasContract(contract)) binding->Contracts.push_back(contract);
    }
    binding->Depth = installDepth_;
    bindings_.push_back(binding);
    // The index holds raw pointers that bindings_ keeps alive, so a binding has to leave both
    // together, as in DiscardBinding.
    for (Type contract : binding->Contracts) byContract_[contract].push_back(binding.get());
    pending_.push_back(binding);
    log_.push_back({BindingRecord::RecordKind::Binding, installDepth_, binding, nullptr});
    return binding;
}

void DiContainer::CheckEditable(const detail::Binding& binding) const {
    CheckInstalling();
    if (binding.Finalized)
        throw InvalidOperationException(
            "The binding of " + detail::Names(binding.Contracts) +
            " is complete: a binding is changed only in the statement that makes it.");
}

// Removes a failed binding from the list, the pending queue, the index and the log. Marking it
// complete makes CheckEditable refuse further changes from a builder that still holds it.
void DiContainer::DiscardBinding(const std::shared_ptr<detail::Binding>& binding) {
    binding->Finalized = true;
    std::erase(bindings_, binding);
    std::erase(pending_, binding);
    for (Type contract : binding->Contracts) {
        auto it = byContract_.find(contract);
        if (it == byContract_.end()) continue;
        std::erase(it->second, binding.get());
        if (it->second.empty()) byContract_.erase(it);
    }
    std::erase_if(log_, [&](const LogItem& item) { return item.Binding == binding; });
}

// Completes pending bindings in the order they were made, skipping those with an open builder
// unless `all` is set. The index moves on only past a skipped entry, because erasing shifts the
// next one into place: for A open, B done, C done, i stays at 1 while B and then C are taken out.
void DiContainer::FinalizePending(bool all) {
    for (size_t i = 0; i < pending_.size();) {
        auto binding = pending_[i];
        if (binding->OpenBuilders > 0 && !all) {
            ++i;
            continue;
        }
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        try {
            Finalize(*binding);
        } catch (...) {
            // The broken binding is dropped entirely, so its error is thrown once and later calls
            // go on without it.
            DiscardBinding(binding);
            throw;
        }
    }
}

void DiContainer::Finalize(detail::Binding& binding) {
    binding.Finalized = true;
    if (!binding.Concrete || !binding.Provider)
        throw InvalidOperationException("The binding of " + detail::Names(binding.Contracts) +
                                        " has no concrete type: name it with To<C>() or give it a source.");
    if (auto problem = binding.Provider->Problem()) throw InvalidOperationException(*problem);
    if (binding.Scope != BindingScope::Single) return;
    // Slots are keyed by concrete type: binding IA to C and IB to C, both as single, gives both
    // contracts one object. The first binding sets the slot's provider and later ones must name
    // the same source.
    auto& slot = singles_[binding.Concrete];
    if (!slot) {
        slot = std::make_unique<detail::SingleSlot>();
        slot->Concrete = binding.Concrete;
        slot->Provider = binding.Provider;
    } else if (!slot->Provider->SameSourceAs(*binding.Provider)) {
        throw InvalidOperationException(
            binding.Concrete->FullName() + " is bound as single with two sources (" +
            detail::SourceName(*slot->Provider) + " and " + detail::SourceName(*binding.Provider) +
            "), but its single bindings share one object.");
    }
    // The slot lives behind a unique_ptr, so this raw pointer stays good while singles_ gains
    // entries.
    binding.Single = slot.get();
}

std::vector<Type> DiContainer::InterfacesOf(Type type, bool withSelf) const {
    if (!type) throw ArgumentNullException("type");
    if (!type->IsRegistered())
        throw InvalidOperationException(
            "Type " + type->FullName() +
            " was never registered, so its interfaces are unknown: register it "
            "(Register<T>() with its bases) before binding it to its interfaces.");
    std::vector<Type> out;
    if (withSelf) out.push_back(type);
    // Depth first, each base before its own bases, and a base reached by two paths is listed once.
    // For a type with bases X and Y that both derive from Z the order is X, Z, Y. It is a
    // std::function so that the lambda can call itself.
    std::function<void(Type)> walk = [&](Type t) {
        for (auto& link : t->Bases()) {
            if (std::find(out.begin(), out.end(), link.Base) == out.end()) out.push_back(link.Base);
            walk(link.Base);
        }
    };
    walk(type);
    // With withSelf the list holds at least the type itself, so this can only fail for the form
    // that asks for interfaces alone.
    if (out.empty())
        throw InvalidOperationException("Type " + type->FullName() + " has no known interfaces to bind.");
    return out;
}

BindingBuilder<void> DiContainer::BindRuntime(std::vector<Type> contracts, Type concrete) {
    if (!concrete) throw ArgumentNullException("concrete");
    auto binding = AddBinding(std::move(contracts));
    BindingBuilder<void> builder(*this, binding);
    // The binding is already in the index when its concrete type is checked, so a failed check has
    // to take it out again before the error goes on.
    try {
        builder.UseConcreteType(concrete);
    } catch (...) {
        DiscardBinding(binding);
        throw;
    }
    builder.Provide(std::make_shared<detail::RuntimeConstructorProvider>(concrete));
    return builder;
}

BindingBuilder<void> DiContainer::BindType(Type contract) {
    return BindRuntime({contract}, contract);
}

BindingBuilder<void> DiContainer::BindInterfacesTo(Type concrete) {
    return BindRuntime(InterfacesOf(concrete, false), concrete);
}

BindingBuilder<void> DiContainer::BindInterfacesAndSelfTo(Type concrete) {
    return BindRuntime(InterfacesOf(concrete, true), concrete);
}

// Lends this container to the installer through container_, which doubles as the running mark:
// starting the same installer object again from inside its own run throws. The pointer and the
// depth are restored on both ways out.
void DiContainer::RunInstaller(Installer& installer, Type type) {
    CheckInstalling();
    FinalizePending();
    if (installer.container_)
        throw InvalidOperationException("Installer " + type->FullName() + " is already running.");
    // Logged before the run and at the outer depth, so the record stands ahead of the installer's
    // own bindings, which carry a depth one higher.
    log_.push_back({BindingRecord::RecordKind::Installer, installDepth_, nullptr, type});
    installer.container_ = this;
    ++installDepth_;
    try {
        installer.InstallBindings();
        // Completes the installer's last statements while it still counts as running, so their
        // errors come out of this call.
        FinalizePending();
    } catch (...) {
        --installDepth_;
        installer.container_ = nullptr;
        throw;
    }
    --installDepth_;
    installer.container_ = nullptr;
}

std::shared_ptr<SignalBus> DiContainer::BusForDeclaring(Type signal) {
    CheckInstalling();
    FinalizePending();
    // Resolved like other contracts, so a sub-container without a bus of its own declares its
    // signals on the nearest one among its parents.
    auto bus = std::static_pointer_cast<SignalBus>(TryResolve(TypeOf<SignalBus>()));
    if (!bus)
        throw InvalidOperationException("Signal " + signal->FullName() +
                                        " cannot be declared: the signal bus is not installed (install "
                                        "SignalBusInstaller first).");
    return bus;
}

void DiContainer::LogSignal(Type signal) {
    log_.push_back({BindingRecord::RecordKind::Signal, installDepth_, nullptr, signal});
}

// Records are built on demand from the live bindings, so settings made after the log entry, such
// as a later AsCached in the same statement, show up in them.
std::vector<BindingRecord> DiContainer::BindingLog() const {
    std::vector<BindingRecord> out;
    for (auto& item : log_) {
        BindingRecord record;
        record.Kind = item.Kind;
        record.Depth = item.Depth;
        record.Subject = item.Subject;
        if (auto& b = item.Binding) {
            record.Contracts = b->Contracts;
            record.Concrete = b->Concrete;
            record.Scope = b->Scope;
            record.NonLazy = b->NonLazy;
            record.Source = b->Provider ? b->Provider->Describe() : std::string();
            record.WhenInjectedInto = b->WhenInjectedInto;
        }
        out.push_back(std::move(record));
    }
    return out;
}

// --- resolving ------------------------------------------------------------------------------

std::vector<detail::Binding*> DiContainer::Matches(Type contract, Type requester) {
    // Conditional bindings that fit the requester hide the plain ones. With IA bound to X plainly
    // and to Y when injected into B, making B receives Y and other requesters receive X. Without a
    // requester, as in a resolve made outside any construction, conditional bindings do not match.
    auto it = byContract_.find(contract);
    if (it == byContract_.end()) return {};
    std::vector<detail::Binding*> conditional, plain;
    for (auto* binding : it->second) {
        if (!binding->Finalized) continue;  // its statement is still running
        if (binding->WhenInjectedInto.empty()) {
            plain.push_back(binding);
        } else if (requester &&
                   std::any_of(binding->WhenInjectedInto.begin(), binding->WhenInjectedInto.end(),
                               [&](Type injectee) { return requester->IsAssignableTo(injectee); })) {
            conditional.push_back(binding);
        }
    }
    return conditional.empty() ? plain : conditional;
}

// Stops at the first container with a match, so a child's binding overrides its parent's. The
// object is made by the container that owns the binding, so its own dependencies are looked up
// from there and not from the child that asked. Two matches at one level throw even when
// `required` is false; that flag covers only the case of no match.
std::shared_ptr<void> DiContainer::ResolveCore(Type contract, bool required) {
    if (!contract) throw ArgumentNullException("contract");
    CheckUsable();
    Type requester = detail::CurrentRequester();
    for (DiContainer* c = this; c; c = c->parent_.get()) {
        c->FinalizePending();
        auto matches = c->Matches(contract, requester);
        if (matches.size() > 1)
            throw ResolveException("Found " + std::to_string(matches.size()) + " bindings for " +
                                   contract->FullName() + " where one was expected" +
                                   detail::NeededBy(contract) + ".");
        if (matches.size() == 1) {
            detail::Binding& binding = *matches.front();
            return binding.Cast(c->InstanceOf(binding), contract);
        }
    }
    if (required)
        throw ResolveException("No binding for " + contract->FullName() + detail::NeededBy(contract) + ".");
    return nullptr;
}

std::shared_ptr<void> DiContainer::Resolve(Type contract) {
    return ResolveCore(contract, true);
}

std::shared_ptr<void> DiContainer::TryResolve(Type contract) {
    return ResolveCore(contract, false);
}

// Goes from the outermost parent down to this container, so parents' objects come first. No match
// gives an empty list, and the rule that conditional bindings hide plain ones applies to each
// level separately.
std::vector<std::shared_ptr<void>> DiContainer::ResolveAll(Type contract) {
    if (!contract) throw ArgumentNullException("contract");
    CheckUsable();
    Type requester = detail::CurrentRequester();
    std::vector<DiContainer*> lineage;
    for (DiContainer* c = this; c; c = c->parent_.get()) lineage.push_back(c);
    std::vector<std::shared_ptr<void>> out;
    for (auto it = lineage.rbegin(); it != lineage.rend(); ++it) {
        DiContainer* c = *it;
        c->FinalizePending();
        for (auto* binding : c->Matches(contract, requester))
            out.push_back(binding->Cast(c->InstanceOf(*binding), contract));
    }
    return out;
}

// Being const, it completes nothing itself: a pending binding counts once its builders are gone,
// as the next resolve would try to complete it. Conditions are not looked at, so true does not
// promise that a resolve will succeed.
bool DiContainer::HasBinding(Type contract) const {
    for (const DiContainer* c = this; c; c = c->parent_.get()) {
        auto it = c->byContract_.find(contract);
        if (it == c->byContract_.end()) continue;
        for (auto* binding : it->second)
            if (binding->Finalized || binding->OpenBuilders == 0) return true;
    }
    return false;
}

void DiContainer::Inject(void* object, Type type) {
    if (!object) throw ArgumentNullException("object");
    if (!type) throw ArgumentNullException("type");
    CheckUsable();
    FinalizePending();
    auto hooks = detail::FindInjectableHooks(type);
    if (!hooks || !hooks->Inject)
        throw InvalidOperationException(
            "Type " + type->FullName() +
            " is not registered for injection: register it with RegisterInjectable<T>().");
    // Makes `type` the requester while its dependencies resolve and catches an injection that
    // comes back to the same object.
    detail::ResolveFrame frame(object, type);
    hooks->Inject(*this, object);
}

std::shared_ptr<void> DiContainer::Instantiate(Type concrete) {
    if (!concrete) throw ArgumentNullException("concrete");
    CheckUsable();
    FinalizePending();
    auto hooks = detail::FindInjectableHooks(concrete);
    if (concrete->IsAbstract() || !hooks || !hooks->Create)
        throw InvalidOperationException("Type " + concrete->FullName() +
                                        " cannot be made from its run-time type: it must be concrete and "
                                        "registered with RegisterInjectable<T>().");
    // There is no binding to serve as the key, so the type does: instantiating it again while it
    // is still being made counts as a cycle.
    detail::ResolveFrame frame(concrete, concrete);
    return hooks->Create(*this);
}

std::shared_ptr<void> DiContainer::InstanceOf(detail::Binding& binding) {
    switch (binding.Scope) {
        case BindingScope::Single: {
            detail::SingleSlot* slot = binding.Single;
            if (!slot->Instance) {
                // The slot is the key, so bindings that share it count as one in the cycle check.
                // The result is stored only after Create returns; if the source throws, the slot
                // stays empty and the next request tries again.
                auto object = Create(slot->Provider, slot, slot->Concrete);
                slot->Instance = std::move(object);
            }
            return slot->Instance;
        }
        case BindingScope::Cached:
            // Kept per binding: two cached bindings to one type each ask their own provider, where
            // two single ones share a slot.
            if (!binding.Cached) {
                auto object = Create(binding.Provider, &binding, binding.Concrete);
                binding.Cached = std::move(object);
            }
            return binding.Cached;
        case BindingScope::Transient:
            break;
    }
    return Create(binding.Provider, &binding, binding.Concrete);
}

// The counterpart of InstanceOf that makes nothing, for use while disposing. Transient objects are
// not tracked, so for them only what the provider already holds can be returned.
std::shared_ptr<void> DiContainer::ExistingInstanceOf(const detail::Binding& binding) const {
    switch (binding.Scope) {
        case BindingScope::Single:
            return binding.Single ? binding.Single->Instance : nullptr;
        case BindingScope::Cached:
            return binding.Cached;
        case BindingScope::Transient:
            break;
    }
    return binding.Provider ? binding.Provider->ExistingInstance() : nullptr;
}

std::shared_ptr<void> DiContainer::Create(const std::shared_ptr<IInstanceProvider>& provider, const void* key,
                                          Type concrete) {
    // This copy keeps the provider alive during GetInstance even if the code it runs disposes the
    // container, which resets the binding's own pointer.
    auto keep = provider;
    detail::ResolveFrame frame(key, concrete);
    InjectContext context{*this, concrete};
    auto object = keep->GetInstance(context);
    if (!object) throw ResolveException("The source of " + concrete->FullName() + " gave no object.");
    return object;
}

std::vector<std::shared_ptr<void>> DiContainer::OwnInstances(Type contract, bool create) {
    std::vector<std::shared_ptr<void>> out;
    std::unordered_set<const void*> seen;
    // Walks a copy, because making an object runs outside code that could reach Dispose and empty
    // bindings_ in mid-loop.
    auto bindings = bindings_;
    for (auto& binding : bindings) {
        if (!binding->Finalized || !binding->HasContract(contract)) continue;
        auto object = create ? InstanceOf(*binding) : ExistingInstanceOf(*binding);
        if (!object) continue;
        auto part = binding->Cast(object, contract);
        // Several bindings can lead to one object, such as two single bindings of one type.
        // Comparing the cast pointers lists it once, so Start and Dispose do not call it twice.
        if (seen.insert(part.get()).second) out.push_back(std::move(part));
    }
    return out;
}

// --- life -----------------------------------------------------------------------------------

void DiContainer::Start() {
    CheckUsable();
    if (started_) throw InvalidOperationException("The container has already started.");
    if (installDepth_ > 0)
        throw InvalidOperationException("The container cannot start while an installer runs.");
    // Bindings that a builder still holds are completed here as well; after this their builders
    // can no longer change them.
    FinalizePending(true);
    // Set before the objects below are made, so neither their constructors nor Initialize can add
    // bindings.
    started_ = true;

    auto bindings = bindings_;
    for (auto& binding : bindings)
        if (binding->NonLazy) InstanceOf(*binding);

    // The whole list is made before the first Initialize runs, and the calls follow binding order.
    // Only this container's own bindings take part, not its parents'.
    for (auto& object : OwnInstances(TypeOf<IInitializable>(), true))
        std::static_pointer_cast<IInitializable>(object)->Initialize();

    auto ticks = std::make_shared<TickLists>();
    for (auto& object : OwnInstances(TypeOf<ITickable>(), true))
        ticks->Tickables.push_back(std::static_pointer_cast<ITickable>(object));
    for (auto& object : OwnInstances(TypeOf<ILateTickable>(), true))
        ticks->LateTickables.push_back(std::static_pointer_cast<ILateTickable>(object));
    ticks_ = ticks;
    std::weak_ptr<TickLists> weak = ticks;
    // Each object is called on its own so that one failure does not stop the others' frame.
    if (!ticks->Tickables.empty()) {
        frameHooks_.Add(Runtime::Current().Loop().Add(FramePhase::Update, [weak] {
            // The lock fails once the container has dropped its lists, and the hook then does
            // nothing. While it succeeds it keeps the lists alive, so a Tick that disposes the
            // container does not destroy the objects this loop still walks.
            auto lists = weak.lock();
            if (!lists) return;
            auto tickables = lists->Tickables;
            for (auto& t : tickables) {
                try {
                    t->Tick();
                } catch (const std::exception& e) {
                    Debug::LogException(e);
                }
            }
        }));
    }
    // The same scheme for the LateUpdate phase; a container without late tickables adds no hook
    // and costs nothing per frame.
    if (!ticks->LateTickables.empty()) {
        frameHooks_.Add(Runtime::Current().Loop().Add(FramePhase::LateUpdate, [weak] {
            auto lists = weak.lock();
            if (!lists) return;
            auto tickables = lists->LateTickables;
            for (auto& t : tickables) {
                try {
                    t->LateTick();
                } catch (const std::exception& e) {
                    Debug::LogException(e);
                }
            }
        }));
    }
}

void DiContainer::Dispose() {
    // disposing_ turns away a second call while the first still runs, for example from an object
    // that disposes its container. disposed_ is set only further down, so objects can still
    // resolve during their own Dispose.
    if (disposed_ || disposing_) return;
    disposing_ = true;
    // Children go first, newest before oldest, since their objects may use this container's. The
    // list is moved out so that changes to children_ do not disturb the loop.
    auto children = std::move(children_);
    children_.clear();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto child = it->lock()) child->Dispose();

    // Ticking is unhooked before the first object is disposed.
    frameHooks_.Dispose();
    ticks_.reset();

    // Passing false keeps objects that were never asked for from being made just to be disposed.
    // The loop then runs against binding order, so later bindings, which may rely on earlier ones,
    // go first.
    auto disposables = OwnInstances(TypeOf<IDisposable>(), false);
    for (auto it = disposables.rbegin(); it != disposables.rend(); ++it) {
        // A failing Dispose is logged so that the remaining objects still get their turn.
        try {
            std::static_pointer_cast<IDisposable>(*it)->Dispose();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }

    // From here on CheckUsable throws, so a resolve from a destructor fails before it reaches the
    // bindings being emptied below.
    disposed_ = true;
    // Release every object (and with them any cycle through the container's objects).
    for (auto& binding : bindings_) {
        // A builder may still hold the binding itself, so its contents are released here instead
        // of relying on its removal from the list.
        binding->Cached.reset();
        binding->Provider.reset();
        binding->Single = nullptr;
        binding->Finalized = true;
    }
    pending_.clear();
    log_.clear();
    // The index of raw pointers goes before the slots and bindings it depends on.
    byContract_.clear();
    singles_.clear();
    bindings_.clear();
    parent_.reset();
}

}  // namespace Engine
