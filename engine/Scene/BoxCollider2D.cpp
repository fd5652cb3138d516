/*
 * Computes the box afresh from the transform on each call; rotation plays no part, and fabs keeps
 * the size non-negative under a mirrored scale.
 */
#include "engine/Scene/BoxCollider2D.h"

#include <cmath>

#include "engine/Scene/Transform.h"

namespace Engine {

Bounds BoxCollider2D::GetBounds() const {
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.LossyScale();
    const Vector3 center = transform.Position() + Vector3(offset.x * scale.x, offset.y * scale.y, 0.0f);
    return Bounds(center, Vector3(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), 0.0f));
}

}  // namespace Engine
