/*
 * Exercises the pool manager from the first spawn to the destruction of a pool. A template, given
 * as an object, a component or an asset key, leads to one pool; spawning takes a pooled copy or
 * makes a new one, and recycling puts it back under the pool object. The tests follow copies
 * through these states by counts, parents and identity. Destroyed objects are watched through
 * handles, which turn false, and a frame is stepped wherever loading, destruction or a start
 * callback needs one.
 */
#include "framework/Utilities/ObjectPool/ObjectPoolManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Scene/Transform.h"
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/Utilities/ObjectPool/ObjectPoolExtensions.h"
#include "framework/Utilities/ObjectPool/StartupPool.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Grundwerk::Scripts::Utilities::ObjectPool {
namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::Vector3;
using Engine::Testing::ButtonStub;
using Engine::Testing::MessageOf;
using ::testing::ElementsAre;

class ObjectPoolTest : public Engine::Testing::AssetFixture {
protected:
    ObjectPoolTest() {
        // Puts a prefab and its index entry in place, so that the key "Coin" can be loaded through
        // the catalog.
        files.Write("Prefabs/Coin.json", R"({"name": "Coin", "components": [{"type": "ButtonStub"}]})");
        Index({R"({"key": "Coin", "type": "Prefab", "path": "Prefabs/Coin"})"});
        // A scale other than 1 lets a test tell the template's scale from a default one.
        gem.GetTransform().SetLocalScale({2, 2, 2});
        gem.AddComponent<ButtonStub>();
    }
    static std::vector<std::string> ChildNames(const GameObject& go) {
        std::vector<std::string> names;
        const Engine::Transform& t = go.GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) names.push_back(t.GetChild(i).GetGameObject().Name());
        return names;
    }
    // Steps one frame for the asset load to finish. On failure it returns an empty handle, so
    // callers check the handle before using it.
    Handle<GameObject> SpawnByKey(const std::string& key) {
        auto task = pools->Spawn(key);
        Frames(1);
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << MessageOf(task.Exception());
        return task.IsCompletedSuccessfully() ? task.Result() : Handle<GameObject>();
    }

    std::shared_ptr<AssetLibrary::GameAssets> assets = std::make_shared<AssetLibrary::GameAssets>(catalog);
    // Built from `assets`, which must therefore stay declared above it: members are initialized in
    // declaration order. The empty weak pointer means there is no container to use.
    std::shared_ptr<ObjectPoolManager> pools =
        std::make_shared<ObjectPoolManager>(assets, std::weak_ptr<Engine::DiContainer>());
    GameObject& gem = GameObject::CreateTemplate("Gem");
};

TEST_F(ObjectPoolTest, TheFirstSpawnMakesAPoolUnderTheDefaultRootAndHandsOutItsCopy) {
    GameObject* copy = pools->Spawn(&gem);
    ASSERT_NE(copy, nullptr);
    GameObject* root = GameObject::Find("ObjectPoolManager");
    ASSERT_NE(root, nullptr);
    EXPECT_THAT(ChildNames(*root), ElementsAre("[Pool] Gem"));
    // A spawn without a parent leaves the copy, now active, under its pool object.
    EXPECT_EQ(copy->GetTransform().Parent()->GetGameObject().Name(), "[Pool] Gem");
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(pools->CountPooled(&gem), 0);
    EXPECT_EQ(pools->CountSpawned(&gem), 1);
    // A null template gives null from both calls, without an exception.
    EXPECT_EQ(pools->Spawn(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(pools->CreatePool(static_cast<GameObject*>(nullptr), 3), nullptr);
}

TEST_F(ObjectPoolTest, TheLastRecycledCopyComesBackFirstPlacedLocallyWithTheTemplateScale) {
    GameObject* a = pools->Spawn(&gem);
    GameObject* b = pools->Spawn(&gem);
    GameObject& holder = GameObject::Create("Holder");
    // Away from the origin on purpose: a position taken relative to the holder would end at (6, 0,
    // 0) instead of (1, 0, 0).
    holder.GetTransform().SetPosition({5, 0, 0});
    pools->Recycle(*a);
    pools->Recycle(*b);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(pools->CountPooled(&gem), 2);

    // Spoils the scale of the pooled copy, so the (2, 2, 2) seen after the next spawn shows that
    // it is set again from the template on reuse.
    b->GetTransform().SetLocalScale({7, 7, 7});
    GameObject* first = pools->Spawn(&gem, &holder.GetTransform(), Vector3(1, 0, 0));
    GameObject* second = pools->Spawn(&gem);
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().LocalScale(), Vector3(2, 2, 2));
    // Placed relative to the pool object (at the origin), then moved under the parent in place.
    EXPECT_EQ(first->GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(first->GetTransform().Position(), Vector3(1, 0, 0));
    EXPECT_EQ(pools->CountSpawned(&gem), 2);
}

TEST_F(ObjectPoolTest, RecyclingACopyTwiceOrAnObjectNeverHandedOutThrows) {
    GameObject* copy = pools->Spawn(&gem);
    pools->Recycle(*copy);
    // Read after the first recycle, when the copy is back under its pool. The error text of the
    // second recycle contains this same path.
    const std::string path = copy->HierarchyPath();
    EXPECT_EQ(path, "ObjectPoolManager/[Pool] Gem/Gem (Clone)");
    try {
        pools->Recycle(*copy);
        FAIL() << "a second recycle must throw";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_EQ(std::string(e.what()), "Can't recycle object " + path + ", maybe you already recycled it!");
    }
    EXPECT_EQ(pools->CountPooled(&gem), 1) << "nothing changes";
    // An object that no pool handed out is refused in the same way as a copy that is already back.
    GameObject& stranger = GameObject::Create("Stranger");
    EXPECT_THROW(pools->Recycle(stranger), Engine::InvalidOperationException);
}

TEST_F(ObjectPoolTest, CreatePoolPrefillsOnceAndKeepsAnExistingPoolAsItIs) {
    GameObject& keep = GameObject::Create("Keep");
    // Five inactive copies are made at once, under a pool whose parent is the given root instead
    // of the default one.
    ObjectPool* pool = pools->CreatePool(&gem, 5, &keep);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetTransform().Parent(), &keep.GetTransform());
    EXPECT_EQ(pools->CountPooled(&gem), 5);
    EXPECT_EQ(pool->GetTransform().ChildCount(), 5);
    for (const auto& copy : pool->PooledObjects()) EXPECT_FALSE(copy->ActiveSelf());

    // The template already has a pool, so that pool is returned and neither the size 9 nor the
    // null root has an effect.
    EXPECT_EQ(pools->CreatePool(&gem, 9, nullptr), pool);
    EXPECT_EQ(pools->CountPooled(&gem), 5);
    EXPECT_EQ(GameObject::Find("ObjectPoolManager"), nullptr) << "the root passed the second time is ignored";

    GameObject& other = GameObject::CreateTemplate("Other");
    // Size 0 still makes a pool object, just with no copies, so the total stays at 5 + 0.
    ObjectPool* empty = pools->CreatePool(&other, 0);
    EXPECT_EQ(pools->CountPooled(&other), 0);
    EXPECT_EQ(empty->GetGameObject().Name(), "[Pool] Other");
    EXPECT_EQ(pools->CountAllPooled(), 5);
}

TEST_F(ObjectPoolTest, RecycleAllTakesBackWhatIsHandedOut) {
    GameObject& other = GameObject::CreateTemplate("Other");
    pools->RecycleAll(&gem);  // nothing handed out, no pool
    GameObject* g1 = pools->Spawn(&gem);
    GameObject* o1 = pools->Spawn(&other);
    GameObject* g2 = pools->Spawn(&gem);

    // Only copies of the given template return; both gems stay out.
    pools->RecycleAll(&other);
    EXPECT_EQ(pools->CountSpawned(&other), 0);
    EXPECT_EQ(pools->CountSpawned(&gem), 2);
    pools->RecycleAll(&other);  // nothing handed out
    EXPECT_EQ(pools->CountPooled(&other), 1);

    static_cast<void>(pools->Spawn(&other));
    // Without a template, copies of both templates go back.
    pools->RecycleAll();
    EXPECT_EQ(pools->CountSpawned(&gem), 0);
    EXPECT_EQ(pools->CountSpawned(&other), 0);
    // In hand-out order: the last recycled comes back first.
    EXPECT_THAT(pools->GetPooled(&gem), ElementsAre(Handle<GameObject>(g1), Handle<GameObject>(g2)));
    EXPECT_EQ(pools->Spawn(&other), o1);
}

TEST_F(ObjectPoolTest, GetSpawnedEmptiesTheListUnlessAskedToAppend) {
    GameObject* copy = pools->Spawn(&gem);
    GameObject& stray = GameObject::Create("Stray");
    // Starts with an unrelated entry, which shows the difference: appending keeps it in front, and
    // the call without appending clears it first.
    ObjectPoolManager::CopyList list{Handle<GameObject>(&stray)};
    pools->GetSpawned(&gem, list, true);
    EXPECT_THAT(list, ElementsAre(Handle<GameObject>(&stray), Handle<GameObject>(copy)));
    pools->GetSpawned(&gem, list, false);
    EXPECT_THAT(list, ElementsAre(Handle<GameObject>(copy)));

    ButtonStub* template_ = gem.GetComponent<ButtonStub>();
    // Asked with a component, the manager answers with the matching component of each copy, not
    // with the one on the template.
    auto buttons = pools->GetSpawned(template_);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].Get(), copy->GetComponent<ButtonStub>());
}

TEST_F(ObjectPoolTest, ComponentFormsWorkOnTheComponentsObject) {
    ButtonStub* template_ = gem.GetComponent<ButtonStub>();
    // A component stands for the object it sits on. The whole object is copied, and the result is
    // the component on the copy.
    ButtonStub* spawned = pools->Spawn(template_, Vector3(0, 3, 0));
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned, template_);
    EXPECT_EQ(spawned->GetTransform().Position(), Vector3(0, 3, 0));
    EXPECT_EQ(pools->CountSpawned(template_), 1);
    pools->Recycle(*spawned);
    EXPECT_EQ(pools->CountPooled(template_), 1);
    // Clean-up also forgets the pool itself, so looking it up by the object finds nothing, even
    // though it was asked for through the component.
    pools->CleanUpAll(template_);
    EXPECT_EQ(pools->FindPool(&gem), nullptr);
}

TEST_F(ObjectPoolTest, DestroyedCopiesAreDropped) {
    GameObject* kept = pools->Spawn(&gem);
    GameObject* lost = pools->Spawn(&gem);
    Engine::Object::Destroy(lost);
    // The destroy request takes effect during this frame; until then the copy would still count as
    // alive.
    Frames(1);
    pools->RecycleAll(&gem);
    EXPECT_EQ(pools->CountSpawned(&gem), 0) << "a destroyed copy does not stay handed out";
    EXPECT_EQ(pools->CountPooled(&gem), 1);

    // One pooled copy is left, `kept`, so this spawn takes it and the next has to make a new one,
    // `again`.
    static_cast<void>(pools->Spawn(&gem));
    GameObject* again = pools->Spawn(&gem);
    pools->Recycle(*again);
    Engine::Object::Destroy(again);
    Frames(1);
    pools->RecycleAll(&gem);
    // The destroyed copy at the end of the pooled list is skipped.
    EXPECT_EQ(pools->Spawn(&gem), kept);
}

TEST_F(ObjectPoolTest, AKeyTemplateIsLoadedOnceAndReleasedWithItsPool) {
    Handle<GameObject> first = SpawnByKey("Coin");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTransform().Parent()->GetGameObject().Name(), "[Pool] Coin");
    Handle<GameObject> second = SpawnByKey("Coin");
    // Two copies, one reference: the key is held once for the template, not once per copy.
    EXPECT_EQ(catalog.ReferenceCount("Coin"), 1);
    // No frame is stepped after this call. With the template loaded, the task is complete on
    // return.
    auto coin = pools->Spawn<ButtonStub>("Coin");
    ASSERT_TRUE(coin.IsCompletedSuccessfully()) << "a loaded template spawns at once";
    ASSERT_TRUE(coin.Result());

    ObjectPool* pool = first->GetTransform().Parent()->GetGameObject().GetComponent<ObjectPool>();
    ASSERT_NE(pool, nullptr);
    // The loaded template is reachable only through its pool, which is found here as the parent of
    // a spawned copy.
    GameObject* templateObject = pool->Template().Get();
    pools->CleanUpAll(templateObject);
    Frames(1);
    EXPECT_FALSE(first) << "handed-out copies are destroyed";
    EXPECT_EQ(catalog.ReferenceCount("Coin"), 0) << "the template's key is released";

    Handle<GameObject> reloaded = SpawnByKey("Coin");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(catalog.ReferenceCount("Coin"), 1);
    // `pool` is still read here, which relies on clean-up leaving the old pool object in the
    // scene.
    EXPECT_NE(reloaded->GetTransform().Parent(), &pool->GetTransform()) << "a new pool";

    // An unknown key fails the task instead of throwing from the call, and the message names the
    // key.
    auto unknown = pools->Spawn("Nothing");
    Frames(1);
    EXPECT_TRUE(unknown.IsFaulted());
    EXPECT_THAT(MessageOf(unknown.Exception()), ::testing::HasSubstr("Nothing"));
}

TEST_F(ObjectPoolTest, DestroyingAPoolObjectDestroysEveryCopyOfItsTemplate) {
    GameObject& elsewhere = GameObject::Create("Elsewhere");
    // Placed under another parent, so it would survive if only the children of the pool object
    // were destroyed.
    Handle<GameObject> out(pools->Spawn(&gem, &elsewhere.GetTransform()));
    Handle<GameObject> pooled(pools->Spawn(&gem));
    pools->Recycle(*pooled);
    pools->DestroyPool(&gem);
    Frames(1);
    EXPECT_FALSE(out);
    EXPECT_FALSE(pooled);
    EXPECT_EQ(pools->FindPool(&gem), nullptr);
    EXPECT_TRUE(pools->Spawn(&gem)) << "a new pool is made at the next spawn";
}

TEST_F(ObjectPoolTest, DestroyingAPoolThatWasCleanedUpLeavesItsSuccessorAlone) {
    // A handle to the old pool object is kept because the manager can't find it any more after the
    // clean-up.
    Handle<GameObject> oldPool(&pools->CreatePool(&gem, 1)->GetGameObject());
    pools->CleanUpAll(&gem);
    ASSERT_TRUE(oldPool) << "clean-up keeps the pool object";
    // The old pool object is still there, but the manager no longer uses it, so this spawn makes a
    // second pool for the same template.
    Handle<GameObject> copy(pools->Spawn(&gem));
    ASSERT_NE(&copy->GetTransform().Parent()->GetGameObject(), oldPool.Get());

    // Both pools share one template. Destroying the old one must not remove the entry or the
    // copies that belong to the new one.
    Engine::Object::Destroy(oldPool.Get());
    Frames(1);
    EXPECT_TRUE(copy) << "the live pool's copy survives";
    EXPECT_EQ(pools->CountSpawned(&gem), 1);
    pools->Recycle(*copy);
    EXPECT_EQ(pools->CountPooled(&gem), 1);
}

TEST_F(ObjectPoolTest, RecycleAfterADelayWaitsScaledTimeOnceARoutineRuns) {
    GameObject* copy = pools->Spawn(&gem);
    GameObject& runner = GameObject::Create("Runner");
    auto& button = runner.AddComponent<ButtonStub>();
    // Calling this only builds the routine. The wait begins when some object runs it, which is why
    // three frames change nothing.
    Engine::Routine routine = pools->Recycle(*copy, 0.5f);
    Frames(3);
    EXPECT_EQ(pools->CountSpawned(&gem), 1) << "nothing happens until the routine runs";
    button.StartRoutine(std::move(routine));
    // With time scale 0 the routine is running but its half second doesn't advance, even over 60
    // frames.
    Loop().SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(pools->CountSpawned(&gem), 1) << "scaled time stands still";
    Loop().SetTimeScale(1.0f);
    // 0.6 seconds is just past the delay of 0.5, so the copy is back by then.
    Loop().RunFor(0.6);
    EXPECT_EQ(pools->CountSpawned(&gem), 0);
    EXPECT_EQ(pools->CountPooled(&gem), 1);
}

TEST_F(ObjectPoolTest, StartupPoolsAreCreatedOnceAtTheirMoment) {
    struct Case {
        const char* name;
        StartupPoolMode mode;
        int afterCreation;
        int afterFirstFrame;
    };
    // The two numbers are the pooled counts right after activation and after one frame. "When
    // started" moves from 0 to 3 because its pools wait for that frame.
    const Case cases[] = {
        {"when created", StartupPoolMode::WhenCreated, 3, 3},
        {"when started", StartupPoolMode::WhenStarted, 0, 3},
        {"by hand only", StartupPoolMode::CallManually, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = GameObject::Create("Startup");
        // Inactive while the component is added, so that mode and pools are set before activation
        // triggers the creation step.
        go.SetActive(false);
        auto& startup = go.AddComponent<StartupPool>();
        startup.startupPoolMode = c.mode;
        startup.startupPools = {{3, Handle<GameObject>(&gem)}};
        go.SetActive(true);
        EXPECT_EQ(pools->CountPooled(&gem), c.afterCreation);
        Frames(1);
        EXPECT_EQ(pools->CountPooled(&gem), c.afterFirstFrame);
        // For the manual mode this is the call that creates the pools; for the other two it comes
        // after they exist. Once they are cleaned up, the repeated call must not make them again.
        startup.CreateStartupPools();
        pools->CleanUpAll(&gem);
        startup.CreateStartupPools();
        EXPECT_EQ(pools->CountPooled(&gem), 0) << "created once";
        // Removed at once, so the next case starts without this object in the scene.
        Engine::Object::DestroyImmediate(go);
    }
}

TEST_F(ObjectPoolTest, ExtensionsForwardToTheLiveManager) {
    namespace X = ObjectPoolExtensions;
    // These helpers take references and no manager, so they have to find the live one themselves.
    ButtonStub& template_ = *gem.GetComponent<ButtonStub>();
    X::CreatePool(template_, 2);
    ButtonStub* copy = X::Spawn(template_);
    EXPECT_EQ(X::CountSpawned(template_), 1);
    EXPECT_EQ(X::GetSpawned(template_).size(), 1u);
    X::Recycle(*copy);
    // Two prefilled, one taken and returned: the count is 2 again, so the spawn reused a copy. It
    // is asked through the object here, although the pool was made through the component.
    EXPECT_EQ(X::CountPooled(gem), 2);
    X::CleaUpAll(gem);
    EXPECT_EQ(X::CountPooled(gem), 0);

    // Drops the fixture's reference to the manager. With no live manager left, a helper throws
    // instead of returning null.
    pools.reset();
    EXPECT_THROW(X::Spawn(gem), Engine::InvalidOperationException);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::ObjectPool
