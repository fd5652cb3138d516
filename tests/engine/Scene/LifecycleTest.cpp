/*
 * Pins the order and timing of component callbacks. Probes append lines such as "a.Awake" to the
 * shared trace while Frames advances the engine, and most checks compare the whole trace, so an
 * extra call fails as surely as a missing one. Tests clear the trace to look at one phase alone,
 * and list callbacks in quiet to keep them out of it.
 */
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

class LifecycleTest : public Testing::RuntimeFixture {
protected:
    Testing::Trace trace = NewTrace();
};

TEST_F(LifecycleTest, CallsComeInTheEngineOrder) {
    // One frame of 0.02 s: exactly one physics step.
    auto& go = GameObject::Create("a");
    // A handle rather than a reference, because it is still asked about the Probe after the object
    // is destroyed.
    Handle<Probe> p = &go.AddComponent<Probe>(trace, "a");
    // Both calls happen inside AddComponent, before any frame has run.
    EXPECT_EQ(*trace, (Lines{"a.Awake", "a.OnEnable"}));
    Frames(1, 0.02);
    EXPECT_EQ(*trace,
              (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    trace->clear();
    // Destroying from Update still lets LateUpdate run in the same frame; OnDisable and OnDestroy
    // follow it.
    p->onUpdate = [](Probe& self) { Object::Destroy(self.GetGameObject()); };
    Frames(1, 0.02);
    EXPECT_EQ(*trace, (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}))
        << "destruction waits for the end of the frame";
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(LifecycleTest, ADestroyBetweenFramesHappensBeforeTheNextFrame) {
    auto& go = GameObject::Create("a");
    go.AddComponent<Probe>(trace, "a");
    Frames(1);
    trace->clear();
    Object::Destroy(go);
    EXPECT_TRUE(trace->empty());
    Frames(1);
    // No a.Update appears, since the pending destroy is carried out ahead of that frame's
    // callbacks.
    EXPECT_EQ(*trace, (Lines{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, AnInactiveObjectWakesOnlyWhenActivated) {
    auto& parent = GameObject::Create("parent");
    parent.SetActive(false);
    auto& child = GameObject::Create("child", &parent.GetTransform());
    // The child is active itself, but its inactive parent is enough to hold back Awake.
    auto& p = child.AddComponent<Probe>(trace, "c");
    EXPECT_FALSE(child.ActiveInHierarchy());
    Frames(2);
    EXPECT_TRUE(trace->empty());
    EXPECT_FALSE(p.IsActiveAndEnabled());

    parent.SetActive(true);
    // Activation wakes the subtree before SetActive returns. No frame runs until the parent is
    // switched off again, so Start and Update stay absent.
    EXPECT_EQ(*trace, (Lines{"c.Awake", "c.OnEnable"}));
    trace->clear();
    parent.SetActive(false);
    EXPECT_EQ(*trace, (Lines{"c.OnDisable"}));
    trace->clear();
    Frames(2);
    EXPECT_TRUE(trace->empty()) << "an inactive object gets no frame calls";
    EXPECT_EQ(p.updates, 0);
}

TEST_F(LifecycleTest, ADisabledComponentWakesButGetsNoFrames) {
    auto& go = GameObject::Create("a");
    auto& p = go.AddComponent<Probe>(trace, "a");
    // AddComponent has already run Awake and OnEnable, so disabling adds just OnDisable. Start
    // stays pending through the three frames and comes after the component is enabled again.
    p.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(*trace, (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    EXPECT_EQ(p.updates, 0);
    trace->clear();
    p.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(trace->front(), "a.OnEnable");
    EXPECT_EQ((*trace)[1], "a.Start");
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstFrameCall) {
    auto& go = GameObject::Create("a");
    auto& p = go.AddComponent<Probe>(trace, "a");
    p.quiet = {"Update", "LateUpdate", "FixedUpdate"};
    Frames(1);
    // Switching the object off and on repeats OnDisable and OnEnable, but neither Awake nor Start.
    go.SetActive(false);
    go.SetActive(true);
    Frames(2);
    EXPECT_EQ(*trace, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsInTheNextFrame) {
    auto& go = GameObject::Create("a");
    auto& p = go.AddComponent<Probe>(trace, "a");
    p.quiet = {"LateUpdate", "FixedUpdate", "Start"};
    trace->clear();
    bool added = false;
    p.onUpdate = [&](Probe& self) {
        // Without this guard every later frame would add another Probe.
        if (added) return;
        added = true;
        auto& q = self.GetGameObject().AddComponent<Probe>(trace, "b");
        q.quiet = {"LateUpdate", "FixedUpdate"};
    };
    Frames(1);
    // The new Probe wakes in the middle of a's Update but gets no Update of its own in this frame.
    EXPECT_EQ(*trace, (Lines{"a.Update", "b.Awake", "b.OnEnable"}));
    trace->clear();
    Frames(1);
    // The pending Start runs ahead of the frame's updates, even those of components created
    // earlier.
    EXPECT_EQ(*trace, (Lines{"b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    auto& a = GameObject::Create("a").AddComponent<Probe>(trace, "a");
    auto& b = GameObject::Create("b").AddComponent<Probe>(trace, "b");
    a.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    Frames(2);
    // a was created first and throws in both frames, yet b is updated each time. The two logged
    // exceptions show that a is not switched off after throwing.
    EXPECT_EQ(b.updates, 2);
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}

TEST_F(LifecycleTest, OnDestroyRunsOnlyForComponentsThatWoke) {
    auto& go = GameObject::Create("a");
    go.SetActive(false);
    go.AddComponent<Probe>(trace, "a");
    Object::DestroyImmediate(go);
    // The object was inactive from the start, so Awake did not run and OnDestroy has nothing to
    // pair with.
    EXPECT_TRUE(trace->empty());
}

TEST_F(LifecycleTest, DeactivatingFromAwakeStopsTheRestOfTheActivation) {
    auto& go = GameObject::Create("a");
    go.SetActive(false);
    auto& first = go.AddComponent<Probe>(trace, "a");
    go.AddComponent<Probe>(trace, "b");
    first.onAwake = [](Probe& self) { self.GetGameObject().SetActive(false); };
    go.SetActive(true);
    // Neither a.OnEnable nor anything from b follows, as the activation is abandoned once the
    // object is inactive again.
    EXPECT_EQ(*trace, (Lines{"a.Awake"}));
    EXPECT_FALSE(go.ActiveInHierarchy());
}

TEST_F(LifecycleTest, ComponentsAreCalledInTheOrderTheyWereEnabled) {
    auto& a = GameObject::Create("a").AddComponent<Probe>(trace, "a");
    auto& b = GameObject::Create("b").AddComponent<Probe>(trace, "b");
    for (Probe* p : {&a, &b}) p->quiet = {"Start", "LateUpdate", "FixedUpdate"};
    // Switching a off and on moves it behind b in the call order.
    a.SetEnabled(false);
    a.SetEnabled(true);
    trace->clear();
    Frames(1);
    EXPECT_EQ(*trace, (Lines{"b.Update", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto& go = GameObject::Create("a");
    auto& p = go.AddComponent<Probe>(trace, "a");
    p.quiet = {"Update", "LateUpdate", "FixedUpdate"};
    Frames(1);
    Object::Destroy(p);
    Frames(1);
    EXPECT_EQ(trace->back(), "a.OnDestroy");
    EXPECT_TRUE(go.IsAlive());
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    // The transform cannot be destroyed apart from its object; the call throws at once.
    EXPECT_THROW(Object::Destroy(go.GetTransform()), InvalidOperationException);
}

}  // namespace
}  // namespace Engine
