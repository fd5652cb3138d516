/*
 * Copies object trees with Object::Instantiate and checks where handles, poses and wake-up calls
 * end up. MakeLevelTemplate builds the usual source: a template whose LevelView holds handles into
 * its own tree and one handle out of it. Probes write their callbacks to the shared trace, which
 * shows what woke and in which order. The remaining tests cover components that refuse or
 * customise copying, injection before Awake, inactive sources, and originals or parents that are
 * already destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Physics.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "tests/engine/Math/MathTestSupport.h"
#include "tests/engine/Scene/Probe.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::Near;
using Testing::NewTrace;
using Testing::Probe;

// A view that refers to parts of its own object tree and to something outside it.
class LevelView : public Component {
public:
    // Points at a child of the view's own object, so in a copy it has to lead to the copied child.
    Handle<GameObject> glass;
    std::vector<Handle<Probe>> insects;
    // Points outside the copied tree, so original and copy share the same target.
    Handle<GameObject> outside;
    int score = 0;
};

// With its copy constructor deleted and no Clone override, this component gives Instantiate no way
// to duplicate it.
class NotCopyable : public Component {
public:
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
};

class CopiedByHand : public Component {
public:
    int value = 0;

protected:
    // Adds one to the value so that a test can tell this path from a plain member copy. The result
    // is returned unattached; Instantiate ties it to its new object.
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<CopiedByHand>();
        copy->value = value + 1;
        return copy;
    }
};

class InstantiateTest : public Testing::RuntimeFixture {
protected:
    // template: "level" (LevelView) with children "glass" and two "insect"s (Probe, box collider)
    GameObject& MakeLevelTemplate(GameObject& outside) {
        auto& level = GameObject::CreateTemplate("level");
        // A non-zero position lets the placement tests tell kept local values from kept world
        // values.
        level.GetTransform().SetPosition({5, 0, 0});
        auto& view = level.AddComponent<LevelView>();
        auto& glass = GameObject::Create("glass", &level.GetTransform());
        glass.SetTag("Glass");
        glass.GetTransform().SetLocalPosition({1, 2, 3});
        view.glass = &glass;
        for (int i = 0; i < 2; ++i) {
            // Both children are called "insect"; the Probe names insect0 and insect1 tell them
            // apart. Being created under a template, the Probes do not wake here and leave the
            // trace empty.
            auto& insect = GameObject::Create("insect", &level.GetTransform());
            insect.AddComponent<BoxCollider>();
            view.insects.emplace_back(&insect.AddComponent<Probe>(trace, "insect" + std::to_string(i)));
        }
        view.outside = &outside;
        view.score = 7;
        return level;
    }
    // GoogleTest builds a new fixture for every test, so each one starts with its own trace.
    Testing::Trace trace = NewTrace();
};

TEST_F(InstantiateTest, CopiesTheTreeAndRedirectsHandlesIntoTheCopy) {
    auto& outside = GameObject::Create("outside");
    auto& level = MakeLevelTemplate(outside);
    auto& copy = Object::Instantiate(level);

    EXPECT_EQ(copy.Name(), "level (Clone)");
    EXPECT_FALSE(copy.IsTemplate());
    auto* view = copy.GetComponent<LevelView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->score, 7);
    ASSERT_TRUE(view->glass);
    EXPECT_EQ(view->glass->GetTransform().Parent(), &copy.GetTransform()) << "points at the copy's glass";
    EXPECT_EQ(view->glass->Tag(), "Glass");
    ASSERT_EQ(view->insects.size(), 2u);
    for (auto& insect : view->insects) {
        ASSERT_TRUE(insect);
        EXPECT_EQ(insect->GetTransform().Parent(), &copy.GetTransform());
        EXPECT_TRUE(insect->IsActiveAndEnabled()) << "the copy wakes in the scene";
    }
    EXPECT_EQ(view->outside.Get(), &outside) << "handles out of the tree are kept";
    // The template is untouched.
    auto* original = level.GetComponent<LevelView>();
    EXPECT_EQ(original->glass->GetTransform().Parent(), &level.GetTransform());
    // Each insect finishes Awake and OnEnable before the next one begins. Four lines in all also
    // show that the template's own Probes stayed asleep.
    EXPECT_EQ(*trace, (std::vector<std::string>{"insect0.Awake", "insect0.OnEnable", "insect1.Awake",
                                                "insect1.OnEnable"}));
    // The copied colliders take part in physics; the template's do not.
    EXPECT_EQ(Runtime::Current().Physics().ActiveColliders().size(), 2u);
}

TEST_F(InstantiateTest, PlacesTheCopyByWorldPoseParentOrLocalValues) {
    auto& outside = GameObject::Create("outside");
    auto& level = MakeLevelTemplate(outside);
    auto& holder = GameObject::Create("holder");
    holder.GetTransform().SetPosition({0, 10, 0});

    auto& atWorld = Object::Instantiate(level, Vector3(1, 1, 1), Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Near(atWorld.GetTransform().Position(), Vector3(1, 1, 1)));
    // The child's local offset (1, 2, 3) turned 90 degrees about y becomes (3, 2, -1), so the
    // glass ends up at (4, 3, 0).
    EXPECT_TRUE(Near(atWorld.GetTransform().Find("glass")->Position(), Vector3(1, 1, 1) + Vector3(3, 2, -1)));

    // Without the third argument the template's (5, 0, 0) is read as local to the holder, which
    // puts the copy at (5, 10, 0) in the world.
    auto& underLocal = Object::Instantiate(level, &holder.GetTransform());
    EXPECT_EQ(underLocal.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_TRUE(Near(underLocal.GetTransform().LocalPosition(), Vector3(5, 0, 0)))
        << "keeps the local values";

    // Passing true keeps the world position instead, so the local position becomes (5, -10, 0)
    // under the holder at height 10.
    auto& underWorld = Object::Instantiate(level, &holder.GetTransform(), true);
    EXPECT_TRUE(Near(underWorld.GetTransform().Position(), Vector3(5, 0, 0))) << "keeps the world values";

    InstantiateOptions options;
    options.parent = &holder.GetTransform();
    // The position in the options is a world position even when a parent is given: 12 - 10 leaves
    // a local y of 2.
    options.position = Vector3(0, 12, 0);
    auto& posOnly = Object::Instantiate(level, options);
    EXPECT_TRUE(Near(posOnly.GetTransform().LocalPosition(), Vector3(0, 2, 0)));

    auto& plain = Object::Instantiate(level);
    EXPECT_TRUE(Near(plain.GetTransform().Position(), Vector3(5, 0, 0)));
    EXPECT_EQ(plain.GetScene(), SceneManager::GetActiveScene());
}

TEST_F(InstantiateTest, TheComponentFormReturnsTheMatchingCopy) {
    auto& outside = GameObject::Create("outside");
    auto& level = MakeLevelTemplate(outside);
    // Taking the second of two like-named insects shows that the returned component is the
    // counterpart of the one passed in.
    Probe& secondInsect = *level.GetComponent<LevelView>()->insects[1];
    Probe& copy = Object::Instantiate(secondInsect);
    EXPECT_EQ(copy.name, "insect1");
    EXPECT_EQ(copy.GetGameObject().Name(), "insect (Clone)");
    EXPECT_EQ(copy.GetTransform().Parent(), nullptr) << "only the insect's own tree is copied";
}

TEST_F(InstantiateTest, DependenciesCanBeSetBeforeAnythingWakes) {
    auto& t = GameObject::CreateTemplate("t");
    auto& p = t.AddComponent<Probe>();
    p.name = "p";
    std::vector<std::string> order;
    // The callback is copied along with the Probe and runs in the copy. It reads the name through
    // self, since p would still be the template's Probe.
    p.onAwake = [&](Probe& self) { order.push_back("Awake sees " + self.name); };
    InstantiateOptions options;
    // Runs once the copied components exist but before any of them wakes, so Awake already sees
    // the injected name.
    options.beforeAwake = [&](GameObject& copy) {
        copy.GetComponent<Probe>()->name = "injected";
        order.push_back("before");
    };
    Object::Instantiate(t, options);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "Awake sees injected"}));
}

TEST_F(InstantiateTest, AComponentThatCannotBeCopiedFailsAndLeavesNothingBehind) {
    auto& t = GameObject::CreateTemplate("t");
    // A copyable child with a collider makes leftovers visible: a half-built copy would show up as
    // an extra root or an active collider.
    GameObject::Create("child", &t.GetTransform()).AddComponent<BoxCollider>();
    t.AddComponent<NotCopyable>();
    const size_t roots = SceneManager::GetActiveScene().RootCount();
    EXPECT_THROW(Object::Instantiate(t), NotSupportedException);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), roots);
    EXPECT_EQ(Runtime::Current().Physics().ActiveColliders().size(), 0u);
}

TEST_F(InstantiateTest, AComponentMayCopyItselfByHand) {
    auto& t = GameObject::CreateTemplate("t");
    t.AddComponent<CopiedByHand>().value = 41;
    auto& copy = Object::Instantiate(t);
    auto* c = copy.GetComponent<CopiedByHand>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 42);
    // Clone returned a bare component, so a live handle and the right owner show that Instantiate
    // registered and attached it.
    EXPECT_TRUE(HandleOf(*c).IsAlive());
    EXPECT_EQ(&c->GetGameObject(), &copy);
}

TEST_F(InstantiateTest, CopiesOfLiveObjectsAndInactiveTemplates) {
    auto& live = GameObject::Create("live");
    live.AddComponent<Probe>(trace, "live");
    auto& twin = Object::Instantiate(live);
    EXPECT_EQ(twin.GetComponent<Probe>()->name, "live");
    auto& sleeping = GameObject::CreateTemplate("sleeping");
    sleeping.SetActive(false);
    sleeping.AddComponent<Probe>(trace, "sleeper");
    // Drops the lines written by the live object and its twin, leaving the trace to the sleeper
    // alone.
    trace->clear();
    auto& copy = Object::Instantiate(sleeping);
    // The inactive flag is copied too, which holds back Awake until SetActive(true).
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(trace->empty());
    copy.SetActive(true);
    EXPECT_EQ(trace->front(), "sleeper.Awake");
}

TEST_F(InstantiateTest, ACopyUnderATemplateIsATemplate) {
    auto& holder = GameObject::CreateTemplate("holder");
    auto& live = GameObject::Create("live");
    auto& p = live.AddComponent<Probe>(trace, "p");
    auto& copy = Object::Instantiate(live, &holder.GetTransform());
    // The parent decides here: a live original copied under a template yields a sleeping copy,
    // while the original stays awake.
    EXPECT_TRUE(copy.IsTemplate());
    EXPECT_FALSE(copy.GetComponent<Probe>()->IsActiveAndEnabled());
    EXPECT_TRUE(p.IsActiveAndEnabled());
}

TEST_F(InstantiateTest, ADestroyedOriginalOrParentIsRefused) {
    auto& runner = GameObject::Create("runner").AddComponent<Probe>();
    auto& victim = GameObject::Create("victim");
    auto& parent = GameObject::Create("parent");
    bool refusedOriginal = false, refusedParent = false;
    // The work is done inside a callback because objects destroyed there keep their memory until
    // the call returns. That keeps the references to victim and parent usable as arguments.
    runner.onUpdate = [&](Probe& self) {
        // updates is already 1 during the first call, so the body runs once. In a later frame both
        // references would be dangling.
        if (self.updates > 1) return;
        Object::DestroyImmediate(victim);
        try {
            Object::Instantiate(victim);
        } catch (const ArgumentException&) {
            refusedOriginal = true;
        }
        Object::DestroyImmediate(parent);
        try {
            Object::Instantiate(self.GetGameObject(), &parent.GetTransform());
        } catch (const ArgumentException&) {
            refusedParent = true;
        }
    };
    Frames(1);
    EXPECT_TRUE(refusedOriginal);
    EXPECT_TRUE(refusedParent);
}

}  // namespace
}  // namespace Engine
