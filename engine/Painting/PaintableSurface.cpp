/*
 * Turns world points and a brush into surface coordinates and leaves the pixels to the mask.
 * PaintAt and PaintRaycast both end in PaintStroke, which checks the brush, finds the box's plane
 * with GetFrame and projects both ends with ToUv. The frame is worked out afresh on each call, so
 * it follows a box that was resized or rescaled in between.
 */
#include "engine/Painting/PaintableSurface.h"

#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Rigidbody.h"
#include "engine/Scene/Transform.h"

namespace Engine {

namespace {
void CheckBrush(const PaintBrush& brush) {
    if (!(brush.radius >= 0.0f) || !std::isfinite(brush.radius))
        throw ArgumentOutOfRangeException("brush.radius", std::to_string(brush.radius),
                                          "A brush's radius is finite, 0 or more.");
    if (!(brush.value >= 0.0f && brush.value <= 1.0f))
        throw ArgumentOutOfRangeException("brush.value", std::to_string(brush.value),
                                          "A brush writes a value of 0 to 1.");
}
}  // namespace

std::optional<PaintableSurface::Frame> PaintableSurface::GetFrame() const {
    const BoxCollider* box = GetComponent<BoxCollider>();
    if (!box) return std::nullopt;
    const Vector3 size = box->Size();
    int normal = 0;
    // A box of size (2, 0.1, 3) gets y as its normal, so u is x and v is z. The <= is what lets
    // the later axis win a tie.
    for (int axis = 1; axis < 3; ++axis)
        if (std::fabs(size[axis]) <= std::fabs(size[normal])) normal = axis;
    Frame frame;
    frame.box = box;
    frame.u = normal == 0 ? 1 : 0;
    frame.v = normal == 2 ? 1 : 2;
    const Vector3 scale = GetTransform().LossyScale();
    // Absolute values keep the extents positive under a mirrored scale; a negative one would make
    // the radius negative, which Stamp refuses.
    frame.worldSize = {std::fabs(size[frame.u] * scale[frame.u]), std::fabs(size[frame.v] * scale[frame.v])};
    return frame;
}

Vector2 PaintableSurface::ToUv(const Frame& frame, const Vector3& worldPoint) const {
    const Vector3 local = GetTransform().InverseTransformPoint(worldPoint);
    const Vector3 center = frame.box->Center();
    const Vector3 size = frame.box->Size();
    auto along = [&](int axis) {
        // An axis without extent cannot be divided by, so every point lands in the middle. With
        // size 4 and centre 1, local 2 gives 1 / 4 + 0.5 = 0.75.
        return size[axis] == 0.0f ? 0.5f : (local[axis] - center[axis]) / size[axis] + 0.5f;
    };
    return {along(frame.u), along(frame.v)};
}

std::optional<Vector2> PaintableSurface::WorldToUv(const Vector3& worldPoint) const {
    auto frame = GetFrame();
    if (!frame) return std::nullopt;
    return ToUv(*frame, worldPoint);
}

int64_t PaintableSurface::PaintAt(const Vector3& worldPoint, const PaintBrush& brush) {
    return PaintStroke(worldPoint, worldPoint, brush);
}

int64_t PaintableSurface::PaintStroke(const Vector3& worldFrom, const Vector3& worldTo,
                                      const PaintBrush& brush) {
    CheckBrush(brush);
    if (!IsActiveAndEnabled()) return 0;
    auto frame = GetFrame();
    if (!frame || frame->worldSize.x == 0.0f || frame->worldSize.y == 0.0f) return 0;
    // On a surface 2 by 1 a radius of 0.1 becomes 0.05 along u and 0.1 along v.
    const Vector2 radius{brush.radius / frame->worldSize.x, brush.radius / frame->worldSize.y};
    // In the default rounding mode 0.5 gives 127.5, then 128, which just counts as painted.
    const auto value = static_cast<uint8_t>(std::nearbyint(brush.value * 255.0f));
    return mask_.Stamp(ToUv(*frame, worldFrom), ToUv(*frame, worldTo), radius, brush.channel, value);
}

PaintableSurface* PaintableSurface::PaintRaycast(const Ray& ray, const PaintBrush& brush, float maxDistance,
                                                 int layerMask) {
    // Checked before the cast, so a bad brush throws even when the ray hits nothing.
    CheckBrush(brush);
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, maxDistance, layerMask, QueryTriggerInteraction::Collide)) return nullptr;
    GameObject* go = hit.GetGameObject();
    PaintableSurface* surface = go ? go->GetComponent<PaintableSurface>() : nullptr;
    if (!surface || !surface->IsActiveAndEnabled()) return nullptr;
    surface->PaintAt(hit.point, brush);
    return surface;
}

}  // namespace Engine
