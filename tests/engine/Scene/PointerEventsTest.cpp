/*
 * Feeds touches into the input queue, advances frames, and checks which mouse callbacks a
 * component on a collider received. The fixture sets up one camera looking at one box, and a probe
 * on that box writes its callbacks into a trace shared with the tests. Tests follow the same
 * order: queue input, run frames, then read the trace or the probe's counters. The later tests
 * cover what can withhold a press: UI interceptors, a disabled camera or component, a deactivated
 * object, and a layer.
 */
#include <gtest/gtest.h>

#include "engine/Scene/Camera.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/EventSystem.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "tests/engine/Scene/Probe.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::NewTrace;
using Testing::Probe;
using Lines = std::vector<std::string>;

class PointerEventsTest : public Testing::RuntimeFixture {
protected:
    // Member initializers run before this body, so trace already exists when the probe receives
    // it. The quiet list is set after AddComponent, too late for the lines written while the probe
    // wakes, so the final clear removes those and each test begins with an empty trace.
    PointerEventsTest() {
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        auto& go = GameObject::Create("button");
        go.AddComponent<BoxCollider>();
        probe = &go.AddComponent<Probe>(trace, "button");
        probe->quiet = {"OnEnable", "OnDisable", "Start", "Update", "LateUpdate", "FixedUpdate"};
        trace->clear();
    }
    // Uses the stored camera pointer, so it still gives the button's position while the camera
    // component is disabled. The button stays at the origin, which is why projecting zero is
    // enough.
    Vector2 OnButton() const { return camera->WorldToScreenPoint(Vector3::Zero()); }
    Vector2 OffButton() const { return {10, 10}; }

    Testing::Trace trace = NewTrace();
    Camera* camera = nullptr;
    Probe* probe = nullptr;
    InputQueue& queue = Input::Queue();
};

TEST_F(PointerEventsTest, PressDragEveryFrameAndReleaseOverTheObject) {
    queue.TouchDown(0, OnButton());
    Frames(1);
    Frames(2);  // held without moving
    queue.TouchUp(0, OnButton());
    Frames(1);
    // The press frame gives only OnMouseDown, the two held frames give one drag each, and the
    // release frame gives both up callbacks without another drag.
    EXPECT_EQ(*trace, (Lines{"button.OnMouseDown", "button.OnMouseDrag", "button.OnMouseDrag",
                             "button.OnMouseUp", "button.OnMouseUpAsButton"}));
}

TEST_F(PointerEventsTest, ReleaseElsewhereStillEndsThePress) {
    queue.TouchDown(0, OnButton());
    Frames(1);
    queue.TouchMove(0, OffButton());
    Frames(1);
    queue.TouchUp(0, OffButton());
    Frames(1);
    // The drag is delivered although the pointer has already left the object, because the object
    // that took the press keeps it. Only OnMouseUpAsButton is absent, since it needs the release
    // to be over that object.
    EXPECT_EQ(*trace, (Lines{"button.OnMouseDown", "button.OnMouseDrag", "button.OnMouseUp"}));
}

TEST_F(PointerEventsTest, APressThatBeginsElsewhereIsNotTheObjects) {
    queue.TouchDown(0, OffButton());
    Frames(1);
    queue.TouchMove(0, OnButton());
    Frames(1);
    queue.TouchUp(0, OnButton());
    Frames(1);
    // The receiver is settled when the press begins, so moving onto the button and releasing there
    // produces nothing.
    EXPECT_TRUE(trace->empty());
}

TEST_F(PointerEventsTest, TheUiTakesAPressBeforeWorldObjectsWhileItsInputIsOn) {
    auto& events = GameObject::Create("EventSystem").AddComponent<EventSystem>();
    int asked = 0;
    auto hook = EventSystem::AddPressInterceptor([&](Vector2) {
        ++asked;
        return true;
    });
    queue.Tap(OnButton());
    Frames(2);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(trace->empty()) << "the UI had the press";

    events.SetEnabled(false);  // UI input off: the UI takes nothing, the world gets its press
    EXPECT_FALSE(EventSystem::IsUiInputEnabled());
    queue.Tap(OnButton());
    Frames(2);
    // The count stays at 1 because interceptors are not consulted while the event system is
    // disabled.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(probe->mouseDowns, 1);

    events.SetEnabled(true);
    hook.Dispose();
    // UI input is on again, but the disposed hook no longer claims the press, so the world object
    // gets its second one.
    queue.Tap(OnButton());
    Frames(2);
    EXPECT_EQ(probe->mouseDowns, 2);
}

TEST_F(PointerEventsTest, InterceptorsAreAskedInOrderUntilOneTakesThePress) {
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    std::vector<int> asked;
    // The comma expression records the call and then returns false, which lets the question pass
    // to the next interceptor. This one is registered first with order 5, yet the one with order
    // -5 is asked before it, giving {1, 2}.
    auto late = EventSystem::AddPressInterceptor([&](Vector2) { return asked.push_back(2), false; }, 5);
    auto early = EventSystem::AddPressInterceptor([&](Vector2) { return asked.push_back(1), false; }, -5);
    EXPECT_FALSE(EventSystem::UiTakesPress({0, 0}));
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
}

TEST_F(PointerEventsTest, NoCameraNoInactiveObjectNoDisabledComponent) {
    camera->SetEnabled(false);
    queue.Tap(OnButton());
    Frames(2);
    EXPECT_TRUE(trace->empty());
    camera->SetEnabled(true);

    probe->SetEnabled(false);
    queue.Tap(OnButton());
    Frames(2);
    EXPECT_TRUE(trace->empty());
    probe->SetEnabled(true);

    queue.TouchDown(0, OnButton());
    Frames(1);
    // Deactivation falls between press and release. Reactivating the object does not resume the
    // press, so neither a drag nor an up line follows the down.
    probe->GetGameObject().SetActive(false);
    Frames(1);
    probe->GetGameObject().SetActive(true);
    queue.TouchUp(0, OnButton());
    Frames(1);
    EXPECT_EQ(*trace, (Lines{"button.OnMouseDown"})) << "the press ended with the object's deactivation";
}

TEST_F(PointerEventsTest, ObjectsOnTheIgnoreRaycastLayerTakeNoPress) {
    probe->GetGameObject().SetLayer(2);
    queue.Tap(OnButton());
    Frames(2);
    EXPECT_TRUE(trace->empty());
}

}  // namespace
}  // namespace Engine
