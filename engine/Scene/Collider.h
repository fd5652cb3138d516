#pragma once
// The base of the box, sphere and capsule colliders. A collider takes part in physics while it is
// enabled on an active object of a loaded scene. Its shape follows its transform's world pose
// every physics step, so colliders moved by code are seen where they are.
#include "engine/Math/Bounds.h"
#include "engine/Math/Ray.h"
#include "engine/Scene/Collision.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/PhysicsShapes.h"

namespace Engine {

class Rigidbody;

class Collider : public Component {
public:
    // A trigger reports overlaps (OnTrigger...) and does not push anything.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // The world box around the shape.
    Bounds GetBounds() const { return WorldShape().Aabb(); }
    // The rigidbody this collider moves with: on its object or the nearest parent.
    Rigidbody* AttachedRigidbody() const;
    // This collider alone against the ray (a ray starting inside it does not hit it).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The point of the shape nearest to `position` (itself when inside).
    Vector3 ClosestPoint(const Vector3& position) const { return WorldShape().ClosestPoint(position); }

    virtual detail::WorldShape WorldShape() const = 0;

protected:
    Collider() = default;
    Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    // Registration order: pairs and their events follow it.
    uint64_t physicsOrder_ = 0;
    // The body found last, valid while the scene's structure is unchanged.
    mutable Handle<Rigidbody> body_;
    mutable uint64_t bodyVersion_ = 0;
};

class BoxCollider : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    Vector3 Size() const { return size_; }
    void SetSize(const Vector3& size) { size_ = size; }
    detail::WorldShape WorldShape() const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

class SphereCollider : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    detail::WorldShape WorldShape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    // Total height, end caps included.
    float Height() const { return height_; }
    void SetHeight(float height) { height_ = height; }
    // The local axis of the height: 0 x, 1 y, 2 z; others throw ArgumentOutOfRangeException.
    int Direction() const { return direction_; }
    void SetDirection(int direction);
    detail::WorldShape WorldShape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Engine
