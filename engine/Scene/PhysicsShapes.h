#pragma once
// World-space collider shapes and the geometry between them: ray casts, closest points and
// contacts. Used by the physics world; plain functions without state.
#include "engine/Math/Bounds.h"
#include "engine/Math/Ray.h"
#include "engine/Math/Vector3.h"

namespace Engine::detail {

struct WorldShape {
    enum class Kind { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    Vector3 center;
    float radius = 0.0f;                                                      // sphere, capsule
    Vector3 a, b;                                                             // capsule segment ends
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};  // box, unit
    Vector3 halfExtents;                                                      // box, along its axes

    static WorldShape Sphere(const Vector3& center, float radius);
    static WorldShape Capsule(const Vector3& a, const Vector3& b, float radius);
    static WorldShape Box(const Vector3& center, const Vector3 axes[3], const Vector3& halfExtents);

    Bounds Aabb() const;
    bool ContainsPoint(const Vector3& p) const;
    Vector3 ClosestPoint(const Vector3& p) const;
};

// The first point where the ray enters the shape within maxDistance. A ray that starts inside
// the shape does not hit it.
bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance,
                  Vector3& normal);

struct Contact {
    Vector3 normal;  // from the first shape toward the second
    float depth = 0.0f;
    Vector3 point;
};
// True when the shapes overlap or touch; `contact` says how to separate them.
bool ShapesContact(const WorldShape& first, const WorldShape& second, Contact& contact);

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p);

}  // namespace Engine::detail
