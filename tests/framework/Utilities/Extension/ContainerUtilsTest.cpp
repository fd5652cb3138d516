/*
 * Checks how ContainerUtils binds the types deriving from an interface and how it finds the
 * container of the loaded scene. The fixture registers three trackers and binds one shared
 * Counter, and two of the trackers raise it in their constructors. The tests therefore read off
 * the count when objects were made and how many. The last test builds scenes in code and compares
 * the current container with one looked up directly from the scene contexts as scenes come and go.
 */
#include "framework/Utilities/Extension/ContainerUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Composition/SceneContext.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "tests/support/RuntimeFixture.h"

namespace ContainerProbe {

// One instance is shared through the container, so made counts constructions across both tracker
// types that take it.
struct Counter {
    int made = 0;
};

struct ITracker {
    virtual ~ITracker() = default;
    virtual std::string Name() const = 0;
};
// A second base that only FirebaseTracker has. Resolving it shows that a binding reaches
// interfaces other than the one searched for.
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
// C++ cannot list a struct's bases at run time, so they are described here. Boost.Describe needs
// the macro in the same namespace as the struct.
BOOST_DESCRIBE_STRUCT(FirebaseTracker, (ITracker, IHeartbeat), ())
BOOST_DESCRIBE_STRUCT(ByteBrewTracker, (ITracker), ())

}  // namespace ContainerProbe

namespace Elsewhere {
// Takes no Counter, so making one leaves the count alone: with three trackers bound, made still
// ends at 2.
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
    // Runs afresh for each test. The container member is already initialised here although it is
    // declared further down.
    ContainerUtilsTest() {
        Engine::RegisterInjectable<FirebaseTracker>();
        Engine::RegisterInjectable<ByteBrewTracker>();
        Engine::RegisterInjectable<Elsewhere::LocalTracker>();
        container->Bind<Counter>().AsSingle();
    }
    // The destructor body runs before members and the base are destroyed, so the container is
    // disposed while the runtime fixture still exists.
    ~ContainerUtilsTest() override { container->Dispose(); }

    std::vector<std::string> Names(const std::vector<std::shared_ptr<ITracker>>& trackers) {
        std::vector<std::string> names;
        for (auto& t : trackers) names.push_back(t->Name());
        return names;
    }

    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
};

TEST_F(ContainerUtilsTest, EveryDerivedTypeIsBoundToItselfOncePerBinding) {
    // With these flags Start makes nothing and LocalTracker stays unbound. The next test calls the
    // other helper without flags and expects the opposite on both points.
    ContainerUtils::BindAllDerivedTypes<ITracker>(*container, false, true);
    container->Start();
    auto counter = container->Resolve<Counter>();
    EXPECT_EQ(counter->made, 0);  // lazy
    auto firebase = container->Resolve<FirebaseTracker>();
    // The second resolve must return the same object. Together with the ByteBrewTracker below,
    // that makes two constructions, not three.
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
    // If each interface had its own instance, FirebaseTracker would be made again for ITracker or
    // IHeartbeat and the count would pass 2.
    EXPECT_EQ(container->Resolve<Counter>()->made, 2);
    auto trackers = container->ResolveAll<ITracker>();
    // The order matches the order of registration in the fixture's constructor.
    EXPECT_THAT(Names(trackers), ElementsAre("firebase", "bytebrew", "local"));
    // With two bases, pointers to one object can hold different addresses. Both sides are brought
    // back to FirebaseTracker before the cast to void, so the comparison is of whole objects.
    EXPECT_EQ(std::static_pointer_cast<void>(container->Resolve<FirebaseTracker>()),
              std::static_pointer_cast<void>(std::dynamic_pointer_cast<FirebaseTracker>(trackers[0])));
    EXPECT_NE(container->Resolve<IHeartbeat>(), nullptr);
}

// Scenes built in code, each with a scene context (the "Quiet" one on an inactive object, so it
// never installs).
void RegisterContextScene(const std::string& name, bool active = true) {
    // The flag is captured by value because the callback runs at scene load, after this function
    // has returned. SetActive comes before AddComponent so that the context joins an object that
    // is already inactive.
    Engine::SceneManager::RegisterScene(name, [active](Engine::Scene) {
        auto& go = Engine::GameObject::Create("SceneContext");
        go.SetActive(active);
        go.AddComponent<Engine::SceneContext>();
    });
}

// Looks the container up without ContainerUtils, which gives the test an independent value to
// compare with. Returns null when no context belongs to a scene of that name.
std::shared_ptr<Engine::DiContainer> LoadedContextContainer(const std::string& sceneName) {
    for (auto* context : Engine::Object::FindObjectsOfType<Engine::SceneContext>())
        if (context->GetGameObject().GetScene().Name() == sceneName) return context->Container();
    return nullptr;
}

TEST_F(ContainerUtilsTest, TheCurrentContainerFollowsTheLoadedSceneContext) {
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(), nullptr) << "no scene context loaded";
    RegisterContextScene("Menu");
    RegisterContextScene("Level");
    RegisterContextScene("Quiet", false);

    Engine::SceneManager::LoadScene("Menu");
    auto menu = LoadedContextContainer("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(), menu);
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(42), menu);

    // A second context loaded beside it does not take over while the first one exists.
    Engine::SceneManager::LoadScene("Level", Engine::LoadSceneMode::Additive);
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(), menu);

    // A scene change destroys the remembered context; the new scene's is found.
    Engine::SceneManager::LoadScene("Level");
    auto level = LoadedContextContainer("Level");
    ASSERT_NE(level, nullptr);
    // The test's own shared pointer keeps the old container alive after its scene is gone, so its
    // state can still be asked.
    EXPECT_TRUE(menu->IsDisposed());
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(), level);

    // A context that never installed has no container to give.
    Engine::SceneManager::LoadScene("Quiet");
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(), nullptr);
    // Loaded additively, so the Quiet context stays. The lookup must still get from a context
    // without a container to the one in Level.
    Engine::SceneManager::LoadScene("Level", Engine::LoadSceneMode::Additive);
    EXPECT_EQ(ContainerUtils::GetCurrentContainer(), LoadedContextContainer("Level"));
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
