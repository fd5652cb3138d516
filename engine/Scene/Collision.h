#pragma once
// What a ray or a contact reports.
#include <vector>

#include "engine/Math/Vector3.h"
#include "engine/Scene/Handle.h"

namespace Engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
    Vector3 point;
    // The surface normal at the point, facing the ray.
    Vector3 normal;
    float distance = 0.0f;
    Handle<Collider> collider;

    Collider* GetCollider() const { return collider.Get(); }
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    Rigidbody* GetRigidbody() const;
};

struct ContactPoint {
    Vector3 point;
    // Points from the other collider toward the one receiving the event.
    Vector3 normal;
    // Negative while the shapes overlap.
    float separation = 0.0f;
};

// A contact with another collider, as seen by one side.
class Collision {
public:
    Handle<Collider> collider;    // the other collider
    Handle<Rigidbody> rigidbody;  // the other collider's body, if any
    // Velocity of the other side relative to this one.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    Collider* GetCollider() const { return collider.Get(); }
    Rigidbody* GetRigidbody() const { return rigidbody.Get(); }
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    // The contact at `index`; out of range throws ArgumentOutOfRangeException.
    const ContactPoint& GetContact(int index) const;
};

}  // namespace Engine
