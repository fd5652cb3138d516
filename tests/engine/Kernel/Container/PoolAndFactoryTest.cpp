/*
 * Checks that factories build a new injected object on each Create, and that memory pools hand
 * out, take back and reuse their items. Timer, Action and Presenter take an IClock in their
 * constructors, and the fixture binds a single one, so an equal clock pointer proves that
 * injection took place. Spawn passes its arguments to the item through OnSpawned, and Despawn
 * calls OnDespawned before the item is parked for reuse. Items whose OnSpawned asks for the pool
 * receive it as well and can return themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Kernel/Container/DiContainer.h"
#include "tests/support/RuntimeFixture.h"

namespace PoolProbe {

struct IClock {
    virtual ~IClock() = default;
};
struct Clock : IClock {};

// Shaped like a cooldown timer: made by a factory, with an injected collaborator.
struct Timer {
    explicit Timer(std::shared_ptr<IClock> c) : clock(std::move(c)) {}
    std::shared_ptr<IClock> clock;
};
// Shaped like a queued action made directly with its id and location.
struct Action {
    // The injected clock comes first, then the arguments of Create in their order. Both are
    // strings, so swapping id and location would still compile.
    Action(std::shared_ptr<IClock> c, std::string i, std::string l)
        : clock(std::move(c)), id(std::move(i)), location(std::move(l)) {}
    std::shared_ptr<IClock> clock;
    std::string id, location;
};
struct UsesFactory {
    explicit UsesFactory(std::shared_ptr<Engine::IFactory<Timer>> f) : factory(std::move(f)) {}
    std::shared_ptr<Engine::IFactory<Timer>> factory;
};

// Shaped like a poolable presenter: told its pool, returns itself on Dispose.
struct Presenter : Engine::IPoolable<std::shared_ptr<Engine::IMemoryPool>>, Engine::IDisposable {
    explicit Presenter(std::shared_ptr<IClock> c) : clock(std::move(c)) {}
    void OnSpawned(std::shared_ptr<Engine::IMemoryPool> p) override {
        pool = std::move(p);
        visible = true;
        ++spawns;
    }
    void OnDespawned() override {
        // The pool owns its inactive items, so an item that kept this pointer while parked would
        // form a reference cycle with it.
        pool.reset();
        visible = false;
    }
    // Works only on an active item, since pool is null before the first spawn and after a return.
    // OnDespawned clears pool in the middle of this call, so another owner must keep the pool
    // alive until Despawn returns.
    void Dispose() override { pool->Despawn(this); }
    std::shared_ptr<IClock> clock;
    std::shared_ptr<Engine::IMemoryPool> pool;
    bool visible = false;
    int spawns = 0;
};

// Shaped like a pooled queued action: the pool, an id and a location.
struct PooledAction : Engine::IPoolable<std::shared_ptr<Engine::IMemoryPool>, std::string, std::string> {
    void OnSpawned(std::shared_ptr<Engine::IMemoryPool> p, std::string i, std::string l) override {
        pool = std::move(p);
        id = std::move(i);
        location = std::move(l);
    }
    void OnDespawned() override {
        pool.reset();
        id.clear();
    }
    std::shared_ptr<Engine::IMemoryPool> pool;
    std::string id, location;
};

struct Counted : Engine::IPoolable<int> {
    void OnSpawned(int v) override { value = v; }
    // The value -1 differs from both the initial 0 and the numbers the tests spawn with, so it
    // shows that this method ran.
    void OnDespawned() override { value = -1; }
    int value = 0;
};

}  // namespace PoolProbe

namespace Engine {
namespace {
using namespace PoolProbe;

class PoolAndFactoryTest : public Testing::RuntimeFixture {
protected:
    PoolAndFactoryTest() { c->Bind<IClock>().To<Clock>().AsSingle(); }
    ~PoolAndFactoryTest() override { c->Dispose(); }
    std::shared_ptr<DiContainer> c = DiContainer::Create();
};

TEST_F(PoolAndFactoryTest, FactoriesMakeANewInjectedObjectPerCall) {
    c->BindFactory<Timer>();
    // The types after Action are the parameters of Create and part of the factory's type, so
    // Resolve has to name the same list.
    c->BindFactory<Action, std::string, std::string>();
    c->Bind<UsesFactory>();
    auto factory = c->Resolve<UsesFactory>()->factory;
    auto a = factory->Create();
    auto b = factory->Create();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->clock, c->Resolve<IClock>());
    EXPECT_EQ(c->Resolve<IFactory<Timer>>(), factory) << "the factory itself is cached";

    auto action =
        c->Resolve<IFactory<Action, std::string, std::string>>()->Create("ShowScreen_Home", "Main/Home");
    EXPECT_EQ(action->id, "ShowScreen_Home");
    EXPECT_EQ(action->location, "Main/Home");
    EXPECT_EQ(action->clock, c->Resolve<IClock>());
}

TEST_F(PoolAndFactoryTest, APoolReusesWhatWasDespawnedAndTellsItsItems) {
    // The pool parameter of OnSpawned is not listed here: the pool passes itself, and Spawn takes
    // no arguments.
    c->BindMemoryPool<Presenter>();
    auto pool = c->Resolve<MemoryPool<Presenter>>();
    auto first = pool->Spawn();
    EXPECT_TRUE(first->visible);
    EXPECT_EQ(first->pool, pool);
    EXPECT_EQ(first->clock, c->Resolve<IClock>()) << "new items are made with injection";
    // The first item is still active, so the pool has to make another one.
    auto second = pool->Spawn();
    EXPECT_NE(second, first);
    EXPECT_EQ(pool->NumActive(), 2u);

    first->Dispose();  // returns itself through the pool it was handed
    EXPECT_FALSE(first->visible);
    EXPECT_EQ(first->pool, nullptr);
    EXPECT_EQ(pool->NumActive(), 1u);
    EXPECT_EQ(pool->NumInactive(), 1u);
    // The counts go from two active, to one active and one inactive, and back to two active with
    // the total still 2. The object is reused without being constructed again, so its spawns
    // counter reaches 2.
    auto again = pool->Spawn();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->spawns, 2);
    EXPECT_EQ(pool->NumTotal(), 2u);

    // Teardown empties the pool: its inactive items are released.
    second->Dispose();
    // Once second is reset, the pool holds the last strong reference to this item, so the weak
    // pointer expires exactly when the pool lets go. The other item would not do, because first
    // and again still hold it.
    std::weak_ptr<Presenter> parked = second;
    second.reset();
    EXPECT_FALSE(parked.expired());
    c->Dispose();
    EXPECT_TRUE(parked.expired());
}

TEST_F(PoolAndFactoryTest, SpawnArgumentsReachTheItem) {
    c->BindMemoryPool<PooledAction, std::string, std::string>();
    c->BindMemoryPool<Counted, int>();
    auto actions = c->Resolve<MemoryPool<PooledAction, std::string, std::string>>();
    auto action = actions->Spawn("PlayNewChestAction", "Base:Main");
    EXPECT_EQ(action->pool, actions);
    EXPECT_EQ(action->id, "PlayNewChestAction");
    EXPECT_EQ(action->location, "Base:Main");

    auto counted = c->Resolve<MemoryPool<Counted, int>>();
    auto item = counted->Spawn(7);
    EXPECT_EQ(item->value, 7);
    // The test keeps its own pointer, so it can read the value after the return and see that the
    // next Spawn gives back the same object.
    counted->Despawn(item);
    EXPECT_EQ(item->value, -1);
    EXPECT_EQ(counted->Spawn(8), item);
    EXPECT_EQ(item->value, 8);
}

TEST_F(PoolAndFactoryTest, DespawningWhatIsNotActiveInThePoolIsAnError) {
    c->BindMemoryPool<Counted, int>();
    c->BindMemoryPool<PooledAction, std::string, std::string>();
    auto pool = c->Resolve<MemoryPool<Counted, int>>();
    auto item = pool->Spawn(1);
    // Leaves the pool with one inactive item whose value is -1, the state that each case below
    // must find and leave untouched.
    pool->Despawn(item);
    auto stranger = std::make_shared<Counted>();

    struct Case {
        const char* name;
        std::function<void()> despawn;
    };
    const std::vector<Case> cases = {
        {"twice", [&] { pool->Despawn(item); }},
        {"never spawned from it", [&] { pool->Despawn(stranger); }},
        {"from another pool",
         [&] {
             auto other = c->Resolve<MemoryPool<PooledAction, std::string, std::string>>();
             // Counted and PooledAction are unrelated types, so the item goes in as a raw pointer,
             // the form Presenter uses to return itself.
             other->Despawn(item.get());
         }},
    };
    for (auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        // The refusal must come before any change to the pool or the item. The cases share one
        // pool, so a partial change would also upset the cases after it.
        EXPECT_THROW(cs.despawn(), InvalidOperationException);
        EXPECT_EQ(pool->NumInactive(), 1u) << "the pool is unchanged";
        EXPECT_EQ(item->value, -1) << "the item is not told again";
    }
    // A null item is reported as a bad argument, a different exception from the one for an item in
    // the wrong state.
    EXPECT_THROW(pool->Despawn(std::shared_ptr<Counted>()), ArgumentNullException);
}

}  // namespace
}  // namespace Engine
