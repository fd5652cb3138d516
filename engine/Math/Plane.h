#pragma once
// A plane: the points p with Dot(normal, p) + distance = 0; the normal is a unit vector and
// its side is the positive one.
#include "engine/Math/Ray.h"
#include "engine/Math/Vector3.h"

namespace Engine {

struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    // Through three points; the normal is Cross(b - a, c - a), normalised.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    Plane Flipped() const { return Plane(-normal, -distance); }

    // Where the ray meets the plane. False when it runs parallel (enter = 0) or the plane lies
    // behind its origin (enter is then the negative distance).
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace Engine
