/*
 * Checks ray and overlap queries, trigger and collision events, and rigidbody motion against
 * values worked out by hand. The distances rest on the default shapes: a box of side 1, a sphere
 * of radius 0.5, and a capsule of height 2 and radius 0.5. Queries answer straight after a change,
 * without a frame, whereas events and motion come from physics steps. Frames(n, 0.02) gives one
 * step per frame, so steps can be counted exactly. Probes count the events or write them to the
 * shared trace.
 */
#include "engine/Scene/Physics.h"

#include <gtest/gtest.h>

#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Rigidbody.h"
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
using Lines = std::vector<std::string>;

class PhysicsTest : public Testing::RuntimeFixture {
protected:
    // Makes a new object, moves it into place and only then adds the component. The object itself
    // is reached through the returned component.
    template <class C>
    C& Make(const char* name, const Vector3& position) {
        auto& go = GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        return go.AddComponent<C>();
    }
    Testing::Trace trace = NewTrace();
};

TEST_F(PhysicsTest, ARayHitsTheNearestColliderAtAnyDistance) {
    // Created first, so the nearer sphere cannot win merely by its place in the creation order.
    Make<BoxCollider>("far", {0, 0, 5000});
    auto& near = Make<SphereCollider>("near", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.GetCollider(), &near);
    // The sphere's surface lies one radius before its centre: 10 - 0.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_TRUE(Near(hit.point, Vector3(0, 0, 9.5f)));
    EXPECT_TRUE(Near(hit.normal, Vector3::Back()));
    EXPECT_EQ(hit.GetGameObject()->Name(), "near");
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 9.0f)) << "shorter than the distance";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));
    // An inactive object's collider drops out at once, and the ray goes on to the box 5000 units
    // away because no maximum distance is given.
    near.GetGameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "far");
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderSeesPastIt) {
    Make<BoxCollider>("own", {0, 0, 0});
    auto& target = Make<BoxCollider>("target", {0, 0, 10});
    RaycastHit hit;
    // The ray starts at the centre of "own", which is skipped, and meets the target's face at 10 -
    // 0.5.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.GetCollider(), &target);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

TEST_F(PhysicsTest, TriggersAndLayersCanBeLeftOut) {
    auto& trigger = Make<BoxCollider>("trigger", {0, 0, 5});
    trigger.SetIsTrigger(true);
    auto& wall = Make<BoxCollider>("wall", {0, 0, 10});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.GetCollider(), &trigger) << "triggers are hit by default";
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.GetCollider(), &wall);
    // Changes the default used by calls that pass no trigger argument, so the plain Raycast now
    // passes through the trigger at z 5.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.GetCollider(), &wall);
    wall.GetGameObject().SetLayer(Physics::kIgnoreRaycastLayer);
    // The trigger is still skipped by the changed default and the wall by its layer, so nothing is
    // left to hit.
    EXPECT_FALSE(Physics::Raycast(ray, hit)) << "the default mask leaves out Ignore Raycast";
    wall.GetGameObject().SetLayer(9);
    // The mask has one bit per layer: bit 8 misses the wall on layer 9, and bit 9 finds it.
    EXPECT_FALSE(Physics::Raycast(ray, hit, Mathf::Infinity, 1 << 8));
    EXPECT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, 1 << 9));
    wall.SetEnabled(false);
    // Even a mask of all layers does not bring back a disabled collider.
    EXPECT_FALSE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::kAllLayers));
}

TEST_F(PhysicsTest, ShapesFollowTheirTransform) {
    auto& box = Make<BoxCollider>("box", {0, 0, 10});
    box.SetSize({4, 1, 1});
    box.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));  // the long side now runs along z
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // Half of the long side, 2, now points along z, so the face is at 10 - 2.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    // After the turn the box reaches only 0.5 to each side in x, so a ray at x 1 misses it.
    EXPECT_FALSE(Physics::Raycast(Ray({1, 0, 0}, {0, 0, 1}), hit));

    auto& capsule = Make<CapsuleCollider>("capsule", {10, 0, 0});
    capsule.GetTransform().SetLocalScale({1, 2, 1});  // height 4, radius 0.5
    ASSERT_TRUE(Physics::Raycast(Ray({10, 10, 0}, {0, -1, 0}), hit));
    // Half the height of 4 puts the top at y 2, and the ray starts at y 10.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    // At y 1 the ray meets the straight part, which spans y -1.5 to 1.5 once the round caps of 0.5
    // are taken off.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, 0}, {1, 0, 0}), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f) << "hits the side of the cylinder";
    EXPECT_TRUE(Near(hit.normal, Vector3::Left()));
    EXPECT_THROW(capsule.SetDirection(3), ArgumentOutOfRangeException);

    auto& sphere = Make<SphereCollider>("sphere", {0, 10, 0});
    sphere.SetCenter({0, 1, 0});
    sphere.GetTransform().SetLocalScale({1, 3, 1});
    // The centre offset is scaled as well: 10 + 1 * 3 = 13.
    EXPECT_TRUE(Near(sphere.GetBounds().center, Vector3(0, 13, 0)));
    // A sphere stays round under uneven scale by using the largest factor: 0.5 * 3 gives radius
    // 1.5, thus 3 along each axis.
    EXPECT_TRUE(Near(sphere.GetBounds().Size(), Vector3(3, 3, 3)));
    EXPECT_TRUE(Near(box.ClosestPoint({0, 0, 0}), Vector3(0, 0, 8)));
}

TEST_F(PhysicsTest, OverlapQueriesFindTouchingColliders) {
    Make<SphereCollider>("a", {0, 0, 0});
    Make<BoxCollider>("b", {3, 0, 0});
    auto& far = Make<CapsuleCollider>("c", {10, 0, 0});
    // The query reaches from x 0.5 to 2.5, exactly the edge of the sphere and the face of the box,
    // so mere touching counts. With radius 0.9 it falls 0.1 short on both sides.
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.0f).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 0.9f).size(), 0u);
    // The capsule's top is at y 1, so a small box around y 0.9 reaches it.
    auto found = Physics::OverlapBox({10, 0.9f, 0}, {0.2f, 0.2f, 0.2f});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &far);
    // The box at x 3 lies inside this query, so the empty result comes from the mask: nothing here
    // was put on layer 3.
    EXPECT_EQ(Physics::OverlapBox({5, 0, 0}, {6, 1, 1}, Quaternion::Identity(), 1 << 3).size(), 0u);
}

// Neither object has a Rigidbody; a trigger notices colliders that are simply repositioned.
TEST_F(PhysicsTest, ATriggerReportsEnterOncePerEntryStayAndExitForCollidersMovedByCode) {
    auto& zone = Make<BoxCollider>("zone", {0, 0, 0});
    zone.SetIsTrigger(true);
    auto& zoneProbe = zone.GetGameObject().AddComponent<Probe>(trace, "zone");
    auto& mover = Make<SphereCollider>("mover", {5, 0, 0});
    mover.GetGameObject().AddComponent<Probe>(trace, "mover");
    for (auto* p : {&zoneProbe, mover.GetGameObject().GetComponent<Probe>()})
        p->quiet = {"Start", "Update", "LateUpdate", "FixedUpdate"};
    trace->clear();
    Frames(2, 0.02);
    EXPECT_TRUE(trace->empty());
    // The sphere now spans x 0 to 1 and overlaps the zone, which ends at 0.5.
    mover.GetTransform().SetPosition({0.5f, 0, 0});
    Frames(3, 0.02);
    EXPECT_EQ(*trace, (Lines{"zone.OnTriggerEnter mover", "mover.OnTriggerEnter zone"}));
    // Of the three steps the first reports the entry and the other two report a stay.
    EXPECT_EQ(zoneProbe.triggerStays, 2);
    mover.GetTransform().SetPosition({5, 0, 0});
    // This frame must lie between the two moves, or no step would see the mover outside and
    // neither the exit nor the second entry would be reported.
    Frames(1, 0.02);
    mover.GetTransform().SetPosition({0, 0, 0});
    Frames(1, 0.02);
    EXPECT_EQ(zoneProbe.triggerEnters, 2);
    EXPECT_EQ(zoneProbe.triggerExits, 1);
}

TEST_F(PhysicsTest, APairEndsSilentlyWhenAColliderGoes) {
    auto& zone = Make<BoxCollider>("zone", {0, 0, 0});
    zone.SetIsTrigger(true);
    auto& probe = zone.GetGameObject().AddComponent<Probe>();
    auto& a = Make<SphereCollider>("a", {0, 0, 0});
    auto& b = Make<SphereCollider>("b", {0.2f, 0, 0});
    Frames(1, 0.02);
    EXPECT_EQ(probe.triggerEnters, 2);
    a.SetEnabled(false);
    Object::Destroy(b.GetGameObject());
    Frames(2, 0.02);
    // Disabling or destroying a collider drops its contacts without an exit event, so code that
    // counts entries against exits cannot rely on the two matching.
    EXPECT_EQ(probe.triggerExits, 0);
    EXPECT_EQ(Runtime::Current().Physics().ContactCount(), 0u);
    a.SetEnabled(true);
    Frames(1, 0.02);
    // Two first entries plus the return of a make 3.
    EXPECT_EQ(probe.triggerEnters, 3) << "coming back is a new entry";
}

TEST_F(PhysicsTest, GravityDragAndForceModes) {
    auto& body = Make<Rigidbody>("body", {0, 0, 0});
    Frames(50, 0.02);  // one second
    // 50 steps of 0.02 s add up to one second of gravity.
    EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);
    // Velocity is updated before position, so the fall is 9.81 * 0.02 * 0.02 * (1 + ... + 50),
    // about 5.00, rather than the 4.905 of the exact formula.
    EXPECT_NEAR(body.Position().y, -9.81f * 1.02f / 2.0f, 1e-2f) << "semi-implicit steps";

    body.SetUseGravity(false);
    body.SetVelocity(Vector3::Zero());
    body.SetMass(2);
    // An impulse is divided by the mass and acts at once, without a step: 2 / 2 = 1.
    body.AddForce({0, 0, 2}, ForceMode::Impulse);
    EXPECT_TRUE(Near(body.Velocity(), Vector3(0, 0, 1)));
    // This mode ignores the mass and adds the full 1.
    body.AddForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_TRUE(Near(body.Velocity(), Vector3(0, 0, 2)));
    // Waits for the next step: 100 / 2 * 0.02 = 1.
    body.AddForce({0, 0, 100}, ForceMode::Force);
    Frames(1, 0.02);
    EXPECT_TRUE(Near(body.Velocity(), Vector3(0, 0, 3))) << "F / m * dt";
    // Mass is left out, so the gain is 100 * 0.02 = 2. A total of 5 also shows that the earlier
    // force lasted one step and was not applied again.
    body.AddForce({0, 0, 100}, ForceMode::Acceleration);
    Frames(1, 0.02);
    EXPECT_TRUE(Near(body.Velocity(), Vector3(0, 0, 5)));
    body.SetDrag(1);
    Frames(1, 0.02);
    EXPECT_LT(body.Velocity().z, 5.0f);
    EXPECT_THROW(body.SetMass(0), ArgumentOutOfRangeException);
    EXPECT_THROW(body.SetDrag(-1), ArgumentOutOfRangeException);
}

TEST_F(PhysicsTest, ABodyIsStoppedByAStaticColliderAndReportsTheCollisionOnce) {
    auto& wall = Make<BoxCollider>("wall", {0, 0, 10});
    wall.SetSize({10, 10, 1});
    auto& wallProbe = wall.GetGameObject().AddComponent<Probe>();
    auto& ball = Make<SphereCollider>("ball", {0, 0, 0});
    auto& body = ball.GetGameObject().AddComponent<Rigidbody>();
    auto& ballProbe = ball.GetGameObject().AddComponent<Probe>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 10});
    // Two seconds at speed 10 would carry the ball 20 units, well past the wall, if nothing
    // stopped it.
    Frames(100, 0.02);
    EXPECT_EQ(ballProbe.collisionEnters, 1);
    EXPECT_EQ(wallProbe.collisionEnters, 1);
    EXPECT_GT(ballProbe.collisionStays, 0) << "it rests against the wall";
    EXPECT_EQ(ballProbe.collisionExits, 0);
    // The wall's face is at 10 - 0.5 and the ball's radius is 0.5, so its centre rests at 9.
    EXPECT_NEAR(body.Position().z, 9.0f, 0.01f) << "at the wall's face, not through it";
    EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOneButIsNotPushed) {
    auto& pusher = Make<BoxCollider>("pusher", {0, 0, 0});
    auto& kinematic = pusher.GetGameObject().AddComponent<Rigidbody>();
    kinematic.SetIsKinematic(true);
    // The ball's edge starts at 0.7 and the box's face at 0.5, so the first steps only close the
    // gap.
    auto& ball = Make<SphereCollider>("ball", {1.2f, 0, 0});
    auto& body = ball.GetGameObject().AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    for (int i = 0; i < 10; ++i) {
        kinematic.MovePosition({0.1f * (i + 1), 0, 0});
        Frames(1, 0.02);
    }
    EXPECT_NEAR(kinematic.Position().x, 1.0f, 1e-4f);
    // The box ends with its face at 1.5, which puts the ball's centre near 2.
    EXPECT_GT(body.Position().x, 1.9f) << "pushed ahead of the box";
    kinematic.AddForce({100, 0, 0});
    Frames(1, 0.02);
    EXPECT_NEAR(kinematic.Position().x, 1.0f, 1e-4f) << "forces do not move a kinematic body";
}

TEST_F(PhysicsTest, TwoEqualBodiesMeetingHeadOnStopEachOther) {
    auto& a = Make<SphereCollider>("a", {-3, 0, 0});
    auto& b = Make<SphereCollider>("b", {3, 0, 0});
    auto& ba = a.GetGameObject().AddComponent<Rigidbody>();
    auto& bb = b.GetGameObject().AddComponent<Rigidbody>();
    for (auto* body : {&ba, &bb}) body->SetUseGravity(false);
    ba.SetVelocity({5, 0, 0});
    bb.SetVelocity({-5, 0, 0});
    // A gap of 5 between the surfaces closing at speed 10 takes 0.5 s, or 25 steps; the other
    // steps show that the bodies stay at rest.
    Frames(60, 0.02);
    EXPECT_NEAR(ba.Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(bb.Velocity().x, 0.0f, 1e-4f);
    // Two radii of 0.5 separate the centres of touching spheres.
    EXPECT_NEAR(bb.Position().x - ba.Position().x, 1.0f, 0.01f) << "touching, not overlapping";
    EXPECT_NEAR(ba.Position().x + bb.Position().x, 0.0f, 1e-3f) << "each gave way by half";
}

TEST_F(PhysicsTest, AColliderCanBeRaycastAlone) {
    auto& near = Make<BoxCollider>("near", {0, 0, 5});
    Make<BoxCollider>("far", {0, 0, 10});
    RaycastHit hit;
    // The face is at 4.5, beyond the limit of 4. Only this collider is tested, whatever else
    // stands in the scene.
    EXPECT_FALSE(near.Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 4.0f));
    ASSERT_TRUE(near.Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 10.0f));
    EXPECT_EQ(hit.GetCollider(), &near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(PhysicsTest, StaticCollidersDoNotCollideWithEachOther) {
    auto& a = Make<BoxCollider>("a", {0, 0, 0});
    auto& pa = a.GetGameObject().AddComponent<Probe>();
    // The boxes overlap by half a unit, but neither has a body or is a trigger, so no event is
    // raised.
    Make<BoxCollider>("b", {0.5f, 0, 0});
    Frames(2, 0.02);
    EXPECT_EQ(pa.collisionEnters, 0);
    EXPECT_EQ(pa.triggerEnters, 0);
}

TEST_F(PhysicsTest, EventsReachTheBodyObjectOfAChildCollider) {
    auto& zone = Make<BoxCollider>("zone", {0, 0, 0});
    zone.SetIsTrigger(true);
    auto& car = GameObject::Create("car");
    car.GetTransform().SetPosition({5, 0, 0});
    auto& carProbe = car.AddComponent<Probe>();
    // The body sits on the parent, while the only collider of the car is on the wheel.
    car.AddComponent<Rigidbody>().SetUseGravity(false);
    auto& wheel = GameObject::Create("wheel", &car.GetTransform());
    wheel.AddComponent<SphereCollider>();
    auto& wheelProbe = wheel.AddComponent<Probe>();
    // The wheel has no offset of its own, so moving the car carries its collider into the zone.
    car.GetTransform().SetPosition({0, 0, 0});
    Frames(1, 0.02);
    // One contact is reported to the collider's own object and to the object that holds the body,
    // once each.
    EXPECT_EQ(wheelProbe.triggerEnters, 1);
    EXPECT_EQ(carProbe.triggerEnters, 1);
}

}  // namespace
}  // namespace Engine
