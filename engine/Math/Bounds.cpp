/*
 * Builds, grows and queries boxes stored as centre and half size. Most of the work converts to
 * corner form through Min and Max, compares or merges there, and goes back through SetMinMax.
 * Distance queries rest on clamping a point to the box, and ray tests on narrowing one interval
 * along the ray.
 */
#include "engine/Math/Bounds.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "engine/Math/Mathf.h"

namespace Engine {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    // The centre is derived from the new extents, so this comes first: corners 0 and 4 give
    // extents 2, then centre 2.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = Min(), hi = Max(), olo = other.Min(), ohi = other.Max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    // Adding two opposite corners is enough, since they hold the other box's limits on the three
    // axes.
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) {
    Expand(Vector3(amount, amount, amount));
}

void Bounds::Expand(const Vector3& amount) {
    // Half goes to each side and the centre stays: an amount of 2 moves a face by 1.
    extents += amount * 0.5f;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 lo = Min(), hi = Max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
            Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& point) const {
    return (ClosestPoint(point) - point).SqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 lo = Min(), hi = Max();
    // Starting at 0 gives distance 0 from inside and rejects a box behind the origin.
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to this pair of faces would divide by about zero, so it just has to start
        // between them.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        // From x = -5 along +1, a box from -1 to 1 is entered at 4 and left at 6.
        float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tMin = Mathf::Max(tMin, t1);
        tMax = Mathf::Min(tMax, t2);
        if (tMin > tMax) return false;
    }
    distance = tMin;
    return true;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float unused = 0.0f;
    return IntersectRay(ray, unused);
}

std::string Bounds::ToString() const {
    return fmt::format("Center: {}, Extents: {}", center.ToString(), extents.ToString());
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << b.ToString();
}

}  // namespace Engine
