#include "framework/Utilities/Extension/ContainerUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/RuntimeFixture.h"

namespace ContainerProbe {

struct Counter {
    int made = 0;
};

struct ITracker {
    virtual ~ITracker() = default;
    virtual std::string Name() const = 0;
};
struct IHeartbeat {
    virtual ~IHeartbeat() = default;
};
// Made through its run-time type with an injected dependency.
struct FirebaseTracker : ITracker, IHeartbeat {
    explicit FirebaseTracker(std::shared_ptr<Counter> counter) { ++counter->made; }
    std::string Name() const override { return "firebase"; }
};
struct ByteBrewTracker : ITracker {
    explicit ByteBrewTracker(std::shared_ptr<Counter> counter) { ++counter->made; }
    std::string Name() const override { return "bytebrew"; }
};
BOOST_DESCRIBE_STRUCT(FirebaseTracker, (ITracker, IHeartbeat), ())
BOOST_DESCRIBE_STRUCT(ByteBrewTracker, (ITracker), ())

}  // namespace ContainerProbe

namespace Elsewhere {
struct LocalTracker : ContainerProbe::ITracker {
    std::string Name() const override { return "local"; }
};
BOOST_DESCRIBE_STRUCT(LocalTracker, (ContainerProbe::ITracker), ())
}  // namespace Elsewhere

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using namespace ContainerProbe;
using ::testing::ElementsAre;

class ContainerUtilsTest : public Engine::Testing::RuntimeFixture {
protected:
    ContainerUtilsTest() {
        Engine::RegisterInjectable<FirebaseTracker>();
        Engine::RegisterInjectable<ByteBrewTracker>();
        Engine::RegisterInjectable<Elsewhere::LocalTracker>();
        container->Bind<Counter>().AsSingle();
    }
    ~ContainerUtilsTest() override {
        ContainerUtils::SetSceneContextFinder(nullptr);
        container->Dispose();
    }

    std::vector<std::string> Names(const std::vector<std::shared_ptr<ITracker>>& trackers) {
        std::vector<std::string> names;
        for (auto& t : trackers) names.push_back(t->Name());
        return names;
    }

    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
};

TEST_F(ContainerUtilsTest, EveryDerivedTypeIsBoundToItselfOncePerBinding) {
    ContainerUtils::BindAllDerivedTypes<ITracker>(*container, false, true);
    container->Start();
    auto counter = container->Resolve<Counter>();
    EXPECT_EQ(counter->made, 0);  // lazy
    auto firebase = container->Resolve<FirebaseTracker>();
    EXPECT_EQ(container->Resolve<FirebaseTracker>(), firebase);
    EXPECT_NE(container->Resolve<ByteBrewTracker>(), nullptr);
    EXPECT_EQ(counter->made, 2);
    EXPECT_FALSE(container->HasBinding<Elsewhere::LocalTracker>());  // another module
    EXPECT_FALSE(container->HasBinding<ITracker>());
}

TEST_F(ContainerUtilsTest, NonLazyBindingsAreMadeWhenInstallingEnds) {
    ContainerUtils::BindAllTypeDriveFrom<ITracker>(*container);
    container->Start();
    EXPECT_EQ(container->Resolve<Counter>()->made, 2);
    EXPECT_TRUE(container->HasBinding<Elsewhere::LocalTracker>());
}

TEST_F(ContainerUtilsTest, InterfacesAndSelfReachTheSameObject) {
    ContainerUtils::BindInterfacesAndSelfToAllTypeDriveFrom<ITracker>(*container);
    container->Start();
    EXPECT_EQ(container->Resolve<Counter>()->made, 2);
    auto trackers = container->ResolveAll<ITracker>();
    EXPECT_THAT(Names(trackers), ElementsAre("firebase", "bytebrew", "local"));
    EXPECT_EQ(std::static_pointer_cast<void>(container->Resolve<FirebaseTracker>()),
              std::static_pointer_cast<void>(std::dynamic_pointer_cast<FirebaseTracker>(trackers[0])));
    EXPECT_NE(container->Resolve<IHeartbeat>(), nullptr);
}

struct Context : ContainerUtils::ISceneContext {
    explicit Context(std::shared_ptr<Engine::DiContainer> c) : container(std::move(c)) {}
    std::shared_ptr<Engine::DiContainer> Container() const override { return container; }
    std::shared_ptr<Engine::DiContainer> container;
};

TEST_F(ContainerUtilsTest, TheCurrentContainerFollowsTheSceneContext) {
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(), nullptr);  // no scene layer
    std::shared_ptr<Context> loaded;
    int searches = 0;
    ContainerUtils::SetSceneContextFinder([&]() -> std::shared_ptr<ContainerUtils::ISceneContext> {
        ++searches;
        return loaded;
    });
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(), nullptr);

    auto first = container->CreateSubContainer();
    loaded = std::make_shared<Context>(first);
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(), first);
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(42), first);
    EXPECT_EQ(searches, 2);  // remembered while it exists

    // A scene change destroys the context; the next call finds the new scene's.
    auto second = container->CreateSubContainer();
    loaded = std::make_shared<Context>(second);
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(), second);
    EXPECT_EQ(searches, 3);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
