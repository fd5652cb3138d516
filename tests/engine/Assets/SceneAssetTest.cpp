/*
 * Exercises loading, activating and unloading scenes through the catalogue, for scenes made from a
 * JSON document and scenes made by registered code. A load returns a handle at once and the work
 * happens in later frames, so the tests step the loop before they read the status. The handle's
 * result is a scene instance that can be activated separately and that ties the scene to the
 * catalogue's reference count. Failures arrive in the handle as an exception, except for
 * activation after release, which throws directly.
 */
#include <gtest/gtest.h>

#include "engine/Assets/AssetErrors.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Scene/SceneSystem.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Engine::Testing {
namespace {

class SceneAssetTest : public AssetFixture {
protected:
    // The three entries differ in where the scene comes from: Level has a document path, Menu
    // names a builder that differs from its key, and Lost has neither, so its key is tried as the
    // builder name and nothing is found.
    SceneAssetTest() {
        files.Write("Scenes/Level.json", R"({"roots": [
            {"name": "Canvas", "children": [{"name": "OkButton", "components": [{"type": "ButtonStub"}]}]},
            {"name": "Logic", "components": [{"type": "Spinner", "fields": {"okButton": "Canvas/OkButton"}}]}]})");
        Index({R"({"key": "Level", "type": "Scene", "path": "Scenes/Level"})",
               R"({"key": "Menu", "type": "Scene", "scene": "MenuBuilt"})",
               R"({"key": "Lost", "type": "Scene"})"});
        SceneManager::RegisterScene("MenuBuilt", [](Scene) { GameObject::Create("MenuRoot"); });
    }
};

TEST_F(SceneAssetTest, DocumentSceneLoadsActiveWithItsRootsAndReferences) {
    auto handle = catalog.LoadSceneAsync("Level");
    // The load may not finish inside the call, so a caller has time to attach to the handle before
    // anything happens.
    EXPECT_FALSE(handle.IsDone());
    Frames(1);
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << MessageOf(handle.OperationException());
    Scene scene = handle.Result()->GetScene();
    ASSERT_TRUE(scene.IsLoaded());
    EXPECT_EQ(scene.Name(), "Level");
    EXPECT_EQ(SceneManager::GetActiveScene(), scene);
    auto roots = scene.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "Canvas");
    auto* spinner = roots[1]->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->okButton->GetGameObject().GetScene(), scene) << "references lead into the scene";
    // Built in the frame's EarlyUpdate, the scene's components run from that frame's Update on.
    EXPECT_EQ(spinner->updates, 1);
    Frames(3);
    EXPECT_EQ(spinner->updates, 4);
}

TEST_F(SceneAssetTest, WithoutActivationTheSceneWaitsForActivate) {
    auto handle = catalog.LoadSceneAsync("Level", LoadSceneMode::Single, false);
    // Done here means ready to activate: the handle has its result, yet no scene named Level
    // exists.
    Frames(2);
    ASSERT_TRUE(handle.IsDone());
    std::shared_ptr<SceneInstance> instance = handle.Result();
    EXPECT_FALSE(instance->IsActivated());
    EXPECT_FALSE(instance->GetScene().IsValid());
    EXPECT_FALSE(SceneManager::GetSceneByName("Level").IsValid());

    // Activation is work for a coming frame too, so the task is still open until the loop has
    // stepped.
    Task<> activation = instance->ActivateAsync();
    EXPECT_FALSE(activation.IsCompleted());
    Frames(1);
    ASSERT_TRUE(activation.IsCompletedSuccessfully());
    EXPECT_TRUE(instance->IsActivated());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Level");
}

TEST_F(SceneAssetTest, UnloadRemovesTheSceneAndReleasesItsLoad) {
    // Additive keeps the scene that was loaded before, which the unload needs because the last
    // loaded scene can't be removed.
    auto level = catalog.LoadSceneAsync("Level", LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(level.Result()->GetScene().IsLoaded());
    EXPECT_EQ(catalog.ReferenceCount("Level"), 1) << "the document is held by the scene load";
    auto unload = catalog.UnloadSceneAsync(level);
    Frames(1);
    ASSERT_EQ(unload.Status(), AsyncOperationStatus::Succeeded) << MessageOf(unload.OperationException());
    EXPECT_FALSE(SceneManager::GetSceneByName("Level").IsValid());
    // Unloading gives up the load as well: the caller's handle turns invalid and the document's
    // count drops from 1 to 0, with no separate Release.
    EXPECT_FALSE(level.IsValid());
    EXPECT_EQ(catalog.ReferenceCount("Level"), 0);
}

TEST_F(SceneAssetTest, UnloadingTheLastSceneFailsAndKeepsTheLoad) {
    // The default mode replaces the other scenes, so Level is the last one loaded and its unload
    // must be refused. The handle stays valid, so the caller still owns the load.
    auto level = catalog.LoadSceneAsync("Level");
    Frames(1);
    auto unload = catalog.UnloadSceneAsync(level);
    Frames(1);
    EXPECT_EQ(unload.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(MessageOf(unload.OperationException()), "Unloading the last loaded scene is not supported.");
    EXPECT_TRUE(level.IsValid());
}

TEST_F(SceneAssetTest, BuilderScenesLoadByTheirRegisteredName) {
    auto menu = catalog.LoadSceneAsync("Menu");
    auto lost = catalog.LoadSceneAsync("Lost");
    // An unknown key does not throw at the call. It gives a handle that fails, just as a missing
    // builder does.
    auto notScene = catalog.LoadSceneAsync("Nowhere");
    Frames(1);
    ASSERT_EQ(menu.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(menu.Result()->GetScene().Name(), "MenuBuilt");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(lost.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(MessageOf(lost.OperationException()), "The scene 'Lost' has no registered builder.");
    EXPECT_EQ(notScene.Status(), AsyncOperationStatus::Failed);
}

TEST_F(SceneAssetTest, ASceneIsNotAnAsset) {
    auto handle = catalog.LoadAssetAsync("Level");
    Frames(1);
    // The wrong kind of load fails with a message that names the right call, so the test looks for
    // that hint and not for the full text.
    EXPECT_NE(MessageOf(handle.OperationException()).find("load it with LoadSceneAsync"), std::string::npos);
}

TEST_F(SceneAssetTest, ActivatingAfterReleaseFails) {
    auto handle = catalog.LoadSceneAsync("Level", LoadSceneMode::Single, false);
    Frames(1);
    // The shared pointer keeps the instance alive after the handle is released, which is what
    // makes a late Activate possible. It must throw and leave no scene behind, since the load no
    // longer belongs to the caller.
    std::shared_ptr<SceneInstance> instance = handle.Result();
    handle.Release();
    EXPECT_THROW(instance->Activate(), InvalidOperationException);
    EXPECT_FALSE(SceneManager::GetSceneByName("Level").IsValid());
}

}  // namespace
}  // namespace Engine::Testing
