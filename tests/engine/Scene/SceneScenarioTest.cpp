// A small play scene driven frame by frame on the virtual clock: a drag through pointer events,
// a ray that sees its target come and go, a trigger zone, a body pushed onto a target, and an
// object destroyed in the middle of its drag.
#include <gtest/gtest.h>

#include "engine/Kernel/Tasks.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/Physics.h"
#include "engine/Scene/Rigidbody.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "tests/engine/Math/MathTestSupport.h"
#include "tests/engine/Scene/Probe.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::Near;
using Testing::Probe;

// Follows the pointer while pressed, keeping the offset of the press; wiggles while dragged.
class Draggable : public Component {
public:
    int drags = 0;
    int wiggles = 0;
    bool taskEnded = false;

protected:
    // Needs a main camera. The offset is measured in screen space, from the object's projected
    // centre to the pointer, so the object does not jump to the pointer when the drag starts. The
    // depth is kept because a screen point alone does not say how far from the camera to place the
    // object.
    void OnMouseDown() override {
        Camera* cam = Camera::Main();
        const Vector3 screen = cam->WorldToScreenPoint(GetTransform().Position());
        offset_ = Vector3(Input::MousePosition()) - screen;
        depth_ = screen.z;
        wiggle_ = StartRoutine(Wiggle());
        // Nothing awaits this task; the token is what ends it early if the component is destroyed.
        Watch(DestroyCancellationToken()).Forget();
    }
    void OnMouseDrag() override {
        ++drags;
        Vector3 target = Input::MousePosition() - offset_;
        // The subtraction leaves no meaningful depth in z, so it is replaced with the one saved at
        // the press. The object then moves in a plane at constant distance from the camera.
        target.z = depth_;
        GetTransform().SetPosition(Camera::Main()->ScreenToWorldPoint(target));
    }
    // Ends only the wiggle routine; the watch task runs on until its delay passes or the component
    // is destroyed.
    void OnMouseUp() override { StopRoutine(wiggle_); }

private:
    Routine Wiggle() {
        while (true) {
            co_await Wait::Frame();
            ++wiggles;
        }
    }
    // The component may be destroyed during the delay, so the handle is taken before the first
    // suspension and tested before the member is written. Cancellation is an expected end here and
    // is swallowed, so it does not escape from the task.
    Task<> Watch(CancellationToken ct) {
        Handle<Draggable> self = this;
        try {
            co_await Delay(1000, TimeKind::Scaled, ct);
        } catch (const OperationCanceledException&) {
        }
        if (self) self->taskEnded = true;
    }
    Vector3 offset_;
    float depth_ = 0;
    RoutineHandle wiggle_;
};

// Casts a ray straight down every frame and notes when it starts and stops seeing something.
class Sensor : public Component {
public:
    std::vector<std::string> events;
    Handle<Collider> seen;

protected:
    // Records changes only, not every frame. Going straight from one collider to another adds no
    // event, because seen is still set. If the seen collider is destroyed, the handle turns empty
    // by itself and no "miss" is written.
    void Update() override {
        RaycastHit hit;
        if (Physics::Raycast(Ray(GetTransform().Position(), Vector3::Down()), hit)) {
            if (!seen) events.push_back("hit " + hit.GetGameObject()->Name());
            seen = hit.collider;
        } else if (seen) {
            events.push_back("miss");
            seen.Reset();
        }
    }
};

// Pulls a body toward a point every physics step.
class Magnet : public Component {
public:
    Handle<Rigidbody> body;
    float force = 20.0f;

protected:
    void FixedUpdate() override {
        if (!body) return;
        const Vector3 toMagnet = GetTransform().Position() - body->Position();
        // At zero distance there is no direction to normalize, so no force is added. Otherwise the
        // pull has the same strength at any distance.
        if (toMagnet.SqrMagnitude() > 0.0f) body->AddForce(toMagnet.Normalized() * force);
    }
};

// Loads a layout in which a block starts at the origin, a trigger zone lies at x = 3, and a sensor
// at x = -3 looks down from y = 5. Dragging right therefore enters the zone and dragging left
// passes under the sensor, and the block begins clear of both.
class SceneScenarioTest : public Testing::RuntimeFixture {
protected:
    SceneScenarioTest() {
        SceneManager::RegisterScene("Play", [](Scene) {
            auto& cam = GameObject::Create("Main Camera");
            cam.SetTag("MainCamera");
            cam.GetTransform().SetPosition({0, 0, -10});
            cam.AddComponent<Camera>();

            auto& draggable = GameObject::Create("block");
            draggable.AddComponent<BoxCollider>();
            draggable.AddComponent<Draggable>();
            // This probe and the zone's have no trace, so tests read their counters.
            draggable.AddComponent<Probe>().name = "block";

            auto& eye = GameObject::Create("sensor");
            eye.GetTransform().SetPosition({-3, 5, 0});
            eye.AddComponent<Sensor>();

            auto& area = GameObject::Create("zone");
            area.GetTransform().SetPosition({3, 0, 0});
            area.AddComponent<BoxCollider>().SetIsTrigger(true);
            area.AddComponent<Probe>().name = "zone";
        });
        SceneManager::LoadScene("Play");
        // LoadScene has run the builder by the time it returns, so the objects can be found by
        // name. The block is held through a handle because one test destroys it and checks that
        // the handle turns empty.
        block = GameObject::Find("block");
        sensor = GameObject::Find("sensor")->GetComponent<Sensor>();
        zone = GameObject::Find("zone")->GetComponent<Probe>();
    }

    Vector2 ScreenOf(const Vector3& world) const { return Camera::Main()->WorldToScreenPoint(world); }
    // Drags the pointer from where it is to the screen point of `world`, in `steps` frames.
    void DragTo(const Vector3& world, int steps) {
        // The start is read once, before the loop, so the points lie evenly on a straight line and
        // the last one (i == steps) is the target itself. The cast avoids integer division, which
        // would give 0 for each step but the last.
        const Vector2 from = Input::MousePosition();
        const Vector2 to = ScreenOf(world);
        for (int i = 1; i <= steps; ++i) {
            Input::Queue().TouchMove(0, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            Frames(1, 0.02);
        }
    }

    Handle<GameObject> block;
    Sensor* sensor = nullptr;
    Probe* zone = nullptr;
};

TEST_F(SceneScenarioTest, ADragMovesTheObjectAndTheRayAndTriggerFollowIt) {
    Frames(1, 0.02);
    EXPECT_TRUE(sensor->events.empty());
    // Press off-centre on the block: the offset is kept while dragging.
    Input::Queue().TouchDown(0, ScreenOf({0.2f, 0.1f, 0}));
    // The press gets a frame of its own before DragTo reads the pointer position as its starting
    // point.
    Frames(1, 0.02);
    DragTo({3.2f, 0.1f, 0}, 10);
    // The press was 0.2 right of the centre and 0.1 above it, so releasing the drag at (3.2, 0.1)
    // leaves the centre at (3, 0).
    EXPECT_TRUE(Near(block->GetTransform().Position(), Vector3(3, 0, 0), 1e-2f));
    EXPECT_EQ(zone->triggerEnters, 1);
    EXPECT_TRUE(sensor->events.empty());

    DragTo({-2.8f, 0.1f, 0}, 10);  // out of the zone, under the sensor
    EXPECT_EQ(zone->triggerExits, 1);
    EXPECT_EQ(sensor->events, (std::vector<std::string>{"hit block"}));

    DragTo({3.2f, 0.1f, 0}, 10);  // back into the zone, away from the sensor
    EXPECT_EQ(zone->triggerEnters, 2) << "one enter per entry";
    EXPECT_GT(zone->triggerStays, 0);
    EXPECT_EQ(sensor->events, (std::vector<std::string>{"hit block", "miss"}));

    Input::Queue().TouchUp(0, Input::MousePosition());
    Frames(2, 0.02);
    auto* drag = block->GetComponent<Draggable>();
    // Three drags of ten frames each make 30; the press frame and the release frame add none.
    EXPECT_EQ(drag->drags, 30) << "one drag per frame of the press";
    const int wiggles = drag->wiggles;
    Frames(3, 0.02);
    EXPECT_EQ(drag->wiggles, wiggles) << "the release stopped the routine";
    EXPECT_TRUE(Near(block->GetTransform().Position(), Vector3(3, 0, 0), 1e-2f))
        << "it stays where it was let go";
}

TEST_F(SceneScenarioTest, ABodyPushedByAForceReachesItsTarget) {
    auto& target = GameObject::Create("target");
    target.SetTag("Target");
    // Everything in this test sits at x = 10, away from the block, zone and sensor of the loaded
    // scene.
    target.GetTransform().SetPosition({10, 6, 0});
    target.AddComponent<BoxCollider>().SetSize({4, 1, 1});

    auto& coin = GameObject::Create("coin");
    coin.GetTransform().SetPosition({10, -4, 0});
    coin.AddComponent<SphereCollider>().SetRadius(0.25f);
    auto& body = coin.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetDrag(0.5f);
    int reached = 0;
    auto& probe = coin.AddComponent<Probe>();
    probe.onCollisionEnter = [&](Probe&, const Collision& c) {
        if (c.GetGameObject() && c.GetGameObject()->CompareTag("Target")) ++reached;
    };
    auto& magnet = GameObject::Create("magnet");
    // The magnet is above the target, so the coin keeps being pressed against the target's lower
    // face after it arrives.
    magnet.GetTransform().SetPosition({10, 10, 0});
    magnet.AddComponent<Magnet>().body = &body;

    // Stops at the first contact, or fails after 1000 frames of 0.02 seconds, so the checks below
    // never run on a coin that did not arrive.
    ASSERT_TRUE(Loop().RunUntil([&] { return reached > 0; }, 1000, 0.02));
    Frames(50, 0.02);
    EXPECT_EQ(reached, 1) << "it stays against the target: one enter";
    // The target is 1 high and centred at 6, so its lower face is at 5.5; a coin of radius 0.25
    // touching it has its centre at 5.25.
    EXPECT_NEAR(body.Position().y, 6 - 0.5f - 0.25f, 0.02f) << "stopped at the target's face";
}

TEST_F(SceneScenarioTest, DestroyingAnObjectMidDragLeavesNothingRunning) {
    auto& loop = Loop();
    // Taken before the press, so the final check compares with whatever was already waiting rather
    // than with zero.
    const size_t waitersBefore = loop.WaiterCount();
    auto* drag = block->GetComponent<Draggable>();
    Input::Queue().TouchDown(0, ScreenOf({0, 0, 0}));
    Frames(1, 0.02);
    DragTo({3, 0, 0}, 5);
    ASSERT_EQ(zone->triggerEnters, 1);
    // The single routine is Wiggle, started by the press.
    ASSERT_EQ(Runtime::Current().Routines().Count(), 1u);
    ASSERT_GT(loop.WaiterCount(), waitersBefore) << "the watch task waits on the loop";

    // The destruction is carried out in a later frame, so the first step of the next drag is what
    // removes the block while the press is still held.
    Object::Destroy(block.Get());
    DragTo({-3, 0, 0}, 5);  // the pointer keeps moving; nobody is dragged
    Input::Queue().TouchUp(0, Input::MousePosition());
    Frames(3, 0.02);

    EXPECT_FALSE(block);
    EXPECT_EQ(Runtime::Current().Routines().Count(), 0u);
    EXPECT_FALSE(Runtime::Current().Pointer().PressedObject());
    EXPECT_EQ(zone->triggerExits, 0) << "a destroyed collider leaves without an exit event";
    // The overlap with the zone is dropped from physics as well, even though no exit was reported
    // for it.
    EXPECT_EQ(Runtime::Current().Physics().ContactCount(), 0u);
    EXPECT_EQ(loop.WaiterCount(), waitersBefore) << "the watch task was cancelled with its component";
    EXPECT_EQ(Runtime::Current().Scenes().PendingDestroyCount(), 0u);
    (void)drag;  // freed: not to be touched again
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

}  // namespace
}  // namespace Engine
