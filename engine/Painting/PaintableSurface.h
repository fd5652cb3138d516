#pragma once
// A surface that takes paint: a flat box collider on the same object gives its shape, and a
// paint mask (PaintMask.h) holds what has been painted.
//
// Surface coordinates come from the box's local space: its thinnest axis is the surface's
// normal (on a tie the later axis: z before y before x), and the other two, in x, y, z order,
// are u and v, running from 0 at the box's minimum to 1 at its maximum. A world point is
// painted where it projects onto that plane, and a brush's radius is in world units, so a
// stretched surface gets round marks.
//
// Only an enabled surface on an active object takes paint.
#include <optional>

#include "engine/Math/Ray.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Painting/PaintMask.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/Component.h"
// Physics.h needs the collider and body types complete.
#include "engine/Scene/Physics.h"
#include "engine/Scene/Rigidbody.h"

namespace Engine {

struct PaintBrush {
    PaintChannel channel = PaintChannel::Red;
    // World units; finite, 0 or more.
    float radius = 0.1f;
    // What the brush writes into its channel, 0 to 1: 0 erases.
    float value = 1.0f;
};

class PaintableSurface : public Component {
public:
    static constexpr int kDefaultResolution = 256;

    PaintableSurface() : mask_(kDefaultResolution, kDefaultResolution) {}
    // A copy (Instantiate) has a clear mask of the same resolution: paint belongs to one surface.
    PaintableSurface(const PaintableSurface& other)
        : Component(other), mask_(other.mask_.Width(), other.mask_.Height()) {}

    const PaintMask& Mask() const { return mask_; }
    // A new, clear mask (sides as for PaintMask).
    void SetResolution(int width, int height) { mask_ = PaintMask(width, height); }
    void Clear() { mask_.Clear(); }

    // Paints a disc around the world point, or a stroke from one point to another. Returns the
    // pixels changed (0 when the surface is disabled, has no box collider, or the stroke misses
    // it). A brush radius or value out of range throws ArgumentOutOfRangeException.
    int64_t PaintAt(const Vector3& worldPoint, const PaintBrush& brush);
    int64_t PaintStroke(const Vector3& worldFrom, const Vector3& worldTo, const PaintBrush& brush);

    // The surface coordinates of a world point's projection (outside 0..1 beyond the edges);
    // none without a box collider.
    std::optional<Vector2> WorldToUv(const Vector3& worldPoint) const;

    // Paints where the ray first hits a collider that carries a surface that takes paint;
    // returns that surface, or null.
    static PaintableSurface* PaintRaycast(const Ray& ray, const PaintBrush& brush,
                                          float maxDistance = Mathf::Infinity,
                                          int layerMask = Physics::kDefaultRaycastLayers);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    struct Frame {
        const BoxCollider* box = nullptr;
        int u = 0, v = 0;   // local axes of the surface coordinates
        Vector2 worldSize;  // the surface's world extent along u and v
    };
    std::optional<Frame> GetFrame() const;
    Vector2 ToUv(const Frame& frame, const Vector3& worldPoint) const;

    PaintMask mask_;
};

}  // namespace Engine
