/*
 * Tests the asset catalogue against a scratch resource folder: loads by key, GUID and label,
 * shared references, tracked copies, and the errors of broken files and indexes. The fixtures
 * write the files and the index; a test then requests a handle, steps the frame loop and reads the
 * result. A load does not complete inside the request, so the frame step between request and
 * result is needed unless WaitForCompletion is used. Many tests follow an asset's reference count
 * through Release to see when the asset is let go.
 */
#include <gtest/gtest.h>

#include "engine/Assets/AssetErrors.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Scene/Transform.h"
#include "engine/Sequence/SequencePlayer.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Engine::Testing {
namespace {

const char* kButtonPrefab =
    R"({"name": "Button", "components": [{"type": "ButtonStub", "fields": {"label": "OK"}}]})";

// Starts each test with a small index of every kind of entry the tests need, some read from files
// and some described inline.
class AssetCatalogTest : public AssetFixture {
protected:
    AssetCatalogTest() {
        files.Write("Prefabs/Button.json", kButtonPrefab);
        files.Write("Texts/Hello.txt", "hello");
        // The file of "Broken" is not written, so its load fails although its entry is valid; it
        // shares the label "Mixed" with "Fine", which loads. The order of entries and labels
        // matters too, as the label and locator tests check positions.
        Index({
            R"({"key": "Button", "type": "Prefab", "path": "Prefabs/Button", "labels": ["UI", "Preload"],
                "guid": "0b9c2e4a-1d3f-4a5b-8c7d-6e5f4a3b2c1d"})",
            R"({"key": "Icon", "type": "Sprite", "data": {"width": 64, "height": 32, "pivot": [0, 0]},
                "labels": ["UI"]})",
            R"({"key": "Click", "type": "AudioClip", "data": {"length": 0.25}, "labels": ["Preload"]})",
            R"({"key": "Hello", "type": "Text", "path": "Texts/Hello"})",
            R"({"key": "Tuning", "type": "Json", "data": {"speed": 3}})",
            R"({"key": "Broken", "type": "Prefab", "path": "Prefabs/Missing", "labels": ["Mixed"]})",
            R"({"key": "Fine", "type": "Texture", "data": {"width": 8, "height": 8}, "labels": ["Mixed"]})",
        });
    }
};

TEST_F(AssetCatalogTest, LoadCompletesOnTheNextFrameWithTheAsset) {
    auto handle = catalog.LoadAssetAsync<Sprite>("Icon");
    // The handle is usable at once, but status and result stay empty until a frame has run, even
    // though this sprite needs no file.
    EXPECT_TRUE(handle.IsValid());
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    EXPECT_EQ(handle.Result(), nullptr);

    Frames(1);
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FLOAT_EQ(handle.PercentComplete(), 1.0f);
    auto sprite = handle.Result();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "Icon");
    // The inline size of 64 by 32 describes both the texture and the sprite's rectangle.
    EXPECT_EQ(sprite->texture->width, 64);
    EXPECT_FLOAT_EQ(sprite->rect.width, 64.0f);
    EXPECT_FLOAT_EQ(sprite->rect.height, 32.0f);
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0.0f);
    handle.Release();
    EXPECT_FALSE(handle.IsValid());
}

TEST_F(AssetCatalogTest, EachKindOfAssetLoads) {
    auto clip = catalog.LoadAssetAsync<AudioClip>("Click");
    auto text = catalog.LoadAssetAsync<TextAsset>("Hello");
    auto json = catalog.LoadAssetAsync<JsonAsset>("Tuning");
    auto texture = catalog.LoadAssetAsync<Texture2D>("Fine");
    auto prefab = catalog.LoadAssetAsync<Prefab>("Button");
    // One frame completes all five, so loads requested together do not wait for each other.
    Frames(1);
    EXPECT_FLOAT_EQ(clip.Result()->Length(), 0.25f);
    EXPECT_EQ(text.Result()->text, "hello");
    EXPECT_EQ(json.Result()->value.at("speed"), 3);
    EXPECT_EQ(texture.Result()->height, 8);
    ASSERT_NE(prefab.Result()->Root(), nullptr);
    // The root of a loaded prefab is a template to copy from and not an object of the scene; the
    // instance test below checks the opposite for a copy.
    EXPECT_TRUE(prefab.Result()->Root()->IsTemplate());
    EXPECT_EQ(prefab.Result()->Root()->GetComponent<ButtonStub>()->label, "OK");
    // The same load seen as the template's root.
    EXPECT_EQ(prefab.Convert<GameObject>().Result(), prefab.Result()->Root());
    // A wrong type is refused at the conversion itself and does not come back as a null result.
    EXPECT_THROW(prefab.Convert<Sprite>(), InvalidCastException);
}

// A sequence of the catalogue is what a sequence player plays (one type for both, so that this
// file can see the catalogue and the player at once).
TEST_F(AssetCatalogTest, ASequenceLoadsAsTheSequenceThatAPlayerPlays) {
    Index({
        R"({"key": "Intro", "type": "Sequence", "data": {"duration": 0.5}})",
        R"({"key": "Named", "type": "Sequence", "data": {"name": "Outro", "duration": 0.25}})",
        R"({"key": "Backwards", "type": "Sequence", "data": {"duration": -1}})",
    });
    // The negative duration is noticed only when the asset is built: the index is accepted, the
    // other two sequences load, and this one alone fails.
    auto intro = catalog.LoadAssetAsync<SequenceAsset>("Intro");
    auto named = catalog.LoadAssetAsync<SequenceAsset>("Named");
    auto broken = catalog.LoadAssetAsync<SequenceAsset>("Backwards");
    Frames(1);
    ASSERT_NE(intro.Result(), nullptr);
    EXPECT_EQ(intro.Result()->Name(), "Intro") << "named after its key";
    EXPECT_DOUBLE_EQ(intro.Result()->Duration(), 0.5);
    // A name in the data wins over the key "Named".
    EXPECT_EQ(named.Result()->Name(), "Outro");
    EXPECT_EQ(broken.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(MessageOf(broken.OperationException()).starts_with("Asset 'Backwards': "));

    auto& player = GameObject::Create("Player").AddComponent<SequencePlayer>(intro.Result());
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    // Forty frames have to cover the half second, which holds as long as a frame is longer than
    // 12.5 ms.
    Frames(40);
    EXPECT_FALSE(player.IsPlaying()) << "stopped at the end of the half second";
}

TEST_F(AssetCatalogTest, RequestsOfOneKeyShareOneLoadUntilTheLastRelease) {
    auto first = catalog.LoadAssetAsync<Prefab>("Button");
    auto second = catalog.LoadAssetAsync<Prefab>("Button");
    // Asked for by GUID and as another type, this still joins the load of the key, so the count
    // below is three and not one for each way of asking.
    auto byGuid = catalog.LoadAssetAsync<GameObject>("0b9c2e4a-1d3f-4a5b-8c7d-6e5f4a3b2c1d");
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == byGuid);
    EXPECT_EQ(catalog.ReferenceCount("Button"), 3);
    int completions = 0;
    first.OnCompleted([&](auto) { ++completions; });
    second.OnCompleted([&](auto) { ++completions; });
    Frames(1);
    // The load ran once, but every subscriber is called, whichever of the equal handles it used.
    EXPECT_EQ(completions, 2);
    // This handle only observes the root and does not keep it alive, so it can show when the
    // template is destroyed.
    Handle<GameObject> root = first.Result()->RootHandle();
    ASSERT_TRUE(root.IsAlive());

    // The count goes from 3 to 1 here, and the last handle alone keeps the template alive.
    first.Release();
    second.Release();
    EXPECT_EQ(catalog.ReferenceCount("Button"), 1);
    EXPECT_TRUE(byGuid.IsValid());
    EXPECT_TRUE(root.IsAlive());
    byGuid.Release();
    EXPECT_EQ(catalog.ReferenceCount("Button"), 0);
    EXPECT_FALSE(root.IsAlive()) << "the template is destroyed with the last reference";

    auto again = catalog.LoadAssetAsync<Prefab>("Button");
    EXPECT_FALSE(again.IsDone()) << "a new load starts";
    Frames(1);
    EXPECT_NE(again.Result()->Root(), nullptr);
    // The template is built anew, so the handle to the old root does not match it.
    EXPECT_NE(again.Result()->RootHandle(), root);
}

TEST_F(AssetCatalogTest, LateSubscriberIsCalledAtOnceAndOnlyOnce) {
    auto handle = catalog.LoadAssetAsync<Sprite>("Icon");
    Frames(1);
    int calls = 0;
    handle.OnCompleted([&](const AsyncOperationHandle<Sprite>& h) {
        ++calls;
        EXPECT_NE(h.Result(), nullptr);
    });
    // The load is already complete, so the callback runs inside OnCompleted, without waiting for a
    // frame; the two frames that follow must not call it again.
    EXPECT_EQ(calls, 1);
    Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(AssetCatalogTest, AwaitingGivesTheResultOrTheError) {
    std::shared_ptr<Sprite> sprite;
    std::string error;
    // The coroutine uses the captures through the lambda object, so the lambda must live until the
    // task has ended. Calling an unnamed lambda here would leave it with dangling references after
    // its first suspension.
    auto load = [&]() -> Task<> {
        sprite = co_await catalog.LoadAssetAsync<Sprite>("Icon");
        try {
            co_await catalog.LoadAssetAsync<Sprite>("Nowhere");
        } catch (const InvalidKeyException& e) {
            error = e.what();
        }
    };
    Task<> task = load();
    EXPECT_FALSE(task.IsCompleted());
    // The second load is requested only after the first has completed, so the task needs two
    // frames.
    Frames(2);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(error, "No asset found for key 'Nowhere' of type Sprite.");
}

TEST_F(AssetCatalogTest, WaitForCompletionFinishesTheLoadWithoutAFrame) {
    // Taken before the waits, so that the check below can show that none of them stepped the loop.
    const auto frame = Loop().FrameCount();
    auto prefab = catalog.LoadAssetAsync<Prefab>("Button");
    EXPECT_NE(prefab.WaitForCompletion(), nullptr);
    auto group = catalog.LoadAssetsAsync("UI");
    ASSERT_NE(group.WaitForCompletion(), nullptr);
    EXPECT_EQ(group.Result()->size(), 2u);
    auto copy = catalog.InstantiateAsync("Button");
    EXPECT_NE(copy.WaitForCompletion(), nullptr);
    EXPECT_EQ(Loop().FrameCount(), frame);

    // Inside a frame too (a component's callback waits for an asset).
    std::shared_ptr<TextAsset> text;
    // Here the wait happens while a frame is running. The guard makes it load only once, and the
    // subscription is disposed of because the callback refers to locals of this test.
    auto subscription = Loop().Add(FramePhase::Update, [&] {
        if (!text) text = catalog.LoadAssetAsync<TextAsset>("Hello").WaitForCompletion();
    });
    Frames(1);
    subscription.Dispose();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "hello");
}

// One way for a load to fail. The arrange step may be empty; kind must equal the error's kind
// exactly, while message need only occur in its text.
struct FailureCase {
    const char* name;
    std::function<void(ScratchResources&)> arrange;
    const char* key;
    bool typedAsSprite;
    const char* kind;
    const char* message;  // a part of the error's text
};

class LoadFailureTest : public AssetCatalogTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailureTest, CompletesWithTheErrorAndDoesNotStick) {
    const FailureCase& c = GetParam();
    // Changes the files after the fixture has written its index and before the load reads them, so
    // the index stays valid and only the asset is broken.
    if (c.arrange) c.arrange(files);
    // Both branches must have one type, so the typed handle is converted to the untyped one. Only
    // the wrong-type case needs the sprite request.
    auto handle = c.typedAsSprite ? AsyncOperationHandle<>(catalog.LoadAssetAsync<Sprite>(c.key))
                                  : catalog.LoadAssetAsync(c.key);
    EXPECT_FALSE(handle.IsDone()) << "a failure also completes on a later frame";
    Frames(1);
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(handle.Result(), nullptr);
    try {
        // An exception that is not an engine Exception is not caught here and fails the test.
        std::rethrow_exception(handle.OperationException());
    } catch (const Exception& e) {
        EXPECT_STREQ(e.KindName(), c.kind);
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Checked before the handle is released: the failure itself drops the reference, and the
    // handle only keeps the error readable.
    EXPECT_EQ(catalog.ReferenceCount(c.key), 0) << "a failed load is forgotten";
    handle.Release();

    // Mended, the next request loads.
    files.Write("Prefabs/Missing.json", R"({"name": "Mended"})");
    files.Write("Prefabs/Button.json", kButtonPrefab);
    // Only the cases of "Broken" can be mended by writing a file. "Nowhere" is still not in the
    // index, and "Click" is still not a sprite.
    if (std::string(c.key) == "Broken") {
        auto retry = catalog.LoadAssetAsync<GameObject>(c.key);
        Frames(1);
        ASSERT_NE(retry.Result(), nullptr);
        EXPECT_EQ(retry.Result()->Name(), "Mended");
    }
}

// The name field becomes part of the test's name, so it must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailureTest,
    ::testing::Values(
        FailureCase{"UnknownKey", nullptr, "Nowhere", false, "InvalidKeyException",
                    "No asset found for key 'Nowhere'"},
        FailureCase{"WrongType", nullptr, "Click", true, "InvalidKeyException", "'Click' of type Sprite"},
        FailureCase{"MissingFile", nullptr, "Broken", false, "IOException",
                    "\"Prefabs/Missing\" was not found"},
        FailureCase{"BrokenJson", [](ScratchResources& f) { f.Write("Prefabs/Missing.json", "{\"name\": "); },
                    "Broken", false, "PrefabException", "Prefab 'Broken'"},
        FailureCase{"UnknownComponent",
                    [](ScratchResources& f) {
                        f.Write("Prefabs/Missing.json", R"({"name": "X", "components": [{"type": "Nope"}]})");
                    },
                    "Broken", false, "PrefabException", "unknown component type \"Nope\""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AssetCatalogTest, ProgressFollowsTheFramesOfTheLoad) {
    // Spread over four frames, the load gains a quarter with each, and the value read before the
    // first frame adds the leading 0.
    catalog.SetLoadFrames(4);
    auto handle = catalog.LoadAssetAsync<Sprite>("Icon");
    std::vector<float> seen{handle.PercentComplete()};
    while (!handle.IsDone()) {
        Frames(1);
        seen.push_back(handle.PercentComplete());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(AssetCatalogTest, LabelLoadHoldsEveryAssetOfTheLabel) {
    auto group = catalog.LoadAssetsAsync("Preload");
    Frames(1);
    ASSERT_EQ(group.Status(), AsyncOperationStatus::Succeeded);
    const AssetList& list = *group.Result();
    ASSERT_EQ(list.size(), 2u);
    // The list follows the order of the index, where "Button" stands before "Click".
    EXPECT_EQ(list[0].DebugName(), "Button");
    EXPECT_NE(list[0].Convert<GameObject>().Result(), nullptr);
    EXPECT_EQ(list[1].Convert<AudioClip>().Result()->Name(), "Click");
    // The label load takes one reference on each of its assets, so the separate request below
    // raises the count to 2.
    EXPECT_EQ(catalog.ReferenceCount("Button"), 1);

    auto alone = catalog.LoadAssetAsync<Prefab>("Button");
    EXPECT_EQ(catalog.ReferenceCount("Button"), 2);
    group.Release();
    EXPECT_EQ(catalog.ReferenceCount("Button"), 1) << "the label load gives back only its own references";
    EXPECT_EQ(catalog.ReferenceCount("Click"), 0);
    alone.Release();
    EXPECT_EQ(catalog.LoadedCount(), 0u);
}

TEST_F(AssetCatalogTest, LabelLoadFailsWithTheFirstErrorOnceAllHaveCompleted) {
    auto group = catalog.LoadAssetsAsync("Mixed");
    // "Broken" fails and "Fine" succeeds in the same frame; one failure is enough to fail the
    // whole label load.
    Frames(1);
    ASSERT_EQ(group.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(MessageOf(group.OperationException()).find("Prefabs/Missing"), std::string::npos);
    EXPECT_EQ(catalog.ReferenceCount("Fine"), 1) << "held until the failed label load is released";
    group.Release();
    EXPECT_EQ(catalog.ReferenceCount("Fine"), 0);

    // A label that no entry carries is an error and not an empty list.
    auto none = catalog.LoadAssetsAsync("NoSuchLabel");
    Frames(1);
    EXPECT_EQ(none.Status(), AsyncOperationStatus::Failed);
}

TEST_F(AssetCatalogTest, LocatorKnowsAddressesGuidsAndLabels) {
    auto byLabel = catalog.Locate("UI");
    ASSERT_EQ(byLabel.size(), 2u);
    EXPECT_EQ(byLabel[0].PrimaryKey, "Button");
    // The internal id is the path for an entry that has one, and the key for "Icon", whose data is
    // inline.
    EXPECT_EQ(byLabel[0].InternalId, "Prefabs/Button");
    EXPECT_EQ(byLabel[1].PrimaryKey, "Icon");
    EXPECT_EQ(byLabel[1].InternalId, "Icon");
    // The type narrows the label's two entries, a prefab and a sprite, down to one.
    EXPECT_EQ(catalog.Locate("UI", AssetType::Sprite).size(), 1u);
    EXPECT_EQ(catalog.Locate("0b9c2e4a-1d3f-4a5b-8c7d-6e5f4a3b2c1d").at(0).PrimaryKey, "Button");
    EXPECT_TRUE(catalog.Locate("Nowhere").empty());
    auto keys = catalog.Keys();
    // The list holds addresses, GUIDs and labels together. It is not sorted: "Mixed" comes last
    // because it is the last label to appear in the index, where sorting would put "UI" after it.
    EXPECT_EQ(keys.front(), "Button");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "0b9c2e4a-1d3f-4a5b-8c7d-6e5f4a3b2c1d"), keys.end());
    EXPECT_EQ(keys.back(), "Mixed");
}

TEST_F(AssetCatalogTest, ReleasingBeforeCompletionCancelsTheLoad) {
    auto handle = catalog.LoadAssetAsync<Prefab>("Button");
    Task<std::shared_ptr<Prefab>> awaited = handle.ToTask();
    // A copy adds no reference of its own, so the single Release below ends the load for both
    // handles and for the task that waits on it.
    auto copy = handle;
    handle.Release();
    EXPECT_FALSE(copy.IsValid());
    EXPECT_TRUE(awaited.IsCanceled() || awaited.IsFaulted());
    EXPECT_THROW(awaited.Result(), OperationCanceledException);
    // Gives a load that was wrongly kept the chance to complete, before the counts are checked.
    Frames(2);
    EXPECT_EQ(catalog.ReferenceCount("Button"), 0);
    EXPECT_EQ(catalog.PendingCount(), 0u);
    // Releasing a handle that is no longer valid is an error, so each reference can be given back
    // only once.
    EXPECT_THROW(copy.Release(), InvalidOperationException);
}

TEST_F(AssetCatalogTest, TrackedInstanceHoldsItsPrefabUntilReleasedOrDestroyed) {
    GameObject& parent = GameObject::Create("Parent");
    InstantiateOptions options;
    options.parent = &parent.GetTransform();
    auto a = catalog.InstantiateAsync("Button", options);
    auto b = catalog.InstantiateAsync("Button");
    Frames(1);
    GameObject* first = a.Result();
    // Both copies come from one shared prefab load, but they are separate objects, each with its
    // own reference.
    GameObject* second = b.Result();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(first->GetComponent<ButtonStub>()->label, "OK");
    EXPECT_FALSE(first->IsTemplate());
    EXPECT_EQ(catalog.ReferenceCount("Button"), 2) << "one load, one reference per copy";

    // Releasing through the object also ends the handle that made it, which the last line of this
    // test checks.
    EXPECT_TRUE(catalog.ReleaseInstance(*first));
    EXPECT_EQ(catalog.ReferenceCount("Button"), 1);
    EXPECT_FALSE(catalog.ReleaseInstance(parent)) << "not made by the catalogue";
    // Destroy takes effect with the frame and not at the call, so the count is read only after a
    // frame has run.
    Object::Destroy(second);
    Frames(1);
    EXPECT_EQ(catalog.ReferenceCount("Button"), 0) << "destroying the copy gives its reference back";
    EXPECT_FALSE(a.IsValid());
}

TEST_F(AssetCatalogTest, InstanceFailsWhenItsParentIsDestroyedFirst) {
    GameObject& parent = GameObject::Create("Parent");
    InstantiateOptions options;
    options.parent = &parent.GetTransform();
    auto handle = catalog.InstantiateAsync("Button", options);
    // Destroyed at once, so the parent is already gone when the copy is about to be made in the
    // next frame.
    Object::DestroyImmediate(parent);
    Frames(1);
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(MessageOf(handle.OperationException()).starts_with("The parent has been destroyed."));
    EXPECT_EQ(catalog.ReferenceCount("Button"), 0) << "a failed copy holds nothing";
}

TEST_F(AssetCatalogTest, DownloadingDependenciesIsImmediateWorkOfTheNextFrame) {
    auto ok = catalog.DownloadDependenciesAsync("Preload");
    // An unknown key fails through the handle and does not throw at the call.
    auto bad = catalog.DownloadDependenciesAsync("Nowhere");
    Frames(1);
    EXPECT_EQ(ok.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(bad.Status(), AsyncOperationStatus::Failed);
}

// A malformed index and the part of the error text that has to point at the mistake.
struct IndexCase {
    const char* name;
    const char* index;
    const char* message;
};

// Builds on the plain fixture, so the only index in the folder is the one the test writes.
class BrokenIndexTest : public AssetFixture, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(BrokenIndexTest, IsAFormatErrorNamingTheEntry) {
    // Must be written before Load, which is where the index is read and checked as a whole.
    files.Write("AssetCatalog.json", GetParam().index);
    try {
        catalog.Load();
        FAIL() << "no error";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // After the failed Load the catalogue can still be asked: the request returns a handle that
    // fails and does not throw. "A" is the key used in each index that has an entry.
    auto handle = catalog.LoadAssetAsync("A");
    Frames(1);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed) << "loads report the broken index";
}

// The cases go from the outside in: the file, its list, the keys and types of an entry, then rules
// between entries and fields. Unknown keys are errors and are not ignored, so a misspelt "labels"
// is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenIndexTest,
    ::testing::Values(
        IndexCase{"NotJson", "{", "Asset catalogue \"AssetCatalog\""},
        IndexCase{"NoAssetsList", R"({"things": []})", "expected {\"assets\": [...]}"},
        IndexCase{"UnknownKey", R"({"assets": [{"key": "A", "type": "Text", "path": "a", "lables": []}]})",
                  "asset 'A': unknown key \"lables\""},
        IndexCase{"UnknownType", R"({"assets": [{"key": "A", "type": "Mesh", "path": "a"}]})",
                  "asset 'A': \"type\""},
        IndexCase{
            "DuplicateKey",
            R"({"assets": [{"key": "A", "type": "Text", "path": "a"}, {"key": "A", "type": "Text", "path": "b"}]})",
            "asset 'A': the key is used twice"},
        IndexCase{"PrefabWithoutPath", R"({"assets": [{"key": "A", "type": "Prefab"}]})",
                  "asset 'A': needs a \"path\""},
        IndexCase{"DescriptorTwice",
                  R"({"assets": [{"key": "A", "type": "Sprite", "path": "a", "data": {}}]})",
                  "needs either a \"path\" or inline \"data\""}),
    [](const auto& param) { return std::string(param.param.name); });

// This fixture writes no index, and that is allowed: the catalogue stays empty with a warning,
// whereas a malformed index throws.
TEST_F(AssetFixture, MissingIndexIsAnEmptyCatalogue) {
    catalog.Load();
    EXPECT_TRUE(catalog.Entries().empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "No asset catalogue"));
}

}  // namespace
}  // namespace Engine::Testing
