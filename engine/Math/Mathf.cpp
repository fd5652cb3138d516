/*
 * Converts double to int, testing the range first because an out-of-range cast is undefined
 * behaviour.
 */
#include "engine/Math/Mathf.h"

namespace Engine::Mathf {

int SaturatingToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return std::numeric_limits<int>::max();
    if (value < -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace Engine::Mathf
