/*
 * Checks the dependency container from binding through resolving, starting and ticking to
 * disposal. Small probe types declare what they need through constructor parameters or a Construct
 * method, and many of them record their steps in one global trace, so the tests can compare order
 * as well as results. A binding links contracts to a concrete type, a source and a scope; Start
 * then fixes the bindings and runs the initialisers, and Dispose ends the container. Errors are
 * compared by their text, because the type names and chains in it are part of what is promised.
 */
#include "engine/Kernel/Container/DiContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/support/RuntimeFixture.h"

namespace ContainerProbe {

// What the probes did, in order.
inline std::vector<std::string> trace;

struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
struct Clock : IClock {
    int Now() const override { return 42; }
};
struct OtherClock : IClock {
    int Now() const override { return 7; }
};
struct Service {
    explicit Service(std::shared_ptr<IClock> c) : clock(std::move(c)) {}
    std::shared_ptr<IClock> clock;
};
// Takes its dependency by const reference where the other probes take it by value, so both
// parameter forms must be recognised.
struct App {
    explicit App(const std::shared_ptr<Service>& s) : service(s) {}
    std::shared_ptr<Service> service;
};

// No test binds this interface, so it is the end of the chain in the missing dependency messages.
struct IMissing {
    virtual ~IMissing() = default;
};
struct NeedsMissing {
    explicit NeedsMissing(std::shared_ptr<IMissing>) {}
};
struct Top {
    explicit Top(std::shared_ptr<NeedsMissing>) {}
};

// The forward declaration is enough for CycleA, because a shared_ptr parameter can name an
// incomplete type.
struct CycleB;
struct CycleA {
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleB {
    explicit CycleB(std::shared_ptr<CycleA>) {}
};

struct First {
    First() { trace.push_back("First"); }
};
struct Second {
    Second() { trace.push_back("Second"); }
};
// C++ leaves the evaluation order of ordinary function arguments unspecified, so the order in the
// trace has to come from the container.
struct Both {
    Both(std::shared_ptr<First>, std::shared_ptr<Second>) { trace.push_back("Both"); }
};

struct IPlugin {
    virtual ~IPlugin() = default;
    virtual std::string Name() const = 0;
};
struct PluginA : IPlugin {
    std::string Name() const override { return "A"; }
};
struct PluginB : IPlugin {
    std::string Name() const override { return "B"; }
};
// The container is held weakly: a strong pointer in an object that the container keeps would form
// a cycle, and neither would be freed.
struct Host {
    Host(std::vector<std::shared_ptr<IPlugin>> p, std::weak_ptr<Engine::DiContainer> c)
        : plugins(std::move(p)), container(std::move(c)) {}
    std::vector<std::shared_ptr<IPlugin>> plugins;
    std::weak_ptr<Engine::DiContainer> container;
};

// Made, initialised and disposed with its number in the trace.
template <int N>
struct Hooked : Engine::IInitializable, Engine::IDisposable {
    // The number makes each instantiation a type of its own, so several can be bound side by side
    // and told apart in the trace.
    Hooked() { trace.push_back("make " + std::to_string(N)); }
    void Initialize() override { trace.push_back("init " + std::to_string(N)); }
    void Dispose() override { trace.push_back("dispose " + std::to_string(N)); }
};
struct FailingDispose : Engine::IDisposable {
    void Dispose() override { throw Engine::InvalidOperationException("dispose failed"); }
};
struct Marker {
    Marker() { trace.push_back("make marker"); }
};

// Both interfaces are on one object, so two trace entries a frame mean that each was called once.
struct Ticker : Engine::ITickable, Engine::ILateTickable {
    void Tick() override { trace.push_back("tick"); }
    void LateTick() override { trace.push_back("late"); }
};
struct BrokenTicker : Engine::ITickable {
    void Tick() override { throw Engine::InvalidOperationException("tick failed"); }
};

struct DescribedClock : IClock {
    int Now() const override { return 3; }
};
// The description names the base, so Register<DescribedClock>() needs no Base call to know the
// interface.
BOOST_DESCRIBE_STRUCT(DescribedClock, (IClock), ())
struct RegisteredClock : IClock {
    int Now() const override { return 4; }
};
struct NeverRegistered : IClock {
    int Now() const override { return 5; }
};
struct NoBases {};

// Has no constructor parameters; what it needs arrives through Construct, and the counter shows
// how often that ran.
struct Component {
    void Construct(std::shared_ptr<IClock> c, std::vector<std::shared_ptr<IPlugin>> p) {
        clock = std::move(c);
        plugins = std::move(p);
        ++constructed;
    }
    std::shared_ptr<IClock> clock;
    std::vector<std::shared_ptr<IPlugin>> plugins;
    int constructed = 0;
};
// Takes one dependency in the constructor and the other in Construct, to show that the container
// serves both for one object.
struct MadeWithBoth {
    explicit MadeWithBoth(std::shared_ptr<IClock> c) : clock(std::move(c)) {}
    void Construct(std::shared_ptr<Service> s) { service = std::move(s); }
    std::shared_ptr<IClock> clock;
    std::shared_ptr<Service> service;
};

// Only the clock comes from the container. The name and the count are given by the caller, which
// is why they are the last parameters.
struct Greeter {
    Greeter(std::shared_ptr<IClock> c, std::string n, int t)
        : clock(std::move(c)), name(std::move(n)), times(t) {}
    std::shared_ptr<IClock> clock;
    std::string name;
    int times;
};

struct Config {
    std::string name;
};
struct SpecialUser {
    explicit SpecialUser(std::shared_ptr<Config> c) : config(std::move(c)) {}
    std::shared_ptr<Config> config;
};
struct PlainUser {
    explicit PlainUser(std::shared_ptr<Config> c) : config(std::move(c)) {}
    std::shared_ptr<Config> config;
};

struct IRuntime {
    virtual ~IRuntime() = default;
};
struct RuntimeService : IRuntime {
    explicit RuntimeService(std::shared_ptr<IClock> c) : clock(std::move(c)) {}
    void Construct(std::shared_ptr<Service> s) { service = std::move(s); }
    std::shared_ptr<IClock> clock;
    std::shared_ptr<Service> service;
};
struct NotInjectable {
    explicit NotInjectable(std::shared_ptr<IClock>) {}
};

struct GameConfig {
    std::string gameName;
    int level = 0;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the
// namespace of GameConfig. A missing gameName throws, while a missing level becomes 0.
inline void from_json(const nlohmann::json& j, GameConfig& c) {
    j.at("gameName").get_to(c.gameName);
    c.level = j.value("level", 0);
}

// Stands in for the scene layer's "new component on a new object".
struct FakeNewObject {
    // The list is behind a shared pointer, so a copy of the strategy writes to the same list that
    // the test reads.
    std::shared_ptr<std::vector<std::string>> made = std::make_shared<std::vector<std::string>>();
    template <class T>
    std::shared_ptr<T> Create(Engine::InjectContext& context) const {
        auto component = std::make_shared<T>();
        // The component is default constructed, so its dependencies have to be injected before it
        // is handed out.
        context.Container.Inject(*component);
        made->push_back(context.Concrete->Name());
        return component;
    }
    std::string Describe() const { return "new component on a new object"; }
};

}  // namespace ContainerProbe

namespace Engine {
namespace {
using namespace ContainerProbe;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ContainerTest : public Testing::RuntimeFixture {
protected:
    // The trace is global and would otherwise still hold the entries of the test before.
    ContainerTest() { trace.clear(); }
    // Runs before the base fixture's destructor, so the container is disposed while that fixture
    // still exists. Tests that have already disposed it are fine, since a second Dispose does
    // nothing.
    ~ContainerTest() override { c->Dispose(); }

    // The message of what `action` throws as E; fails the test when it throws nothing.
    template <class E, class F>
    static std::string ErrorOf(F&& action) {
        // Only E and types derived from it are caught; another exception leaves the function and
        // fails the test.
        try {
            action();
        } catch (const E& e) {
            return e.what();
        }
        ADD_FAILURE() << "nothing thrown";
        return {};
    }

    std::shared_ptr<DiContainer> c = DiContainer::Create();
};

TEST_F(ContainerTest, ConstructorInjectionResolvesTheWholeGraph) {
    c->Bind<IClock>().To<Clock>().AsSingle();
    c->Bind<Service>();
    c->Bind<App>();
    auto app = c->Resolve<App>();
    EXPECT_EQ(app->service->clock->Now(), 42);
    // The clock that reached the service two levels down is the same object that a direct resolve
    // gives.
    EXPECT_EQ(app->service->clock, c->Resolve<IClock>());
    EXPECT_NE(c->Resolve<App>(), app) << "transient is the default";
}

TEST_F(ContainerTest, ScopesShareObjectsAsTheirNamesSay) {
    c->Bind<PluginA>().AsTransient();
    c->Bind<IClock>().To<Clock>().AsSingle();
    c->Bind<Clock>().AsSingle();  // the same single Clock under another contract
    c->Bind<OtherClock>().AsCached();
    c->Bind<IClock>().To<OtherClock>().AsCached();  // a second cached binding: its own object

    EXPECT_NE(c->Resolve<PluginA>(), c->Resolve<PluginA>());
    auto all = c->ResolveAll<IClock>();
    // Two of the bindings have IClock as their contract; those of Clock and OtherClock to
    // themselves do not count.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].get(), c->Resolve<Clock>().get()) << "single: one Clock for both bindings";
    auto cached = c->Resolve<OtherClock>();
    EXPECT_EQ(c->Resolve<OtherClock>(), cached) << "cached: one per binding";
    EXPECT_NE(all[1].get(), static_cast<IClock*>(cached.get())) << "and another one for the other binding";
    // The cached object is kept by its binding, so asking for the list again does not make
    // another.
    EXPECT_EQ(c->ResolveAll<IClock>()[1], all[1]);
}

TEST_F(ContainerTest, SingleBindingsOfOneTypeMustShareTheirSource) {
    auto instance = std::make_shared<Clock>();
    c->Bind<IClock>().FromInstance(instance).AsSingle();
    c->Bind<Clock>().FromInstance(instance).AsSingle();
    EXPECT_EQ(c->Resolve<Clock>(), instance);

    // This source differs from the instance used above. The conflict is reported by Start, which
    // sees the bindings together.
    c->Bind<Clock, IClock>().To<Clock>().AsSingle();  // constructed, while the others use the instance
    EXPECT_EQ(ErrorOf<InvalidOperationException>([&] { c->Start(); }),
              "ContainerProbe.Clock is bound as single with two sources (instance and construction), but its "
              "single bindings share one object.");
}

TEST_F(ContainerTest, DependenciesAreResolvedInParameterOrder) {
    c->Bind<First>();
    c->Bind<Second>();
    c->Bind<Both>();
    c->Resolve<Both>();
    EXPECT_THAT(trace, ElementsAre("First", "Second", "Both"));
}

TEST_F(ContainerTest, ListParametersGetEveryBindingAndTheContainerCanBeInjected) {
    c->Bind<Host>();
    // A list parameter with no bindings gets an empty list, where a single missing dependency
    // would be an error.
    EXPECT_TRUE(c->Resolve<Host>()->plugins.empty());

    auto scene = c->CreateSubContainer();
    c->Bind<IPlugin>().To<PluginB>().AsCached();
    scene->Bind<IPlugin>().To<PluginA>().AsCached();
    scene->Bind<IPlugin>().To<PluginB>().AsCached();
    scene->Bind<Host>();
    auto host = scene->Resolve<Host>();
    std::vector<std::string> names;
    for (auto& p : host->plugins) names.push_back(p->Name());
    EXPECT_THAT(names, ElementsAre("B", "A", "B")) << "the parent's first, then binding order";
    // The injected container is the scene that resolved Host, not its parent.
    EXPECT_EQ(host->container.lock(), scene);
    scene->Dispose();
}

TEST_F(ContainerTest, AMissingDependencyNamesItsTypeTheTypeThatNeededItAndTheChain) {
    c->Bind<Top>();
    c->Bind<NeedsMissing>();
    // The chain starts at the type that was asked for and ends at the missing one, while "needed
    // by" names the last step before it.
    EXPECT_EQ(ErrorOf<ResolveException>([&] { c->Resolve<Top>(); }),
              "No binding for ContainerProbe.IMissing, needed by ContainerProbe.NeedsMissing (chain: "
              "ContainerProbe.Top -> ContainerProbe.NeedsMissing -> ContainerProbe.IMissing).");
    // The failed resolve left no trace behind: the next error is a top-level one.
    EXPECT_EQ(ErrorOf<ResolveException>([&] { c->Resolve<IMissing>(); }),
              "No binding for ContainerProbe.IMissing.");
    EXPECT_EQ(c->TryResolve<IMissing>(), nullptr);
    // Top itself is bound, so TryResolve goes on to build it, and the gap two levels down throws
    // instead of giving null.
    EXPECT_THROW(c->TryResolve<Top>(), ResolveException) << "only the outer resolve is optional";
}

TEST_F(ContainerTest, CircularDependenciesFailWithTheCycleInsteadOfOverflowingTheStack) {
    const std::string expected =
        "Circular dependency: ContainerProbe.CycleA -> ContainerProbe.CycleB -> ContainerProbe.CycleA.";
    // All three scopes must notice the cycle before an object exists. Transient needs no branch
    // below, as it is the default.
    for (BindingScope scope : {BindingScope::Transient, BindingScope::Cached, BindingScope::Single}) {
        SCOPED_TRACE(ToString(scope));
        auto scoped = DiContainer::Create();
        auto withScope = [&](auto builder) {
            if (scope == BindingScope::Cached) builder.AsCached();
            if (scope == BindingScope::Single) builder.AsSingle();
        };
        withScope(scoped->Bind<CycleA>());
        withScope(scoped->Bind<CycleB>());
        EXPECT_EQ(ErrorOf<ResolveException>([&] { scoped->Resolve<CycleA>(); }), expected);
    }
    // A method that resolves its own contract is a cycle of one, and it is found although the
    // container cannot see into the method.
    c->Bind<IClock>().FromMethod([](DiContainer& container) { return container.Resolve<IClock>(); });
    EXPECT_EQ(ErrorOf<ResolveException>([&] { c->Resolve<IClock>(); }),
              "Circular dependency: ContainerProbe.IClock -> ContainerProbe.IClock.");
}

TEST_F(ContainerTest, OneResolveOfSeveralBindingsIsAnError) {
    c->Bind<IClock>().To<Clock>();
    c->Bind<IClock>().To<OtherClock>();
    EXPECT_EQ(ErrorOf<ResolveException>([&] { c->Resolve<IClock>(); }),
              "Found 2 bindings for ContainerProbe.IClock where one was expected.");
    // ResolveAll accepts what Resolve refuses here, and gives the objects in binding order.
    auto all = c->ResolveAll<IClock>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Now(), 42);
    EXPECT_EQ(all[1]->Now(), 7);
}

TEST_F(ContainerTest, StartMakesNonLazyObjectsThenInitializesInBindingOrderAndDisposeReverses) {
    // The registration with its bases is what lets BindInterfacesTo find the interfaces of the
    // type.
    Register<Hooked<1>>().Base<IInitializable>().Base<IDisposable>();
    Register<Hooked<2>>().Base<IInitializable>().Base<IDisposable>();
    Register<Hooked<3>>().Base<IInitializable>().Base<IDisposable>();
    c->BindInterfacesTo<Hooked<1>>().AsSingle();
    c->BindInterfacesAndSelfTo<Hooked<2>>().AsCached();
    c->Bind<Hooked<3>, IInitializable, IDisposable>().To<Hooked<3>>().AsSingle();
    c->Bind<IInitializable>().To<Hooked<1>>().AsSingle();  // the same single object: initialised once
    c->Bind<Marker>().AsCached().NonLazy();
    c->Bind<First>().AsCached();  // lazy: never asked for
    EXPECT_TRUE(trace.empty()) << "nothing is made while installing";

    c->Start();
    // The non-lazy marker comes first although it was bound after the hooked types. All three of
    // those are made before the first is initialised, so an Initialize can count on the others
    // being there. First is missing because it is lazy and nothing asked for it.
    EXPECT_THAT(trace,
                ElementsAre("make marker", "make 1", "make 2", "make 3", "init 1", "init 2", "init 3"));
    trace.clear();
    c->Dispose();
    // Disposal runs backwards, so an object goes before those that were initialised ahead of it.
    EXPECT_THAT(trace, ElementsAre("dispose 3", "dispose 2", "dispose 1"));
    EXPECT_THROW(c->Resolve<Hooked<2>>(), InvalidOperationException);
}

TEST_F(ContainerTest, AFailingDisposeIsLoggedAndTheOthersStillRun) {
    Register<Hooked<1>>().Base<IInitializable>().Base<IDisposable>();
    c->BindInterfacesTo<Hooked<1>>().AsSingle();
    // NonLazy makes Start create the object, so there is something to fail in Dispose.
    c->Bind<IDisposable>().To<FailingDispose>().AsCached().NonLazy();
    c->Start();
    trace.clear();
    c->Dispose();
    EXPECT_THAT(trace, ElementsAre("dispose 1"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "dispose failed"));
}

TEST_F(ContainerTest, TickablesRunEveryFrameUntilTheContainerIsDisposed) {
    c->Bind<ITickable, ILateTickable>().To<Ticker>().AsSingle();
    c->Bind<ITickable>().To<BrokenTicker>().AsCached();
    c->Bind<ITickable>().To<Ticker>().AsSingle();  // the same single Ticker: ticked once a frame
    c->Start();
    Frames(2);
    // One "tick" and one "late" for each of two frames, although Ticker is bound to ITickable
    // twice.
    EXPECT_THAT(trace, ElementsAre("tick", "late", "tick", "late"));
    // One exception is logged for each frame, so a ticker that failed is still called in the next.
    EXPECT_EQ(log.Count(LogType::Exception), 2u)
        << "the broken ticker fails every frame without stopping the rest";
    c->Dispose();
    trace.clear();
    Frames(2);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ContainerTest, ChildContainersFallBackToTheirParentAndDisposeOnlyTheirOwnObjects) {
    Register<Hooked<1>>().Base<IInitializable>().Base<IDisposable>();
    Register<Hooked<2>>().Base<IInitializable>().Base<IDisposable>();
    c->Bind<IClock>().To<Clock>().AsSingle();
    c->Bind<Service>().AsCached();
    c->BindInterfacesTo<Hooked<1>>().AsSingle();
    c->Start();

    auto scene = c->CreateSubContainer();
    scene->Bind<IClock>().To<OtherClock>().AsSingle();  // hides the parent's clock in the scene
    scene->Bind<App>();
    scene->BindInterfacesTo<Hooked<2>>().AsSingle();
    scene->Start();
    // The scene's own binding wins, and the parent's does not make the resolve ambiguous.
    EXPECT_EQ(scene->Resolve<IClock>()->Now(), 7);
    // A project service gets its dependencies from the project, never from the scene that asked.
    EXPECT_EQ(scene->Resolve<App>()->service->clock->Now(), 42);
    // The cached service belongs to the project, so the scene receives that object and not one of
    // its own.
    EXPECT_EQ(scene->Resolve<App>()->service, c->Resolve<Service>());
    EXPECT_FALSE(c->HasBinding<App>());
    // HasBinding also looks in the parent, while the parent does not see what its scene has bound.
    EXPECT_TRUE(scene->HasBinding<Service>());

    trace.clear();
    scene->Dispose();
    EXPECT_THAT(trace, ElementsAre("dispose 2"));
    EXPECT_EQ(c->Resolve<IClock>()->Now(), 42);

    // The second scene is left for the project to dispose, which must happen even though this test
    // still holds a pointer to it.
    auto next = c->CreateSubContainer();
    next->BindInterfacesTo<Hooked<2>>().AsSingle();
    next->Start();
    trace.clear();
    c->Dispose();
    EXPECT_THAT(trace, ElementsAre("dispose 2", "dispose 1")) << "the scene goes before the project";
    EXPECT_TRUE(next->IsDisposed());
}

TEST_F(ContainerTest, InterfacesComeFromTheTypeRegistry) {
    Register<DescribedClock>();
    Register<RegisteredClock>().Base<IClock>();
    Register<NoBases>();
    c->BindInterfacesTo<DescribedClock>().AsCached();
    c->BindInterfacesAndSelfTo<RegisteredClock>().AsCached();
    EXPECT_EQ(c->ResolveAll<IClock>().size(), 2u);
    // BindInterfacesTo leaves out the type itself; BindInterfacesAndSelfTo includes it.
    EXPECT_FALSE(c->HasBinding<DescribedClock>());
    // Both contracts belong to one cached binding, so they lead to one object.
    EXPECT_EQ(c->Resolve<RegisteredClock>().get(), c->ResolveAll<IClock>()[1].get());

    EXPECT_EQ(
        ErrorOf<InvalidOperationException>([&] { c->BindInterfacesTo<NeverRegistered>(); }),
        "Type ContainerProbe.NeverRegistered was never registered, so its interfaces are unknown: register "
        "it (Register<T>() with its bases) before binding it to its interfaces.");
    // This type is registered but has no bases, which is a different error from a type that was
    // not registered.
    EXPECT_THAT(ErrorOf<InvalidOperationException>([&] { c->BindInterfacesTo<NoBases>(); }),
                HasSubstr("has no known interfaces"));
}

TEST_F(ContainerTest, InstanceAndMethodSources) {
    auto clock = std::make_shared<Clock>();
    c->Bind<IClock>().FromInstance(clock);
    int calls = 0;
    c->Bind<Service>().FromMethod([&](DiContainer& container) {
        ++calls;
        return std::make_shared<Service>(container.Resolve<IClock>());
    });
    // A method may return null; the error then comes when the object is resolved, not when it is
    // bound.
    c->Bind<Config>().FromMethod([] { return std::shared_ptr<Config>(); });
    EXPECT_EQ(c->Resolve<IClock>(), clock);
    EXPECT_EQ(c->Resolve<Service>()->clock, clock);
    c->Resolve<Service>();
    // The method runs for each resolve, because no scope was given and transient is the default.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ErrorOf<ResolveException>([&] { c->Resolve<Config>(); }),
              "The method bound for ContainerProbe.Config gave no object.");
    // A null instance is refused at once, in the binding statement.
    EXPECT_THROW(c->Bind<IClock>().FromInstance(std::shared_ptr<Clock>()), ArgumentNullException);
}

TEST_F(ContainerTest, CreationStrategiesOfLaterLayersPlugInWithoutChangingTheContainer) {
    c->Bind<IClock>().To<Clock>().AsSingle();
    FakeNewObject strategy;
    c->Bind<Component>().FromStrategy(strategy).AsCached().NonLazy();
    // The text of the source comes from the strategy's own Describe.
    EXPECT_EQ(c->BindingLog().back().ToString(),
              "Bind Component to Component from new component on a new object as cached, non-lazy");
    c->Start();
    // Start made the component because it is non-lazy. The clock read below shows that Inject ran
    // inside the strategy.
    EXPECT_THAT(*strategy.made, ElementsAre("Component"));
    EXPECT_EQ(c->Resolve<Component>()->clock->Now(), 42);
}

TEST_F(ContainerTest, MethodInjectionCallsConstruct) {
    c->Bind<IClock>().To<Clock>().AsSingle();
    c->Bind<IPlugin>().To<PluginA>();
    // The test owns this object; Inject only fills it and is not what creates it.
    Component component;
    c->Inject(component);
    EXPECT_EQ(component.constructed, 1);
    EXPECT_EQ(component.clock->Now(), 42);
    ASSERT_EQ(component.plugins.size(), 1u);

    // Objects the container makes get their Construct call after the constructor.
    c->Bind<Service>();
    // MadeWithBoth is not bound: Instantiate builds it and takes only its dependencies from the
    // bindings. The single clock makes both paths meet in one object.
    auto made = c->Instantiate<MadeWithBoth>();
    EXPECT_EQ(made->service->clock, made->clock);

    auto bare = DiContainer::Create();
    Component lonely;
    // For an injected object the chain begins with the object's type, though it was not resolved
    // itself.
    EXPECT_EQ(ErrorOf<ResolveException>([&] { bare->Inject(lonely); }),
              "No binding for ContainerProbe.IClock, needed by ContainerProbe.Component (chain: "
              "ContainerProbe.Component -> ContainerProbe.IClock).");
}

TEST_F(ContainerTest, InstantiatePassesExtraArgumentsAsTheLastParameters) {
    c->Bind<IClock>().To<Clock>();
    // The two arguments fill the last two parameters in order, which leaves the clock for the
    // container.
    auto greeter = c->Instantiate<Greeter>(std::string("nurse"), 3);
    EXPECT_EQ(greeter->clock->Now(), 42);
    EXPECT_EQ(greeter->name, "nurse");
    EXPECT_EQ(greeter->times, 3);
    // Instantiate leaves no binding behind.
    EXPECT_FALSE(c->HasBinding<Greeter>());
}

TEST_F(ContainerTest, ConditionalBindingsReachOnlyTheirInjectees) {
    c->Bind<Config>().FromInstance(std::make_shared<Config>(Config{"default"}));
    // For SpecialUser this binding takes the place of the unconditional one, so two bindings of
    // Config do not count as ambiguous.
    c->Bind<Config>()
        .FromInstance(std::make_shared<Config>(Config{"special"}))
        .WhenInjectedInto<SpecialUser>();
    c->Bind<SpecialUser>();
    c->Bind<PlainUser>();
    EXPECT_EQ(c->Resolve<SpecialUser>()->config->name, "special");
    EXPECT_EQ(c->Resolve<PlainUser>()->config->name, "default");
    // A direct resolve has no injectee, so no condition can match and the default is used.
    EXPECT_EQ(c->Resolve<Config>()->name, "default");

    auto only = DiContainer::Create();
    only->Bind<Config>().FromInstance(std::make_shared<Config>()).WhenInjectedInto(TypeOf<SpecialUser>());
    only->Bind<SpecialUser>();
    only->Bind<PlainUser>();
    EXPECT_NE(only->Resolve<SpecialUser>()->config, nullptr);
    // When the only binding is conditional, other users find none at all, and neither does a
    // direct TryResolve.
    EXPECT_THROW(only->Resolve<PlainUser>(), ResolveException);
    EXPECT_EQ(only->TryResolve<Config>(), nullptr);
}

TEST_F(ContainerTest, ABindingIsCompleteWhenItsStatementEnds) {
    c->Bind<IClock>().To<Clock>().AsSingle();
    // The statement may resolve what it needs: its own binding is not complete yet.
    c->Bind<Service>().FromInstance(std::make_shared<Service>(c->Resolve<IClock>())).AsSingle();
    EXPECT_EQ(c->Resolve<Service>()->clock, c->Resolve<IClock>());

    // Keeping the builder in a variable keeps its statement open, so the binding stays incomplete
    // and is not found.
    auto kept = c->Bind<App>();
    EXPECT_FALSE(c->HasBinding<App>()) << "still being made";
    c->Bind<PluginA>();
    kept.AsSingle();
    c->Start();  // completes whatever is still open
    EXPECT_EQ(c->Resolve<App>(), c->Resolve<App>());
    // Start has completed the binding, and its builder can no longer change the scope.
    EXPECT_THROW(kept.AsCached(), InvalidOperationException);
}

TEST_F(ContainerTest, BindingsAreFixedOnceStarted) {
    c->Bind<Service>().FromInstance(std::make_shared<Service>(nullptr));
    c->Start();
    EXPECT_EQ(ErrorOf<InvalidOperationException>([&] { c->Bind<App>(); }),
              "The container has started: its bindings are fixed.");
    // Start runs once. Called again it throws, unlike a second Dispose, which is harmless.
    EXPECT_THROW(c->Start(), InvalidOperationException);
    c->Dispose();
    EXPECT_EQ(ErrorOf<InvalidOperationException>([&] { c->Resolve<Service>(); }),
              "The container is disposed.");
    EXPECT_NO_THROW(c->Dispose());
}

TEST_F(ContainerTest, BindingsThatCannotMakeTheirObjectFailWhenComplete) {
    // Nothing is thrown here: the faulty binding is reported by the next Start or Resolve that
    // needs it complete.
    c->Bind<IClock>();
    EXPECT_THAT(ErrorOf<InvalidOperationException>([&] { c->Start(); }), HasSubstr("IClock is abstract"));
    auto other = DiContainer::Create();
    // With two contracts and no To there is no single type to construct, whereas one contract
    // alone stands for itself.
    other->Bind<IClock, IPlugin>();
    EXPECT_THAT(ErrorOf<InvalidOperationException>([&] { other->Resolve<IClock>(); }),
                HasSubstr("has no concrete type"));
    EXPECT_FALSE(other->HasBinding<IClock>()) << "the broken binding is dropped";
}

TEST_F(ContainerTest, RunTimeTypesAreMadeThroughTheirInjectableRegistration) {
    RegisterInjectable<RuntimeService>().Base<IRuntime>();
    RegisterInjectable<Component>();
    c->Bind<IClock>().To<Clock>().AsSingle();
    c->Bind<Service>();
    // The type is passed as a value and not as a template argument, so constructor and Construct
    // are reached through the registration above.
    c->BindInterfacesAndSelfTo(TypeOf<RuntimeService>()).AsCached();
    auto runtime = c->Resolve<RuntimeService>();
    EXPECT_EQ(runtime->clock->Now(), 42);
    EXPECT_EQ(runtime->service->clock, runtime->clock);
    // The untyped result must point at the IRuntime part of the object, which is why the typed
    // pointer is cast before comparing.
    EXPECT_EQ(c->Resolve(TypeOf<IRuntime>()).get(), static_cast<IRuntime*>(runtime.get()));

    Component component;
    c->Inject(&component, TypeOf<Component>());
    EXPECT_EQ(component.constructed, 1);
    // The type argument decides what is injected. Clock has no injectable registration, so the
    // call is refused.
    EXPECT_THAT(ErrorOf<InvalidOperationException>([&] { c->Inject(&component, TypeOf<Clock>()); }),
                HasSubstr("is not registered for injection"));

    // Binding the type is accepted; that it cannot be made is reported by Start.
    c->BindType(TypeOf<NotInjectable>());
    EXPECT_THAT(ErrorOf<InvalidOperationException>([&] { c->Start(); }),
                HasSubstr("NotInjectable cannot be made from its run-time type"));
}

class ResourceSourceTest : public ContainerTest {
protected:
    ResourceSourceTest() {
        // The process id keeps test runs that happen at the same time out of each other's
        // directory.
        root_ = std::filesystem::temp_directory_path() / ("snapfolk-container-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "GameConfigs");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a test reads it.
        std::ofstream(root_ / "GameConfigs" / "VMXConfig.json") << R"({"gameName":"Clinic","level":3})";
        // The text ends before its value, so it exists as a file but does not parse.
        std::ofstream(root_ / "GameConfigs" / "Broken.json") << R"({"gameName":)";
        Paths::SetResourcesPath(root_);
    }
    ~ResourceSourceTest() override {
        // The path is set for the whole process and must not go on pointing at a directory that is
        // about to be deleted. This destructor runs before the one that disposes the container.
        Paths::Reset();
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path root_;
};

TEST_F(ResourceSourceTest, TheAssetIsReadWhenBoundAndSharedByItsReaders) {
    // The path is relative to the resources directory and has no ".json" ending.
    c->Bind<GameConfig>().FromResource("GameConfigs/VMXConfig").AsSingle().NonLazy();
    auto config = c->Resolve<GameConfig>();
    EXPECT_EQ(config->gameName, "Clinic");
    EXPECT_EQ(config->level, 3);
    EXPECT_EQ(c->Resolve<GameConfig>(), config);
    EXPECT_EQ(c->BindingLog().back().ToString(),
              "Bind GameConfig to GameConfig from resource \"GameConfigs/VMXConfig\" as single, non-lazy");
}

TEST_F(ResourceSourceTest, AMissingOrBrokenAssetStopsAtItsBinding) {
    // The asset is read inside FromResource, so the error comes from the binding statement and not
    // from a later Start.
    EXPECT_EQ(ErrorOf<InvalidOperationException>(
                  [&] { c->Bind<GameConfig>().FromResource("GameConfigs/Missing"); }),
              "Resource \"GameConfigs/Missing\" for ContainerProbe.GameConfig was not found.");
    EXPECT_THAT(ErrorOf<FormatException>([&] { c->Bind<GameConfig>().FromResource("GameConfigs/Broken"); }),
                HasSubstr("Resource \"GameConfigs/Broken\" is not a valid ContainerProbe.GameConfig"));
    // Neither failure leaves a binding or a log entry behind.
    EXPECT_FALSE(c->HasBinding<GameConfig>());
    EXPECT_TRUE(c->BindingLog().empty());
}

}  // namespace
}  // namespace Engine
