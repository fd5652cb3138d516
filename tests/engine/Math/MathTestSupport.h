/*
 * Comparison helpers for the maths tests that allow for float error and print both values when
 * they fail.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

namespace Engine::Testing {

// Measures the distance between the two points, not each component. A NaN distance fails the
// comparison and is reported as a failure.
inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    if ((a - b).Magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not near " << b;
}

// Same rotation (q and -q are the same rotation).
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b,
                                               float degrees = 0.01f) {
    // Comparing the angle accepts q against -q, which a component-wise comparison would reject.
    if (Quaternion::Angle(a, b) <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << a << " differs from " << b << " by " << Quaternion::Angle(a, b) << " degrees";
}

}  // namespace Engine::Testing
