/*
 * Answers ray and overlap queries on world-space spheres, capsules and boxes. RaycastShape and
 * ShapesContact pick a routine by shape kind; capsules are mostly reduced to a point on their
 * segment and then treated as spheres, while two boxes go through a separating axis test. Contact
 * normals point from the first shape to the second, and depth is the overlap along that normal.
 * Box work happens in the box's own frame, which needs unit, mutually perpendicular axes. The
 * functions keep no state, and the output arguments of the two entry points are written only on
 * success.
 */
#include "engine/Scene/PhysicsShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Math/Mathf.h"

namespace Engine::detail {

namespace {

// Guards divisions against near-zero values. It is compared with lengths in some places and with
// squared lengths in others, so it does not stand for one fixed distance.
constexpr float kTiny = 1e-7f;

// Projects the offset from the centre onto each axis. This inverts FromBoxLocal only while the
// axes are orthonormal.
Vector3 ToBoxLocal(const WorldShape& box, const Vector3& p) {
    const Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

Vector3 FromBoxLocal(const WorldShape& box, const Vector3& local) {
    return box.center + box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z;
}

// Solves |m + t * direction|² = radius² with the leading coefficient taken as 1, so the direction
// must have unit length. From 3 units away, aimed at the centre of a unit sphere, b = -3, c = 8
// and disc = 1, which gives t = 2.
bool RaySphere(const Vector3& center, float radius, const Ray& ray, float& t) {
    const Vector3 m = ray.origin - center;
    const float b = Vector3::Dot(m, ray.direction);
    const float c = Vector3::Dot(m, m) - radius * radius;
    if (c <= 0.0f) return false;  // starts inside (or on) the sphere
    // The origin is outside here, so a ray heading away from the centre can't reach the sphere.
    if (b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// Slab method: each axis gives the interval of t in which the ray lies between two opposite faces,
// and the ray hits if the three intervals share a stretch. The last slab entered supplies the
// distance and the normal. With half extent 1, local x = -3 and direction +x, t1 = 2 and t2 = 4,
// so the hit is at 2 on the negative x face.
bool RayBox(const WorldShape& box, const Ray& ray, float& t, Vector3& normal) {
    const Vector3 o = ToBoxLocal(box, ray.origin);
    const Vector3 d{Vector3::Dot(ray.direction, box.axes[0]), Vector3::Dot(ray.direction, box.axes[1]),
                    Vector3::Dot(ray.direction, box.axes[2])};
    const Vector3& h = box.halfExtents;
    if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return false;
    float tMin = 0.0f, tMax = std::numeric_limits<float>::infinity();
    int hitAxis = -1;
    float hitSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: dividing would blow up, and the ray either stays between
        // them for its whole length or misses the box.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) return false;
            continue;
        }
        float t1 = (-h[axis] - o[axis]) / d[axis], t2 = (h[axis] - o[axis]) / d[axis];
        float sign = -1.0f;  // entering through the negative face
        // A ray running towards the negative side meets the positive face first, so the interval
        // and the sign of the normal are turned round.
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tMin) {
            tMin = t1;
            hitAxis = axis;
            hitSign = sign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    // No face was entered in front of the origin, so there is no normal to report.
    if (hitAxis < 0) return false;
    t = tMin;
    normal = box.axes[hitAxis] * hitSign;
    return true;
}

// Takes the nearest hit among the cylinder side and the two end spheres. Starting outside the
// capsule is what makes that minimum correct: the parts of the spheres buried inside the cylinder
// can only be reached after its surface.
bool RayCapsule(const WorldShape& cap, const Ray& ray, float& t, Vector3& normal) {
    const Vector3 onAxis = ClosestPointOnSegment(cap.a, cap.b, ray.origin);
    if ((ray.origin - onAxis).SqrMagnitude() <= cap.radius * cap.radius) return false;
    float best = std::numeric_limits<float>::infinity();
    // The cylinder between the ends.
    const Vector3 axis = cap.b - cap.a;
    const float len = axis.Magnitude();
    if (len > kTiny) {
        const Vector3 u = axis / len;
        const Vector3 m = ray.origin - cap.a;
        // Removing the part along the axis turns the cylinder into a circle in the perpendicular
        // plane, leaving an ordinary quadratic in t.
        const Vector3 dPerp = ray.direction - u * Vector3::Dot(ray.direction, u);
        const Vector3 mPerp = m - u * Vector3::Dot(m, u);
        const float qa = Vector3::Dot(dPerp, dPerp);
        const float qb = 2.0f * Vector3::Dot(dPerp, mPerp);
        const float qc = Vector3::Dot(mPerp, mPerp) - cap.radius * cap.radius;
        // A ray parallel to the axis never crosses the side, so only the end spheres can be hit.
        if (qa > kTiny) {
            const float disc = qb * qb - 4.0f * qa * qc;
            if (disc >= 0.0f) {
                const float tc = (-qb - std::sqrt(disc)) / (2.0f * qa);
                const float along = Vector3::Dot(m + ray.direction * tc, u);
                // The quadratic describes an endless cylinder, so hits beyond either end of the
                // segment are dropped and left to the end spheres.
                if (tc >= 0.0f && along >= 0.0f && along <= len) best = tc;
            }
        }
    }
    // The two end caps.
    float ts = 0.0f;
    if (RaySphere(cap.a, cap.radius, ray, ts)) best = std::min(best, ts);
    if (RaySphere(cap.b, cap.radius, ray, ts)) best = std::min(best, ts);
    if (!std::isfinite(best)) return false;
    t = best;
    const Vector3 p = ray.GetPoint(t);
    // Works for the side and the ends alike, since the normal of a capsule points away from the
    // nearest point of its segment.
    normal = (p - ClosestPointOnSegment(cap.a, cap.b, p)).Normalized();
    return true;
}

// Closest points of two segments (p1-q1 and p2-q2).
void ClosestPointsSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2,
                           Vector3& c1, Vector3& c2) {
    // The points are p1 + d1 * s and p2 + d2 * t, with s and t kept within 0 to 1. For
    // (0,0,0)-(2,0,0) and (1,1,0)-(1,3,0), s = 0.5 and t = -0.5; t is clamped to 0 and s worked
    // out again as 0.5, which gives (1,0,0) and (1,1,0).
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    // Segments shrunk to points are handled first, because a and e are divisors further down.
    if (a <= kTiny && e <= kTiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kTiny) {
        t = Mathf::Clamp01(f / e);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = Mathf::Clamp01(-c / a);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments the denominator vanishes and many pairs are equally near, so s
            // starts at 0 and t is derived from it.
            s = denom > kTiny ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                // Clamping t moves the second point, so the s found before is no longer the best
                // and is solved again for that end.
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Two spheres; the normal goes from the first to the second.
bool SpheresContact(const Vector3& c1, float r1, const Vector3& c2, float r2, Contact& out) {
    const Vector3 d = c2 - c1;
    const float dist = d.Magnitude();
    // Spheres that just touch count as a contact of depth 0.
    if (dist > r1 + r2) return false;
    // Coinciding centres have no direction between them; a fixed one keeps the normal at unit
    // length.
    out.normal = dist > kTiny ? d / dist : Vector3::Up();
    out.depth = r1 + r2 - dist;
    // The middle of the overlap: with both radii 1 and centres 1.5 apart, depth is 0.5 and the
    // point lies 0.75 from the first centre.
    out.point = c1 + out.normal * (r1 - out.depth * 0.5f);
    return true;
}

// A sphere against a box; the normal goes from the sphere to the box.
bool SphereBoxContact(const Vector3& center, float radius, const WorldShape& box, Contact& out) {
    const Vector3 local = ToBoxLocal(box, center);
    const Vector3& h = box.halfExtents;
    const bool inside = std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z;
    // With the centre outside, the nearest box point gives the direction. With it inside, that
    // point would be the centre itself and the offset zero, hence the separate path below.
    if (!inside) {
        const Vector3 q = box.ClosestPoint(center);
        const Vector3 d = q - center;
        const float dist = d.Magnitude();
        if (dist > radius) return false;
        out.normal = dist > kTiny ? d / dist : Vector3::Up();
        out.depth = radius - dist;
        out.point = q;
        return true;
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float gap = h[i] - std::fabs(local[i]);
        if (gap < best) {
            best = gap;
            axis = i;
        }
    }
    const float side = local[axis] >= 0.0f ? 1.0f : -1.0f;
    // Points inward from the chosen face, since the normal runs from sphere to box; the sphere
    // gets out by moving against it.
    out.normal = box.axes[axis] * -side;
    // Enough to carry the whole sphere out, not just its centre. With half extent 1, local x = 0.8
    // and radius 0.5, the gap is 0.2 and the depth 0.7, which puts the centre at 1.5, exactly
    // touching.
    out.depth = radius + best;
    Vector3 onFace = local;
    onFace[axis] = h[axis] * side;
    out.point = FromBoxLocal(box, onFace);
    return true;
}

// The point of segment a-b nearest to the box (the distance to a convex set is convex along a line).
Vector3 SegmentPointNearestBox(const Vector3& a, const Vector3& b, const WorldShape& box) {
    auto dist = [&](float t) {
        const Vector3 p = Vector3::LerpUnclamped(a, b, t);
        return (box.ClosestPoint(p) - p).SqrMagnitude();
    };
    // Ternary search: each round drops the third that can't hold the only minimum. Forty rounds
    // shrink the range to (2/3)^40, about 1e-7 of the segment. Equal distances are fine, as the
    // kept part still holds a nearest point.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (dist(m1) <= dist(m2))
            hi = m2;
        else
            lo = m1;
    }
    Vector3 p = Vector3::LerpUnclamped(a, b, (lo + hi) * 0.5f);
    // Inside the box, prefer the point closest to the box centre: the deepest one.
    if (box.ContainsPoint(p)) p = ClosestPointOnSegment(a, b, box.center);
    return p;
}

// Separating axis test over 15 directions: three face axes of each box and the nine cross products
// of their edges. One axis with a gap proves the boxes apart; otherwise the axis with the least
// overlap gives the normal and depth.
bool BoxBoxContact(const WorldShape& A, const WorldShape& B, Contact& out) {
    const Vector3 t = B.center - A.center;
    float bestOverlap = std::numeric_limits<float>::infinity();
    Vector3 bestAxis;
    auto test = [&](Vector3 axis) {
        const float len = axis.Magnitude();
        if (len < 1e-5f) return true;  // parallel edges: covered by the face axes
        axis = axis / len;
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // Adds up how far the box reaches from its centre along the axis; the absolute value
            // picks the farthest corner.
            ra += A.halfExtents[i] * std::fabs(Vector3::Dot(A.axes[i], axis));
            rb += B.halfExtents[i] * std::fabs(Vector3::Dot(B.axes[i], axis));
        }
        const float dist = Vector3::Dot(t, axis);
        const float overlap = ra + rb - std::fabs(dist);
        if (overlap < 0.0f) return false;
        // Strictly smaller, so on a tie the axis tested earlier stays, and the face axes come
        // before the edge pairs.
        if (overlap < bestOverlap) {
            bestOverlap = overlap;
            // Turned to point from A to B whichever way the tested axis ran.
            bestAxis = dist < 0.0f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(A.axes[i]) || !test(B.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(Vector3::Cross(A.axes[i], B.axes[j]))) return false;
    out.normal = bestAxis;
    out.depth = bestOverlap;
    // A single representative point, halfway between each box's nearest point to the other's
    // centre.
    out.point = (A.ClosestPoint(B.center) + B.ClosestPoint(A.center)) * 0.5f;
    return true;
}

Contact Flip(Contact c) {
    c.normal = -c.normal;
    return c;
}

}  // namespace

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    // A segment of almost no length counts as the point a, which avoids dividing by zero.
    if (len2 <= kTiny) return a;
    return a + ab * Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
}

WorldShape WorldShape::Sphere(const Vector3& center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Capsule(const Vector3& a, const Vector3& b, float radius) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Box(const Vector3& center, const Vector3 axes[3], const Vector3& halfExtents) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i) s.axes[i] = axes[i];
    s.halfExtents = halfExtents;
    return s;
}

// Bounds takes a full size, hence the doubling of the half sizes. A box turned 45 degrees about z
// with half extents of 1 reaches about 1.41 along x and y.
Bounds WorldShape::Aabb() const {
    switch (kind) {
        case Kind::Sphere:
            return Bounds(center, Vector3(radius, radius, radius) * 2.0f);
        case Kind::Capsule: {
            const Vector3 r(radius, radius, radius);
            return Bounds::FromMinMax(Vector3::Min(a, b) - r, Vector3::Max(a, b) + r);
        }
        case Kind::Box: {
            Vector3 e;
            for (int i = 0; i < 3; ++i)
                e[i] = std::fabs(axes[0][i]) * halfExtents.x + std::fabs(axes[1][i]) * halfExtents.y +
                       std::fabs(axes[2][i]) * halfExtents.z;
            return Bounds(center, e * 2.0f);
        }
    }
    return {};
}

bool WorldShape::ContainsPoint(const Vector3& p) const {
    switch (kind) {
        case Kind::Sphere:
            return (p - center).SqrMagnitude() <= radius * radius;
        case Kind::Capsule:
            return (p - ClosestPointOnSegment(a, b, p)).SqrMagnitude() <= radius * radius;
        case Kind::Box: {
            const Vector3 l = ToBoxLocal(*this, p);
            return std::fabs(l.x) <= halfExtents.x && std::fabs(l.y) <= halfExtents.y &&
                   std::fabs(l.z) <= halfExtents.z;
        }
    }
    return false;
}

// A point already inside the shape is its own closest point. For spheres and capsules this early
// return also keeps a zero distance out of the division, given a radius of at least 0.
Vector3 WorldShape::ClosestPoint(const Vector3& p) const {
    switch (kind) {
        case Kind::Sphere: {
            const Vector3 d = p - center;
            const float dist = d.Magnitude();
            return dist <= radius ? p : center + d / dist * radius;
        }
        case Kind::Capsule: {
            const Vector3 c = ClosestPointOnSegment(a, b, p);
            const Vector3 d = p - c;
            const float dist = d.Magnitude();
            return dist <= radius ? p : c + d / dist * radius;
        }
        case Kind::Box: {
            Vector3 l = ToBoxLocal(*this, p);
            // Clamping each coordinate separately gives the nearest point because the faces line
            // up with the axes in this frame.
            for (int i = 0; i < 3; ++i) l[i] = Mathf::Clamp(l[i], -halfExtents[i], halfExtents[i]);
            return FromBoxLocal(*this, l);
        }
    }
    return p;
}

bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance,
                  Vector3& normal) {
    // Without a direction there is nothing to trace, and the sphere formula would not hold.
    if (ray.direction == Vector3::Zero()) return false;
    float t = 0.0f;
    Vector3 n;
    bool hit = false;
    switch (shape.kind) {
        case WorldShape::Kind::Sphere:
            hit = RaySphere(shape.center, shape.radius, ray, t);
            if (hit) n = (ray.GetPoint(t) - shape.center).Normalized();
            break;
        case WorldShape::Kind::Capsule:
            hit = RayCapsule(shape, ray, t, n);
            break;
        case WorldShape::Kind::Box:
            hit = RayBox(shape, ray, t, n);
            break;
    }
    // A hit at exactly maxDistance still counts.
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

bool ShapesContact(const WorldShape& first, const WorldShape& second, Contact& contact) {
    using K = WorldShape::Kind;
    const K ka = first.kind, kb = second.kind;
    // Orders the pair so that the cases below see (sphere | capsule | box) first, flipping back.
    if ((ka == K::Box && kb != K::Box) || (ka == K::Capsule && kb == K::Sphere)) {
        Contact flipped;
        if (!ShapesContact(second, first, flipped)) return false;
        contact = Flip(flipped);
        return true;
    }
    switch (ka) {
        case K::Sphere:
            switch (kb) {
                case K::Sphere:
                    return SpheresContact(first.center, first.radius, second.center, second.radius, contact);
                case K::Capsule: {
                    // The part of a capsule nearest to a sphere is the ball around the closest
                    // point of its segment, so the sphere test covers this pair.
                    const Vector3 c = ClosestPointOnSegment(second.a, second.b, first.center);
                    return SpheresContact(first.center, first.radius, c, second.radius, contact);
                }
                case K::Box:
                    return SphereBoxContact(first.center, first.radius, second, contact);
            }
            break;
        case K::Capsule:
            switch (kb) {
                case K::Capsule: {
                    Vector3 c1, c2;
                    ClosestPointsSegments(first.a, first.b, second.a, second.b, c1, c2);
                    return SpheresContact(c1, first.radius, c2, second.radius, contact);
                }
                case K::Box: {
                    // Treats the capsule as one sphere placed where its segment comes nearest to
                    // the box, or lies deepest by distance to the centre.
                    const Vector3 p = SegmentPointNearestBox(first.a, first.b, second);
                    return SphereBoxContact(p, first.radius, second, contact);
                }
                // Swapped above, so this pair never arrives here in this order.
                case K::Sphere:
                    break;
            }
            break;
        case K::Box:
            return BoxBoxContact(first, second, contact);
    }
    return false;
}

}  // namespace Engine::detail
