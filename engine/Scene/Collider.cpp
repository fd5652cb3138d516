/*
 * Turns the colliders' local settings into world shapes, keeps a rigidbody's settings and gathered
 * forces, and resolves the objects behind hits and contacts. Colliders and rigidbodies register
 * with the current runtime's physics world when they are attached. A shape is rebuilt from the
 * live transform whenever it is asked for, and the single-collider ray test works on that fresh
 * shape. Hits and contacts refer to colliders by handle, so their accessors can return null.
 */
#include "engine/Scene/Collider.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Rigidbody.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"

namespace Engine {

namespace {
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

void Collider::OnAttached() {
    Runtime::Current().Physics().Register(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetComponentInParent<Rigidbody>(true);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float distance = 0.0f;
    Vector3 normal;
    // On a miss `hit` is left untouched.
    if (!detail::RaycastShape(WorldShape(), ray, maxDistance, distance, normal)) return false;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

detail::WorldShape BoxCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const Quaternion q = t.Rotation();
    const Vector3 axes[3] = {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()};
    // The axes carry only rotation and the half sizes carry the scale. Absolute values keep a
    // mirrored box valid: size 2 at scale -3 gives a half size of 3.
    const Vector3 half = Vector3::Scale(Abs(size_), Abs(t.LossyScale())) * 0.5f;
    return detail::WorldShape::Box(t.TransformPoint(center_), axes, half);
}

detail::WorldShape SphereCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const Vector3 s = Abs(t.LossyScale());
    // A sphere cannot be stretched, so the largest axis scale applies: radius 0.5 at scale (1, 2,
    // 4) becomes 2.
    return detail::WorldShape::Sphere(t.TransformPoint(center_),
                                      std::fabs(radius_) * std::max({s.x, s.y, s.z}));
}

void CapsuleCollider::SetDirection(int direction) {
    // WorldShape() uses the direction as a vector index, so nothing outside 0 to 2 may be stored.
    if (direction < 0 || direction > 2)
        throw ArgumentOutOfRangeException("direction", std::to_string(direction), "0 (x), 1 (y) or 2 (z).");
    direction_ = direction;
}

detail::WorldShape CapsuleCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const Vector3 s = Abs(t.LossyScale());
    Vector3 axis;
    axis[direction_] = 1.0f;
    const Vector3 worldAxis = t.Rotation() * axis;
    const float height = std::fabs(height_) * s[direction_];
    // The remainders pick the two axes across the capsule: direction 1 gives 2 and 0. The larger
    // of their scales widens the radius.
    const float radius = std::fabs(radius_) * std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    // The segment joins the centres of the end caps, so each end gives up one radius: height 2 and
    // radius 0.5 leave 0.5. A height below the diameter is clamped to 0, which makes a sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const Vector3 c = t.TransformPoint(center_);
    return detail::WorldShape::Capsule(c - worldAxis * half, c + worldAxis * half, radius);
}

// Velocity and gathered forces are not in the list, so a copy does not inherit the motion of its
// source.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_) {}

void Rigidbody::OnAttached() {
    Runtime::Current().Physics().Register(*this);
}

void Rigidbody::SetMass(float mass) {
    // The negated comparison also refuses NaN. Zero is refused because AddForce() divides by the
    // mass.
    if (!(mass > 0.0f) || !std::isfinite(mass))
        throw ArgumentOutOfRangeException("mass", std::to_string(mass), "The mass must be positive.");
    mass_ = mass;
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag))
        throw ArgumentOutOfRangeException("drag", std::to_string(drag), "The drag must be zero or more.");
    drag_ = drag;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    // Gathered forces are dropped even when the flag does not change; velocity_ is kept.
    force_ = acceleration_ = Vector3::Zero();
}

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    // The first two modes add to running sums and leave velocity_ alone; the last two change it at
    // once. On a mass of 2, an impulse of 10 adds 5, while a velocity change of 10 adds 10.
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
}

// --- hits and contacts ----------------------------------------------------------------------

GameObject* RaycastHit::GetGameObject() const {
    Collider* c = collider.Get();
    return c ? &c->GetGameObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

Rigidbody* RaycastHit::GetRigidbody() const {
    Collider* c = collider.Get();
    // The body is looked up from the collider at the time of the call, whereas Collision carries
    // its own body handle.
    return c ? c->AttachedRigidbody() : nullptr;
}

GameObject* Collision::GetGameObject() const {
    Collider* c = collider.Get();
    return c ? &c->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
    // The test comes before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= ContactCount())
        throw ArgumentOutOfRangeException("index", std::to_string(index), "No contact at this index.");
    return contacts[static_cast<size_t>(index)];
}

}  // namespace Engine
