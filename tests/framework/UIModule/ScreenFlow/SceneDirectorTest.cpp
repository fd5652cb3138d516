/*
 * Loads small test scenes through the scene director and checks the order of its steps: the start
 * signal goes out under the old name, the current name changes, the scene loads, the old scene's
 * assets are released, and the finish signal follows. The fixture lists the scenes in the asset
 * catalog and registers a builder for each, and two subscribers write a journal line per signal
 * with the scene name seen at that moment. Tests that depend on the previous scene first load a
 * known one and clear the journal, because the current name is read from the class and carries
 * over from load to load.
 */
#include "framework/UIModule/ScreenFlow/SceneDirector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/Tasks.h"
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/UIModule/ScreenFlow/ScreenHelper.h"
#include "framework/UIModule/ScreenFlow/Signals/ScreenFlowSignals.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow {
namespace {

using Engine::SceneManager::GetActiveScene;
using Engine::SceneManager::GetSceneByName;
using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

// Never created; only its type name is used, as the second half of a screen id.
class HomeScreenView {};

class SceneDirectorTest : public Engine::Testing::AssetFixture {
protected:
    SceneDirectorTest() {
        Index({
            R"({"key": "Icon", "type": "Sprite", "data": {"width": 2, "height": 2}})",
            R"({"key": "1.MainScene", "type": "Scene"})",
            R"({"key": "Level", "type": "Scene"})",
            R"({"key": "Extra", "type": "Scene"})",
            R"({"key": "Broken", "type": "Scene"})",
        });
        for (const char* name : {"1.MainScene", "Level", "Extra"})
            Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {});
        // Listed in the catalog like the others, but its builder throws, so the load fails after
        // the scene has been found.
        Engine::SceneManager::RegisterScene("Broken", [](Engine::Scene) {
            throw Engine::InvalidOperationException("The scene cannot be built.");
        });
        bus->DeclareSignal<Signals::StartLoadingNewSceneSignal>();
        bus->DeclareSignal<Signals::FinishLoadingNewSceneSignal>();
        // What the screen manager would see: the current name when each signal arrives.
        subscriptions.push_back(bus->Subscribe<Signals::StartLoadingNewSceneSignal>(
            [this] { journal.push_back("start while " + SceneDirector::CurrentSceneName()); }));
        // Reads the active scene and not the current name, which changes before loading; the line
        // therefore proves that the scene was active when the signal arrived.
        subscriptions.push_back(bus->Subscribe<Signals::FinishLoadingNewSceneSignal>(
            [this] { journal.push_back("finish in " + GetActiveScene().Name()); }));
    }

    // A template because the loads return tasks with different results. It is also true for a
    // failed task, and false if 20 frames pass first.
    template <class T>
    bool Finish(const Engine::Task<T>& task) {
        return Loop().RunUntil([&] { return task.IsCompleted(); }, 20);
    }

    std::shared_ptr<Engine::SignalBus> bus = std::make_shared<Engine::SignalBus>();
    std::shared_ptr<AssetLibrary::GameAssets> assets = std::make_shared<AssetLibrary::GameAssets>(catalog);
    // Built from bus and assets, so it has to be declared after both.
    SceneDirector director{bus, assets};
    // Keeps the subscriptions for the whole test.
    std::vector<Engine::Subscription> subscriptions;
    Lines journal;
};

TEST_F(SceneDirectorTest, ASceneLoadIsAnnouncedNamedLoadedAndReleasesWhatTheOldSceneLoaded) {
    ASSERT_TRUE(Finish(director.LoadSingleSceneAsync("Level")));
    journal.clear();
    // Requested while Level is current, which ties the sprite to that scene; the one frame below
    // lets it arrive.
    auto icon = assets->LoadAssetAsync<Engine::Sprite>("Icon");
    Frames(1);
    ASSERT_EQ(catalog.ReferenceCount("Icon"), 1) << "tracked for Level, where it arrived";

    // Not awaited yet, so the next checks see the load under way: already renamed, with the sprite
    // still held at a count of 1.
    auto load = director.LoadSingleSceneAsync("1.MainScene");
    EXPECT_THAT(journal, ElementsAre("start while Level")) << "the old name while the start signal runs";
    EXPECT_EQ(SceneDirector::CurrentSceneName(), "1.MainScene") << "renamed before the scene loads";
    EXPECT_EQ(ScreenHelper::GetScreenId<HomeScreenView>(), "1.MainScene/HomeScreenView");
    EXPECT_EQ(catalog.ReferenceCount("Icon"), 1);
    ASSERT_TRUE(Finish(load));
    EXPECT_THAT(journal, ElementsAre("start while Level", "finish in 1.MainScene"));
    EXPECT_EQ(catalog.ReferenceCount("Icon"), 0) << "released with the old scene";
    const SceneDirector::SceneHandle handle = load.Result();
    ASSERT_TRUE(handle.IsValid());
    EXPECT_EQ(handle.Result()->GetScene(), GetActiveScene());
}

// The same call gives "1.MainScene/HomeScreenView" and then "Level/HomeScreenView", so an id
// formed earlier does not match one formed after a scene change.
TEST_F(SceneDirectorTest, ScreenIdsCarryTheSceneThatIsCurrentWhenTheyAreFormed) {
    ASSERT_TRUE(Finish(director.LoadSingleSceneAsync("1.MainScene")));
    EXPECT_EQ(ScreenHelper::GetScreenId<HomeScreenView>(), "1.MainScene/HomeScreenView");
    ASSERT_TRUE(Finish(director.LoadSingleSceneAsync("Level")));
    EXPECT_EQ(ScreenHelper::GetScreenId<HomeScreenView>(), "Level/HomeScreenView");
}

TEST_F(SceneDirectorTest, AFailedLoadFailsTheCallKeepsTheFailedNameAndSendsNoFinish) {
    // Two ways to fail: the catalog has no entry for "Nowhere", and the builder of "Broken"
    // throws.
    for (const char* scene : {"Nowhere", "Broken"}) {
        SCOPED_TRACE(scene);
        journal.clear();
        auto load = director.LoadSingleSceneAsync(scene);
        ASSERT_TRUE(Finish(load));
        EXPECT_TRUE(load.IsFaulted());
        // The name is set before loading and is not put back on failure.
        EXPECT_EQ(SceneDirector::CurrentSceneName(), scene);
        // One line means that no finish signal came, and it makes the access to journal[0] valid.
        ASSERT_EQ(journal.size(), 1u);
        // Only the beginning is compared, as the old name differs per round: the second starts
        // while "Nowhere" is still current.
        EXPECT_TRUE(journal[0].starts_with("start while "));
    }
}

TEST_F(SceneDirectorTest, SeveralScenesLoadTheFirstAloneAddTheOthersAndActivateTheNamedOne) {
    ASSERT_TRUE(Finish(director.LoadSingleSceneAsync("1.MainScene")));
    journal.clear();
    // The scene to activate is the second in the list, which separates the two rules: Level, the
    // first, replaces the old scene, and Extra is added and then made active.
    auto load = director.LoadMultipleSceneAsync("Extra", {"Level", "Extra"});
    EXPECT_EQ(SceneDirector::CurrentSceneName(), "Extra");
    ASSERT_TRUE(Finish(load));
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_FALSE(GetSceneByName("1.MainScene").IsValid()) << "replaced by the first";
    EXPECT_TRUE(GetSceneByName("Level").IsValid());
    EXPECT_EQ(GetActiveScene().Name(), "Extra");
    EXPECT_THAT(journal, ElementsAre("start while 1.MainScene", "finish in Extra"));

    // The scenes it loaded can be unloaded again, without signals or a new name.
    journal.clear();
    ASSERT_TRUE(Finish(director.UnloadSceneAsync("Extra")));
    EXPECT_FALSE(GetSceneByName("Extra").IsValid());
    EXPECT_TRUE(journal.empty());
    // Unloading does not touch the name, even when it names the scene just removed.
    EXPECT_EQ(SceneDirector::CurrentSceneName(), "Extra");

    ASSERT_TRUE(Finish(director.LoadMultipleSceneAsync("1.MainScene", {"1.MainScene"})));
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 1) << "one name loads in single mode";
    EXPECT_EQ(GetActiveScene().Name(), "1.MainScene");

    journal.clear();
    // An empty list is rejected before the first step, so the name stays "1.MainScene" and does
    // not become "Level".
    auto none = director.LoadMultipleSceneAsync("Level", {});
    EXPECT_TRUE(none.IsFaulted());
    EXPECT_THROW(none.Result(), Engine::ArgumentException);
    EXPECT_TRUE(journal.empty()) << "nothing announced";
    EXPECT_EQ(SceneDirector::CurrentSceneName(), "1.MainScene");
}

// The journal has the same form as after LoadSingleSceneAsync(), so subscribers need not know
// which loader ran.
TEST_F(SceneDirectorTest, TheEngineLoaderLoadsByNameWithTheSameSignals) {
    ASSERT_TRUE(Finish(director.LoadSingleSceneAsync("Level")));
    journal.clear();
    auto load = director.LoadSingleSceneDirectAsync("Extra");
    ASSERT_TRUE(Finish(load));
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(GetActiveScene().Name(), "Extra");
    EXPECT_THAT(journal, ElementsAre("start while Level", "finish in Extra"));
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow
