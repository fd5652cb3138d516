/*
 * Both tools ask Physics for colliders, keep the box colliders that carry an active surface, and
 * hand PaintStroke a world segment. The segment starts at the point remembered for that surface
 * from the tool's previous run. Each run replaces what is remembered, so a surface missed for one
 * frame starts afresh at the next contact.
 */
#include "engine/Painting/PaintTools.h"

#include <algorithm>
#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

namespace Engine {

namespace {
// The surface a collider carries, when it takes paint.
PaintableSurface* SurfaceOf(const Collider& collider) {
    // Other shapes are refused because a surface takes its plane from a BoxCollider.
    if (!dynamic_cast<const BoxCollider*>(&collider)) return nullptr;
    PaintableSurface* surface = collider.GetComponent<PaintableSurface>();
    return surface && surface->IsActiveAndEnabled() ? surface : nullptr;
}
}  // namespace

void PaintTouchTool::SetReach(float reach) {
    // The negated comparison also refuses NaN.
    if (!(reach >= 0.0f) || !std::isfinite(reach))
        throw ArgumentOutOfRangeException("reach", std::to_string(reach), "The reach is finite, 0 or more.");
    reach_ = reach;
}

void PaintTouchTool::LateUpdate() {
    const Vector3 tip = GetTransform().Position();
    std::vector<Stroke> touched;
    // A sphere of radius 0 finds nothing touching; a hair more keeps contact exact enough.
    for (Collider* collider :
         Physics::OverlapSphere(tip, std::max(reach_, 1e-5f), layerMask_, QueryTriggerInteraction::Collide)) {
        if (&collider->GetGameObject() == &GetGameObject()) continue;
        PaintableSurface* surface = SurfaceOf(*collider);
        if (!surface) continue;
        Handle<PaintableSurface> handle(surface);
        // An object with several box colliders can turn up more than once; its surface is painted
        // once per run.
        if (std::any_of(touched.begin(), touched.end(), [&](const Stroke& s) { return s.surface == handle; }))
            continue;
        auto previous = std::find_if(strokes_.begin(), strokes_.end(),
                                     [&](const Stroke& s) { return s.surface == handle; });
        surface->PaintStroke(previous != strokes_.end() ? previous->last : tip, tip, brush_);
        touched.push_back(Stroke{handle, tip});
    }
    // Surfaces not touched this time drop out here, which ends their strokes.
    strokes_ = std::move(touched);
}

void PaintRayTool::LateUpdate() {
    const Transform& t = GetTransform();
    const Ray ray(t.Position(), t.TransformDirection(direction_));
    RaycastHit hit;
    PaintableSurface* surface = nullptr;
    if (Physics::Raycast(ray, hit, maxDistance_, layerMask_, QueryTriggerInteraction::Collide))
        if (Collider* collider = hit.GetCollider()) surface = SurfaceOf(*collider);
    if (!surface) {
        // Forgetting the point keeps the next hit from drawing a line across the gap.
        last_.reset();
        return;
    }
    Handle<PaintableSurface> handle(surface);
    const Vector3 from = last_ && last_->surface == handle ? last_->last : hit.point;
    surface->PaintStroke(from, hit.point, brush_);
    last_ = Stroke{handle, hit.point};
}

}  // namespace Engine
