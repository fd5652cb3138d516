/*
 * Covers the life and lookup of objects: handles that outlive their target, deferred and immediate
 * destruction, component searches, finding by name, path or tag, layers, and templates. Destroy
 * only marks an object and a frame carries it out, so those tests run a frame before they check
 * the result, while DestroyImmediate shows its effect right away. Each test builds its own small
 * hierarchy; no helper state is shared beyond the fixture.
 */
#include <gtest/gtest.h>

#include "engine/Kernel/Tasks.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/LayerMask.h"
#include "engine/Scene/Rigidbody.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "tests/engine/Scene/Probe.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::Probe;

// Has no link to Component, so searching for it has to match on the component's actual type.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter : public Component, public IGreeter {
public:
    std::string Greet() const override { return "hi " + Name(); }
};

using ObjectTest = Testing::RuntimeFixture;

TEST_F(ObjectTest, AHandleKnowsWhenItsObjectIsGone) {
    auto& go = GameObject::Create("a");
    Handle<GameObject> h = &go;
    Handle<Probe> p = &go.AddComponent<Probe>();
    EXPECT_TRUE(h.IsAlive());
    EXPECT_EQ(h.Get(), &go);
    // Going to a base handle and back yields a handle equal to the first.
    EXPECT_TRUE(p == HandleCast<Probe>(Handle<Component>(p)));
    Object::DestroyImmediate(go);
    EXPECT_FALSE(h);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_FALSE(p.IsAlive());
    EXPECT_TRUE(h == nullptr);
    // Get returns null for a dead target, whereas the arrow and star operators throw instead of
    // handing out a null.
    EXPECT_THROW(h->Name(), NullReferenceException);
    EXPECT_THROW(*p, NullReferenceException);
    // A new object reusing the freed slot is not the old one.
    auto& other = GameObject::Create("b");
    EXPECT_FALSE(h.IsAlive());
    EXPECT_NE(Handle<GameObject>(&other).Id(), h.Id());
    EXPECT_EQ(Handle<GameObject>().Get(), nullptr);
}

TEST_F(ObjectTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheSubtree) {
    auto& root = GameObject::Create("root");
    Handle<GameObject> child = &GameObject::Create("child", &root.GetTransform());
    Handle<GameObject> r = &root;
    bool seenAliveAfterDestroy = false;
    // The Probe sits on an object outside the doomed tree, so it survives to finish its callback.
    auto& p = GameObject::Create("killer").AddComponent<Probe>();
    p.onUpdate = [&](Probe&) {
        if (!r) return;
        Object::Destroy(r.Get());
        Object::Destroy(r.Get());  // twice is harmless
        // Read inside the callback, because both objects are still alive here and gone once the
        // frame has ended.
        seenAliveAfterDestroy = r.IsAlive() && child.IsAlive();
    };
    Frames(1);
    EXPECT_TRUE(seenAliveAfterDestroy);
    EXPECT_FALSE(r.IsAlive());
    EXPECT_FALSE(child.IsAlive());
    // A null pointer is accepted without throwing.
    Object::Destroy(static_cast<Object*>(nullptr));
}

TEST_F(ObjectTest, DestroyImmediateInsideACallbackKeepsTheMemoryUntilTheCallReturns) {
    auto& go = GameObject::Create("self");
    auto& p = go.AddComponent<Probe>();
    int after = 0;
    p.onUpdate = [&](Probe& self) {
        Object::DestroyImmediate(self.GetGameObject());
        // The object is gone for everyone else, but this call can still finish.
        after = self.updates;
    };
    Frames(2);
    // The second frame makes no further call; otherwise the value would be 2.
    EXPECT_EQ(after, 1);
}

TEST_F(ObjectTest, DestroyHooksAndTheCancellationTokenDieWithTheObject) {
    auto& go = GameObject::Create("a");
    auto& p = go.AddComponent<Probe>();
    int hooks = 0;
    // The two hooks add different amounts so that the total names the one that ran: 1 means only
    // the second, once, while 10 or 11 would mean the disposed hook fired.
    auto removed = go.AddDestroyHook([&] { hooks += 10; });
    go.AddDestroyHook([&] { ++hooks; });
    removed.Dispose();
    CancellationToken token = p.DestroyCancellationToken();
    bool cancelledTaskEnded = false;
    // Token and flag are passed as parameters, not captured. The lambda object is a temporary that
    // dies at the end of this statement, while the parameters live on in the coroutine's frame.
    auto task = [](CancellationToken ct, bool& flag) -> Task<> {
        try {
            co_await Delay(100, TimeKind::Scaled, ct);
        } catch (const OperationCanceledException&) {
            // Set only in the catch block, so it proves that the delay ended through cancellation
            // and did not simply run out.
            flag = true;
        }
    }(token, cancelledTaskEnded);
    Frames(1);
    Object::Destroy(go);
    Frames(1);
    EXPECT_EQ(hooks, 1);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(cancelledTaskEnded);
}

TEST_F(ObjectTest, GetComponentFindsByTypeOrInterface) {
    auto& root = GameObject::Create("root");
    auto& child = GameObject::Create("child", &root.GetTransform());
    // The chain is root, child, hidden. The last is inactive and carries a second Greeter, which
    // tells apart searches that include inactive objects from those that do not.
    auto& hidden = GameObject::Create("hidden", &child.GetTransform());
    hidden.SetActive(false);
    child.AddComponent<Greeter>();
    hidden.AddComponent<Greeter>();
    root.AddComponent<Probe>().SetEnabled(false);

    EXPECT_NE(root.GetComponent<Probe>(), nullptr) << "disabled components are found";
    EXPECT_EQ(root.GetComponent<Greeter>(), nullptr);
    IGreeter* g = root.GetComponentInChildren<IGreeter>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Greet(), "hi child");
    EXPECT_EQ(root.GetComponentsInChildren<IGreeter>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<IGreeter>(true).size(), 2u);
    // Searching upward works from an inactive object, passes child, which has no Probe, and takes
    // the disabled one on root.
    EXPECT_EQ(hidden.GetComponentInParent<Probe>(), root.GetComponent<Probe>());
    EXPECT_EQ(hidden.GetComponentInChildren<Greeter>(), hidden.GetComponent<Greeter>())
        << "the object itself is searched even when inactive";
    EXPECT_EQ(root.GetComponents<Component>().size(), 2u) << "the transform and the probe";
    Handle<IGreeter> interfaceHandle = g;
    EXPECT_EQ(interfaceHandle->Greet(), "hi child");
}

TEST_F(ObjectTest, SingleComponentsRefuseASecondCopy) {
    auto& go = GameObject::Create("body");
    go.AddComponent<Rigidbody>();
    EXPECT_THROW(go.AddComponent<Rigidbody>(), InvalidOperationException);
    // The refused call leaves the first body in place and adds nothing.
    EXPECT_EQ(go.GetComponents<Rigidbody>().size(), 1u);
}

TEST_F(ObjectTest, FindLooksAtActiveObjectsByNamePathOrTag) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b", &a.GetTransform());
    auto& c = GameObject::Create("c", &b.GetTransform());
    auto& off = GameObject::Create("off");
    off.SetActive(false);
    c.SetTag("Target");
    EXPECT_EQ(GameObject::Find("c"), &c);
    EXPECT_EQ(GameObject::Find("a/b/c"), &c);
    EXPECT_EQ(GameObject::Find("b/c"), &c) << "a path may start below the roots";
    EXPECT_EQ(GameObject::Find("/b/c"), nullptr) << "a leading slash starts at a root";
    EXPECT_EQ(GameObject::Find("/a"), &a);
    EXPECT_EQ(GameObject::Find("off"), nullptr);
    EXPECT_EQ(GameObject::Find("a/missing"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Target"), &c);
    // a and b kept the default tag, c was retagged and off is inactive, which leaves 2.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);
    EXPECT_EQ(Object::FindObjectOfType<Transform>(), &a.GetTransform());
    EXPECT_EQ(Object::FindObjectsOfType<Transform>().size(), 3u);
    // Passing true adds the inactive object's transform to the three active ones.
    EXPECT_EQ(Object::FindObjectsOfType<Transform>(true).size(), 4u);
}

TEST_F(ObjectTest, LayersStayInRange) {
    auto& go = GameObject::Create("a");
    // 31 is the highest layer, as a mask holds one bit per layer in 32 bits.
    go.SetLayer(31);
    EXPECT_EQ(go.Layer(), 31);
    EXPECT_THROW(go.SetLayer(32), ArgumentOutOfRangeException);
    EXPECT_THROW(go.SetLayer(-1), ArgumentOutOfRangeException);
}

TEST_F(ObjectTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::NameToLayer("Level"), -1);
    LayerMask::SetLayerName(31, "Level");
    EXPECT_EQ(LayerMask::NameToLayer("Level"), 31);
    // Default is bit 0, Level is bit 31, and the unknown name adds nothing. The value is built
    // unsigned because bit 31 is the sign bit of an int.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Level", "Unknown"}), static_cast<int>(1u | 1u << 31));
    EXPECT_THROW(LayerMask::SetLayerName(3, "Mine"), ArgumentOutOfRangeException);
    // Asking for the name of a layer out of range gives an empty string, while setting such a
    // layer on an object throws.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST_F(ObjectTest, ATemplateNeverWakesAndIsNotFound) {
    auto& t = GameObject::CreateTemplate("prefab");
    auto& p = t.AddComponent<Probe>();
    Frames(2);
    EXPECT_TRUE(t.IsTemplate());
    // A template belongs to no valid scene, although its object and components exist and can be
    // used.
    EXPECT_FALSE(t.GetScene().IsValid());
    EXPECT_FALSE(p.IsActiveAndEnabled());
    EXPECT_EQ(p.updates, 0);
    EXPECT_EQ(GameObject::Find("prefab"), nullptr);
    EXPECT_EQ(p.Lines().size(), 0u);
}

TEST_F(ObjectTest, ADetachedComponentSaysSoInsteadOfCrashing) {
    // Built directly, without AddComponent, so it has no object. Calls that need one throw.
    Probe loose;
    EXPECT_THROW(loose.GetGameObject(), InvalidOperationException);
    EXPECT_THROW(loose.StartRoutine(Routine()), InvalidOperationException);
}

}  // namespace
}  // namespace Engine
