/*
 * Limits the fill level and works out the surface direction anew on each call from the physics
 * gravity and the transform.
 */
#include "engine/Effects/LiquidVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/Kernel/Errors.h"
// Physics.h needs the collider and body types complete.
#include "engine/Scene/Collider.h"
#include "engine/Scene/Physics.h"
#include "engine/Scene/Rigidbody.h"
#include "engine/Scene/Transform.h"

namespace Engine {

void LiquidVolume::SetLevel(float level) {
    // std::clamp would let NaN through, since it compares false with both bounds.
    if (std::isnan(level)) throw ArgumentException("The level cannot be NaN.", "level");
    level_ = std::clamp(level, 0.0f, 1.0f);
}

Vector3 LiquidVolume::SurfaceNormal() const {
    const Vector3 gravity = Physics::Gravity();
    // Zero gravity has no direction to normalize, hence the length test.
    if (followGravity_ && gravity.SqrMagnitude() > 0.0f) return (-gravity).Normalized();
    return GetTransform().Up();
}

}  // namespace Engine
