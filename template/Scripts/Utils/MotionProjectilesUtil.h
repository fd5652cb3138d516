#pragma once
#include "engine/Math/Vector2.h"

namespace Lorvane::Panekit::Panekit::Utils {

class MotionProjectilesUtil {
public:
    // The launch velocity that throws a body from `source` over a peak at the height of `top`
    // down to `target` under `gravity`. The peak must not lie below the source or the target and
    // gravity must be non-zero, with some time of flight: otherwise ArgumentException (there is
    // no real answer).
    static Engine::Vector2 CalculateProjectileVelocityVector2D(Engine::Vector2 top, Engine::Vector2 source,
                                                               Engine::Vector2 target,
                                                               Engine::Vector2 gravity);
};

}  // namespace Lorvane::Panekit::Panekit::Utils
