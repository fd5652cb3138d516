/*
 * Tests an asset service that sits on a catalogue and keeps track of what is loading, what is
 * loaded and which keys go with which scene. The fixture indexes a small set of assets, and the
 * tests request, share, release and unload them by key, guid or label. Loads normally finish when
 * Frames steps the loop, so the state is checked before and after that step. The catalogue's
 * reference count shows whether the service holds exactly what it should and gives it all back.
 */
#include "framework/AssetLibrary/GameAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Assets/AssetErrors.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "framework/AssetLibrary/ComponentReference.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Grundwerk::Scripts::AssetLibrary {
namespace {

using Engine::AssetType;
using Engine::AsyncOperationHandle;
using Engine::AsyncOperationStatus;
using Engine::GameObject;
using Engine::LogType;
using Engine::Sprite;
using Engine::Testing::ButtonStub;
using Engine::Testing::MessageOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compares by the length of the difference, so rounding in the transforms does not matter. The
// message prints both vectors, because the failed comparison alone would show only that length.
void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected) {
    EXPECT_LT((actual - expected).Magnitude(), 1e-4f)
        << actual.ToString() << " is not " << expected.ToString();
}

// The guids go into the index and also serve as runtime keys in the tests, so both uses must have
// the same text.
constexpr const char* kIconGuid = "3e1d6b0a-7c44-4f1e-9a2b-5d8c0e6f1a21";
constexpr const char* kButtonGuid = "9a7c2d1e-4b6f-4e3a-8d5c-1f0e9b2a3c47";
constexpr const char* kBrokenGuid = "5c0b8e2f-1a3d-4c6e-9f7b-2d4a6c8e0b13";
constexpr const char* kStarGuid = "7e2a4c6b-8d0f-4b1a-9c3e-5f7a9b1d3e25";

class GameAssetsTest : public Engine::Testing::AssetFixture {
protected:
    GameAssetsTest() {
        // Only the Button prefab gets a file. Broken is indexed below with a path that has none,
        // so its load fails until a test writes the file.
        files.Write(
            "Prefabs/Button.json",
            R"({"name": "Button", "components": [{"type": "ButtonStub", "fields": {"label": "OK"}}]})");
        // The label Menu covers Icon, Button and Tune, of which Tune has no guid; Mixed covers
        // Broken and Star. Badge has no label. The label tests depend on these groups and on which
        // entries have a guid.
        Index({
            std::string(
                R"({"key": "Icon", "type": "Sprite", "data": {"width": 2, "height": 2}, "labels": ["Menu"],
                            "guid": ")") +
                kIconGuid + "\"}",
            std::string(R"({"key": "Button", "type": "Prefab", "path": "Prefabs/Button", "labels": ["Menu"],
                            "guid": ")") +
                kButtonGuid + "\"}",
            R"({"key": "Tune", "type": "AudioClip", "data": {"length": 2.5}, "labels": ["Menu"]})",
            R"({"key": "Badge", "type": "Sprite", "data": {"width": 1, "height": 1}})",
            std::string(R"({"key": "Broken", "type": "Prefab", "path": "Prefabs/Broken", "labels": ["Mixed"],
                            "guid": ")") +
                kBrokenGuid + "\"}",
            std::string(
                R"({"key": "Star", "type": "Sprite", "data": {"width": 1, "height": 1}, "labels": ["Mixed"],
                            "guid": ")") +
                kStarGuid + "\"}",
            R"({"key": "1.MainScene", "type": "Scene"})",
            R"({"key": "Level", "type": "Scene"})",
        });
        // Besides their index entries the scenes need a builder under the same name. The first
        // builds nothing; Level creates one root object.
        Engine::SceneManager::RegisterScene("1.MainScene", [](Engine::Scene) {});
        Engine::SceneManager::RegisterScene("Level", [](Engine::Scene) { GameObject::Create("LevelRoot"); });
    }

    // Can take the catalogue here because the base fixture's members are constructed before this
    // one.
    GameAssets assets{catalog};
};

TEST_F(GameAssetsTest, RequestsOfOneKeyShareOneHandleAndOneReference) {
    auto first = assets.LoadAssetAsync<Sprite>("Icon");
    auto second = assets.LoadAssetAsync<Sprite>("Icon");
    EXPECT_TRUE(first == second);
    // Two requests, but one reference: the service takes it for the first and hands the same
    // handle to the second.
    EXPECT_EQ(catalog.ReferenceCount("Icon"), 1);
    EXPECT_EQ(assets.GetLoadingAssets().count("Icon"), 1u);
    EXPECT_FALSE(first.IsDone());

    Frames(1);
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    // On completion the key moves from the loading record to the loaded one, so it is not held in
    // both.
    EXPECT_THAT(assets.GetLoadingAssets(), IsEmpty());
    EXPECT_EQ(assets.LoadedAssets().count("Icon"), 1u);

    auto later = assets.LoadAssetAsync<Sprite>("Icon");
    EXPECT_TRUE(later == first);
    EXPECT_TRUE(later.IsDone()) << "a request after completion gets the stored handle";
    EXPECT_EQ(catalog.ReferenceCount("Icon"), 1);
}

TEST_F(GameAssetsTest, OneReleaseGivesTheSharedHandleBackAndTheNextRequestLoadsAgain) {
    auto first = assets.LoadAssetAsync<Sprite>("Icon");
    auto second = assets.LoadAssetAsync<Sprite>("Icon");
    Frames(1);
    // Requests are not counted, so this single release ends the handle for both callers. Code that
    // shares a key must not release it while another user still needs it.
    assets.ReleaseAsset("Icon");
    EXPECT_EQ(catalog.ReferenceCount("Icon"), 0);
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(second.IsValid());

    auto again = assets.LoadAssetAsync<Sprite>("Icon");
    // The new load has a handle of its own and needs a frame again; nothing of the released one is
    // reused.
    EXPECT_FALSE(again == first);
    EXPECT_FALSE(again.IsDone());
    Frames(1);
    EXPECT_NE(again.Result(), nullptr);
}

TEST_F(GameAssetsTest, AReleaseWhileLoadingCancelsTheLoadAndForgetsIt) {
    auto handle = assets.LoadAssetAsync<Sprite>("Icon");
    assets.ReleaseAsset("Icon");
    // Released before any frame has run. The frames give the cancelled load a chance to complete
    // late, which must not put it back into a record.
    Frames(2);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_THAT(assets.GetLoadingAssets(), IsEmpty());
    EXPECT_THAT(assets.LoadedAssets(), IsEmpty()) << "the cancelled load is not stored as loaded";
}

TEST_F(GameAssetsTest, AutoUnloadLoadsAreReleasedWithTheSceneActiveAtTheirCompletion) {
    Engine::SceneManager::LoadScene("1.MainScene");
    auto icon = assets.LoadAssetAsync<Sprite>("Icon");
    Frames(1);
    // Later requests, whatever their target scene, neither add nor move the record.
    static_cast<void>(assets.LoadAssetAsync<Sprite>("Icon", true, "Other"));
    // The second argument turns auto-unload off, so Badge gets no scene record and must outlive
    // the scene's unload.
    auto kept = assets.LoadAssetAsync<Sprite>("Badge", false);
    Frames(1);
    EXPECT_THAT(assets.AssetsAutoUnloadByScene().at("1.MainScene"), ElementsAre("Icon"));
    EXPECT_EQ(assets.AssetsAutoUnloadByScene().size(), 1u);

    // Neither name has a record, so nothing is released and Icon keeps its one reference.
    assets.UnloadUnusedAssets("");
    assets.UnloadUnusedAssets("Never");
    EXPECT_EQ(catalog.ReferenceCount("Icon"), 1);

    assets.UnloadUnusedAssets("1.MainScene");
    EXPECT_EQ(catalog.ReferenceCount("Icon"), 0);
    EXPECT_FALSE(icon.IsValid());
    // The scene's entry is removed together with its keys, which is why a second call finds
    // nothing to do.
    EXPECT_TRUE(assets.AssetsAutoUnloadByScene().empty());
    EXPECT_TRUE(kept.IsValid()) << "a load without auto-unload stays";

    // Cleared so that the check below sees only what the second call logs.
    log.Clear();
    assets.UnloadUnusedAssets("1.MainScene");
    EXPECT_TRUE(log.Entries().empty()) << "the second call for the name does nothing";
}

TEST_F(GameAssetsTest, AKeyReleasedByHandOnlyWarnsWhenItsSceneIsUnloaded) {
    Engine::SceneManager::LoadScene("1.MainScene");
    static_cast<void>(assets.LoadAssetAsync<Sprite>("Icon"));
    Frames(1);
    // Releasing by hand leaves the key in the scene's record. The unload then tries to release it
    // once more, and that shows up as a warning, not a failure.
    assets.ReleaseAsset("Icon");
    assets.UnloadUnusedAssets("1.MainScene");
    EXPECT_TRUE(
        log.Contains(LogType::Warning,
                     "[GameAssets] Cannot ReleaseAsset RuntimeKey 'Icon': It is not loading or loaded."));
}

TEST_F(GameAssetsTest, ASceneIsRecordedUnderItsOwnNameAndUnloadedWithIt) {
    auto level = assets.LoadSceneAsync("Level", Engine::LoadSceneMode::Additive);
    Frames(1);
    ASSERT_EQ(level.Status(), AsyncOperationStatus::Succeeded) << MessageOf(level.OperationException());
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName("Level").IsLoaded());
    EXPECT_EQ(assets.LoadedScenes().count("Level"), 1u);
    // The scene's name is both the record's name and the only key in it, so unloading what belongs
    // to Level also unloads the scene itself.
    EXPECT_THAT(assets.AssetsAutoUnloadByScene().at("Level"), ElementsAre("Level"));

    assets.UnloadUnusedAssets("Level");
    // Unloading a scene takes a frame, so the scene and the handle are checked only after it.
    Frames(1);
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("Level").IsValid());
    EXPECT_FALSE(level.IsValid());
    EXPECT_THAT(assets.LoadedScenes(), IsEmpty());
}

TEST_F(GameAssetsTest, KeysThatAreNotHeldOnlyWarn) {
    const std::string warning =
        "[GameAssets] Cannot ReleaseAsset RuntimeKey 'Badge': It is not loading or loaded.";
    assets.ReleaseAsset("Badge");
    EXPECT_THAT(log.Messages(LogType::Warning), ElementsAre(warning));
    // The log is cleared between the two calls because ElementsAre accepts exactly one warning.
    // Both calls give the same text, so the scene unload also speaks of ReleaseAsset.
    log.Clear();
    auto unload = assets.UnloadSceneAsync("Badge");
    EXPECT_FALSE(unload.IsValid());
    EXPECT_THAT(log.Messages(LogType::Warning), ElementsAre(warning));
}

TEST_F(GameAssetsTest, UnloadingAnAssetKeyAsASceneLeavesTheAssetLoaded) {
    auto icon = assets.LoadAssetAsync<Sprite>("Icon");
    Frames(1);
    // The key is held, so this gives an error where an unknown key gives a warning. The asset's
    // handle and its record are left alone.
    auto unload = assets.UnloadSceneAsync("Icon");
    EXPECT_FALSE(unload.IsValid());
    EXPECT_TRUE(log.Contains(LogType::Error, "[GameAssets] Unable to Unload Scene Icon"));
    EXPECT_TRUE(icon.IsValid());
    EXPECT_EQ(assets.LoadedAssets().count("Icon"), 1u);
}

TEST_F(GameAssetsTest, AFailedLoadIsForgottenSoThatALaterRequestLoadsAgain) {
    auto failed = assets.LoadAssetAsync<GameObject>("Broken");
    // The task is taken before the load fails, so the exception can still be read from it after
    // the service has given its reference back.
    auto awaited = failed.ToTask();
    Frames(1);
    ASSERT_TRUE(awaited.IsFaulted());
    EXPECT_THAT(MessageOf(awaited.Exception()), ::testing::HasSubstr("was not found"));
    EXPECT_THAT(assets.GetLoadingAssets(), IsEmpty());
    EXPECT_THAT(assets.LoadedAssets(), IsEmpty());
    EXPECT_TRUE(assets.AssetsAutoUnloadByScene().empty());
    EXPECT_EQ(catalog.ReferenceCount("Broken"), 0) << "its reference is given back";

    // The prefab's name differs from its key, so reading Mended proves that the retry opened the
    // new file.
    files.Write("Prefabs/Broken.json", R"({"name": "Mended"})");
    auto retried = assets.LoadAssetAsync<GameObject>("Broken");
    Frames(1);
    ASSERT_NE(retried.Result(), nullptr);
    EXPECT_EQ(retried.Result()->Name(), "Mended");
}

TEST_F(GameAssetsTest, ARequestOfAnotherTypeIsRefusedAndTheStoredLoadStays) {
    auto sprite = assets.LoadAssetAsync<Sprite>("Icon");
    // The sprite must be loaded first, so that the second request meets a finished handle of
    // another type.
    Frames(1);
    auto clip = assets.LoadAssetAsync<Engine::AudioClip>("Icon");
    EXPECT_FALSE(clip.IsValid());
    EXPECT_TRUE(log.Contains(LogType::Error, "Unable to load load assets Icon, error: "));
    EXPECT_TRUE(sprite.IsValid());
    assets.ReleaseAsset("Icon");
    // One release brings the count to 0, so the refused request took no reference.
    EXPECT_EQ(catalog.ReferenceCount("Icon"), 0);
}

TEST_F(GameAssetsTest, PreloadGivesOneHandlePerKeyInOrderRecordedUnderTheTargetScene) {
    try {
        // An empty key list is refused with an exception. FAIL is reached only if nothing was
        // thrown.
        static_cast<void>(assets.PreloadAsync<Sprite>("Shop", {}));
        FAIL() << "no keys must be refused";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "keys");
    }

    // With void as the type, one call can mix sprites and an audio clip. No scene called Shop is
    // registered: the target is just the name under which the keys are recorded.
    auto handles = assets.PreloadAsync<void>("Shop", {"Badge", "Icon", "Tune"});
    Frames(1);
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_EQ(handles[0].DebugName(), "Badge");
    EXPECT_EQ(handles[1].DebugName(), "Icon");
    EXPECT_EQ(handles[2].DebugName(), "Tune");
    // The record keeps the order in which the keys were given.
    EXPECT_THAT(assets.AssetsAutoUnloadByScene().at("Shop"), ElementsAre("Badge", "Icon", "Tune"));
}

TEST_F(GameAssetsTest, ForceLoadGivesTheAssetWithoutSteppingTheLoop) {
    // Finishes the load inside the call; the frame count of 0 at the end confirms that the loop
    // was not stepped.
    std::shared_ptr<Sprite> sprite = assets.ForceLoadAsset<Sprite>("Icon");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "Icon");
    EXPECT_EQ(assets.LoadedAssets().count("Icon"), 1u);
    EXPECT_EQ(assets.ForceLoadAsset<Sprite>("Icon"), sprite) << "an asset already loaded comes at once";
    // A failed load gives null here and does not throw, so callers have to check the result.
    EXPECT_EQ(assets.ForceLoadAsset<GameObject>("Broken"), nullptr);
    EXPECT_EQ(Loop().FrameCount(), 0);
}

TEST_F(GameAssetsTest, ALabelLoadRecordsOnlyTheKeysThatAreGuidsOfOneAsset) {
    auto label = assets.LoadAssetsByLabelAsync("Menu");
    // Menu has three assets, but Tune has no guid and is not recorded. It is still loaded and is
    // held by the label's handle alone.
    EXPECT_EQ(assets.GetLoadingAssets().size(), 2u);
    EXPECT_EQ(assets.GetLoadingAssets().count(kIconGuid), 1u);
    EXPECT_EQ(assets.GetLoadingAssets().count(kButtonGuid), 1u);
    Frames(1);
    ASSERT_EQ(label.Status(), AsyncOperationStatus::Succeeded) << MessageOf(label.OperationException());
    ASSERT_EQ(label.Result()->size(), 3u) << "every asset of the label is loaded";
    EXPECT_THAT(assets.GetLoadingAssets(), IsEmpty());
    EXPECT_EQ(assets.LoadedAssets().size(), 2u);
    // A label load makes no scene record, so unloading a scene will not release these assets.
    EXPECT_TRUE(assets.AssetsAutoUnloadByScene().empty());

    // The recorded key is shared with later requests.
    auto icon = assets.LoadAssetAsync<Sprite>(AssetReference(kIconGuid));
    // Done at once, because the guid finds the load that the label request recorded. It adds no
    // reference.
    EXPECT_TRUE(icon.IsDone());
    EXPECT_EQ(icon.Result()->name, "Icon");

    // The label's handle and the service hold one reference each.
    assets.ReleaseAsset(kIconGuid);
    assets.ReleaseAsset(kButtonGuid);
    EXPECT_EQ(catalog.ReferenceCount("Icon"), 1);
    label.Release();
    EXPECT_EQ(catalog.ReferenceCount("Icon"), 0);
    EXPECT_EQ(catalog.ReferenceCount("Tune"), 0);
}

TEST_F(GameAssetsTest, ALabelLoadWithAFailingAssetRecordsTheOthersAndFails) {
    auto label = assets.LoadAssetsByLabelAsync("Mixed");
    Frames(1);
    // One failing asset fails the whole label load, yet Star, which loaded, is recorded and stays
    // usable.
    EXPECT_EQ(label.Status(), AsyncOperationStatus::Failed);
    EXPECT_THAT(MessageOf(label.OperationException()), ::testing::HasSubstr("Broken"));
    EXPECT_THAT(assets.GetLoadingAssets(), IsEmpty());
    EXPECT_EQ(assets.LoadedAssets().count(kStarGuid), 1u);
    EXPECT_EQ(assets.LoadedAssets().count(kBrokenGuid), 0u) << "a failed load is not recorded";
    // A failed label handle still holds references and has to be released. Star then has only the
    // service's reference left, which goes with its guid.
    label.Release();
    EXPECT_EQ(catalog.ReferenceCount("Star"), 1) << "the recorded load is the service's";
    assets.ReleaseAsset(kStarGuid);
    EXPECT_EQ(catalog.ReferenceCount("Star"), 0);
}

TEST_F(GameAssetsTest, ALabelLoadFinishesInsideWaitForCompletion) {
    auto label = assets.LoadAssetsByLabelAsync("Menu");
    // No frame is stepped, so both the loads and their recording must be done by the time this
    // returns.
    label.WaitForCompletion();
    EXPECT_EQ(label.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(assets.LoadedAssets().size(), 2u);
}

TEST_F(GameAssetsTest, AReferenceWithAnInvalidKeyIsRefused) {
    const AssetReference bad("not-a-guid");
    const std::string message = "RuntimeKey is not valid for '[not-a-guid]'.";
    // Runs the load and the release through the same check, since both must refuse the key with
    // the same message.
    for (int call = 0; call < 2; ++call) {
        try {
            if (call == 0)
                static_cast<void>(assets.LoadAssetAsync<Sprite>(bad));
            else
                assets.ReleaseAsset(bad);
            // ADD_FAILURE lets the loop go on to the second call, where FAIL would leave the test
            // at the first.
            ADD_FAILURE() << "call " << call << " must throw";
        } catch (const Engine::InvalidKeyException& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST_F(GameAssetsTest, InstancesArePlacedAndGivenBack) {
    GameObject& parent = GameObject::Create("Parent");
    // The parent is away from the origin to show that positions are in world space. A copy at (1,
    // 2, 3) has x = -9 relative to this parent; a local position would have put it at x = 11.
    parent.GetTransform().SetPosition({10, 0, 0});
    const Engine::Quaternion turn = Engine::Quaternion::Euler(0, 90, 0);

    auto task = assets.InstantiateAsync("Button", {1, 2, 3}, turn, &parent.GetTransform());
    // Made from the guid, and its result is the component on the new instance, not the game
    // object.
    ComponentReference<ButtonStub> reference(kButtonGuid);
    auto button = reference.InstantiateAsync({4, 5, 6}, turn, &parent.GetTransform(), catalog);
    Frames(1);
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << MessageOf(task.Exception());
    GameObject* copy = task.Result().Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &parent.GetTransform());
    ExpectNear(copy->GetTransform().Position(), {1, 2, 3});

    ASSERT_EQ(button.Status(), AsyncOperationStatus::Succeeded) << MessageOf(button.OperationException());
    ButtonStub* stub = button.Result()->Get();
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->label, "OK");
    Engine::Transform& placed = stub->GetTransform();
    EXPECT_EQ(placed.Parent(), &parent.GetTransform());
    ExpectNear(placed.Position(), {4, 5, 6});
    EXPECT_NEAR(Engine::Quaternion::Angle(placed.Rotation(), turn), 0.0f, 0.01f);

    // The return value tells whether the object was an instance the catalogue had made; the plain
    // parent gives false.
    EXPECT_TRUE(assets.DestroyAssetInstance(*copy));
    EXPECT_FALSE(assets.DestroyAssetInstance(parent)) << "not made by the catalogue";
    // The second instance is given back through its handle, which becomes invalid. Both must be
    // returned before the prefab's count can reach 0.
    ComponentReference<ButtonStub>::ReleaseInstance(button, catalog);
    EXPECT_FALSE(button.IsValid());
    Frames(1);
    EXPECT_EQ(catalog.ReferenceCount("Button"), 0);
}

TEST_F(GameAssetsTest, DownloadsMergeTheAssetsOfTheirKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        MergeMode mode;
        AsyncOperationStatus status;
    };
    // Menu and Icon have Icon in common, so their intersection succeeds; Icon and Badge share
    // nothing and fail. UseFirst passes over Nothing, which matches no entry, and takes Badge. An
    // empty key list finds no asset and fails too.
    const Case cases[] = {
        {"intersection of a label and one of its keys",
         {"Menu", "Icon"},
         MergeMode::Intersection,
         AsyncOperationStatus::Succeeded},
        {"intersection of two assets",
         {"Icon", "Badge"},
         MergeMode::Intersection,
         AsyncOperationStatus::Failed},
        {"union of two assets", {"Icon", "Badge"}, MergeMode::Union, AsyncOperationStatus::Succeeded},
        {"first key that finds any",
         {"Nothing", "Badge"},
         MergeMode::UseFirst,
         AsyncOperationStatus::Succeeded},
        {"no keys", {}, MergeMode::Union, AsyncOperationStatus::Failed},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure message, as all cases share the same checks.
        SCOPED_TRACE(c.name);
        auto handle = assets.DownloadDependenciesAsync(c.keys, c.mode);
        EXPECT_FALSE(handle.IsDone()) << "completes on a later frame";
        Frames(1);
        EXPECT_EQ(handle.Status(), c.status);
        // Released in each round, including the failed cases, so that no handle is carried into
        // the next.
        handle.Release();
    }
    // The label overload needs no merge mode, as there is only one set of assets.
    auto label = assets.DownloadDependenciesAsync(AssetLabelReference{"Menu"});
    Frames(1);
    EXPECT_EQ(label.Status(), AsyncOperationStatus::Succeeded);
}

}  // namespace
}  // namespace Grundwerk::Scripts::AssetLibrary
