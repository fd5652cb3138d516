/*
 * Covers loading, unloading and switching scenes through SceneManager. Registered builders create
 * objects with probes, and the shared trace then shows in which order an old scene is torn down
 * and a new one woken. The fixture only registers two builders, so a test begins in an empty scene
 * until it loads one. Synchronous loads are complete on return, while accepted asynchronous ones
 * need a frame before their task finishes.
 */
#include "engine/Scene/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "tests/engine/Scene/Probe.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::NewTrace;
using Testing::Probe;
using Lines = std::vector<std::string>;

class SceneTest : public Testing::RuntimeFixture {
protected:
    SceneTest() {
        SceneManager::RegisterScene("0.LoadingScene", [this](Scene) {
            auto& go = GameObject::Create("loader");
            go.AddComponent<Probe>(trace, "loader");
        });
        // The builder captures the fixture, so it can write to the trace and store the scene
        // handle it is given, which a test compares with the one LoadScene returns.
        SceneManager::RegisterScene("1.MainScene", [this](Scene scene) {
            auto& root = GameObject::Create("main");
            auto& a = root.AddComponent<Probe>(trace, "a");
            // Awake must see the whole scene, including what the builder adds later.
            a.onAwake = [this](Probe&) {
                trace->push_back(std::string("a sees b: ") + (GameObject::Find("b") ? "yes" : "no"));
            };
            GameObject::Create("b").AddComponent<Probe>(trace, "b");
            builtInto = scene;
        });
    }
    Testing::Trace trace = NewTrace();
    Scene builtInto;
};

TEST_F(SceneTest, StartsWithOneEmptyActiveScene) {
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Untitled");
    EXPECT_TRUE(SceneManager::GetActiveScene().IsLoaded());
}

TEST_F(SceneTest, ASingleLoadReplacesTheScenesAndWakesTheNewOneTogether) {
    auto& early = GameObject::Create("early");
    early.AddComponent<Probe>(trace, "early");
    // Drops the lines from the early object's own waking, leaving only what the load causes.
    trace->clear();
    const Scene main = SceneManager::LoadScene("1.MainScene");
    // The old scene is fully torn down before anything new wakes. Each new object then gets Awake
    // and OnEnable together before the next one, and "a" already finds "b", which was created
    // after it.
    EXPECT_EQ(*trace, (Lines{"early.OnDisable", "early.OnDestroy", "a.Awake", "a sees b: yes", "a.OnEnable",
                             "b.Awake", "b.OnEnable"}));
    EXPECT_EQ(builtInto, main);
    EXPECT_EQ(SceneManager::GetActiveScene(), main);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(main.RootCount(), 2);
    EXPECT_EQ(main.GetRootGameObjects()[0]->Name(), "main");
}

TEST_F(SceneTest, AnAdditiveLoadKeepsTheActiveScene) {
    const Scene first = SceneManager::LoadScene("0.LoadingScene");
    const Scene second = SceneManager::LoadScene("1.MainScene", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene(), first);
    EXPECT_EQ(GameObject::Create("new").GetScene(), first) << "new objects go to the active scene";
    EXPECT_TRUE(SceneManager::SetActiveScene(second));
    EXPECT_EQ(GameObject::Create("newer").GetScene(), second);
    EXPECT_EQ(SceneManager::GetSceneByName("0.LoadingScene"), first);
    EXPECT_EQ(SceneManager::GetSceneAt(1), second);
    EXPECT_THROW(SceneManager::GetSceneAt(2), ArgumentOutOfRangeException);
    // A default-constructed scene refers to nothing, and it is refused with false rather than an
    // exception.
    EXPECT_FALSE(SceneManager::SetActiveScene(Scene()));
}

TEST_F(SceneTest, KeptObjectsSurviveSingleLoads) {
    auto& pool = GameObject::Create("pool");
    auto& child = GameObject::Create("child", &pool.GetTransform());
    // Only roots can be kept. The call on the child is refused with a warning, and keeping the
    // pool afterwards carries the child along with it.
    Object::DontDestroyOnLoad(child);
    EXPECT_TRUE(log.Contains(LogType::Warning, "root GameObjects"));
    Object::DontDestroyOnLoad(pool);
    Handle<GameObject> kept = &pool;
    SceneManager::LoadScene("0.LoadingScene");
    SceneManager::LoadScene("1.MainScene");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetScene().Name(), "DontDestroyOnLoad");
    // Comparing addresses shows that the original child survived both loads, not a new object with
    // the same path.
    EXPECT_EQ(GameObject::Find("pool/child"), &child);
    EXPECT_EQ(SceneManager::SceneCount(), 1) << "the kept scene is not counted";
}

TEST_F(SceneTest, LoadingErrorsAreReported) {
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), ArgumentException);
    EXPECT_THROW(SceneManager::RegisterScene("1.MainScene", [](Scene) {}), DuplicateKeyException);
    // Registration does not run the builder, so the nested load is attempted only by the LoadScene
    // call below, and the resulting error passes out through that call.
    SceneManager::RegisterScene("Recursive", [](Scene) { SceneManager::LoadScene("0.LoadingScene"); });
    EXPECT_THROW(SceneManager::LoadScene("Recursive"), InvalidOperationException);
}

TEST_F(SceneTest, ABuilderThatThrowsLeavesNothingOfItsScene) {
    SceneManager::RegisterScene("Broken", [this](Scene) {
        GameObject::Create("half").AddComponent<Probe>(trace, "half");
        throw std::runtime_error("broken asset");
    });
    SceneManager::LoadScene("0.LoadingScene");
    trace->clear();
    // An additive load leaves the current scene in place, so the failure can be checked against a
    // scene that must remain loaded and active. The probe made before the throw gets neither Awake
    // nor OnDestroy.
    EXPECT_THROW(SceneManager::LoadScene("Broken", LoadSceneMode::Additive), std::runtime_error);
    EXPECT_TRUE(trace->empty()) << "nothing of the broken scene woke";
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(GameObject::Find("half"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "0.LoadingScene");
}

TEST_F(SceneTest, AsyncLoadsAndUnloadsHappenNextFrame) {
    auto load = SceneManager::LoadSceneAsync("1.MainScene", LoadSceneMode::Additive);
    // Nothing has changed yet: the scene count stays at 1 until a frame runs.
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    Frames(1);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(load.Result().Name(), "1.MainScene");

    trace->clear();
    auto unload = SceneManager::UnloadSceneAsync("1.MainScene");
    EXPECT_FALSE(unload.IsCompleted());
    Frames(1);
    EXPECT_TRUE(unload.IsCompletedSuccessfully());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // Teardown goes object by object, with OnDisable directly before OnDestroy for each.
    EXPECT_EQ(*trace, (Lines{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));

    // Asynchronous calls report errors through a task that is faulted at once, without waiting for
    // a frame; the synchronous LoadScene throws for the same name.
    EXPECT_TRUE(SceneManager::LoadSceneAsync("Nowhere").IsFaulted());
    auto last = SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
    EXPECT_TRUE(last.IsFaulted()) << "the only loaded scene stays";
    // Reading the result of a faulted task rethrows its error, which reveals the exception type.
    EXPECT_THROW(last.Result(), InvalidOperationException);
    EXPECT_TRUE(SceneManager::UnloadSceneAsync("Nowhere").IsFaulted());
}

TEST_F(SceneTest, UnloadingTheActiveScenePicksAnotherAndSignals) {
    std::vector<std::string> events;
    SceneManager::SceneLoaded().Add([&](Scene s, LoadSceneMode) { events.push_back("loaded " + s.Name()); });
    SceneManager::SceneUnloaded().Add([&](Scene) { events.push_back("unloaded"); });
    SceneManager::ActiveSceneChanged().Add([&](Scene, Scene to) { events.push_back("active " + to.Name()); });
    SceneManager::LoadScene("0.LoadingScene");
    SceneManager::LoadScene("1.MainScene", LoadSceneMode::Additive);
    auto unload = SceneManager::UnloadSceneAsync("0.LoadingScene");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "1.MainScene");
    // The first load replaces the untitled scene, so it signals unloaded, active and loaded in
    // that order. The additive load signals only loaded. Unloading the active scene moves the
    // active role to the remaining scene before the unload itself is signalled.
    EXPECT_EQ(events, (Lines{"unloaded", "active 0.LoadingScene", "loaded 0.LoadingScene",
                             "loaded 1.MainScene", "active 1.MainScene", "unloaded"}));
}

}  // namespace
}  // namespace Engine
