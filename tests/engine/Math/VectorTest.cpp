/*
 * Pins the arithmetic of the vector types to small hand-checked inputs, with the edge cases where
 * a plain formula would divide by zero or overshoot. The tests share no state and can run in any
 * order. Exact equality is used where the floats come out exactly, and Near or a tolerance where a
 * root or a division rounds.
 */
#include <gtest/gtest.h>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Math/Vector4.h"
#include "tests/engine/Math/MathTestSupport.h"

namespace Engine {
namespace {

using Testing::Near;

TEST(VectorTest, NormalizedOfATinyVectorIsZero) {
    // A length of 1e-6 counts as zero, so the result is the zero vector and not a unit vector made
    // from rounding noise.
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2(0.0f, 0.0f).Normalized(), Vector2::Zero());
    EXPECT_TRUE(Near(Vector3(3, 0, 4).Normalized(), Vector3(0.6f, 0.0f, 0.8f)));
    EXPECT_FLOAT_EQ(Vector3(3, 0, 4).Magnitude(), 5.0f);
}

TEST(VectorTest, CrossFollowsTheWorldAxes) {
    // Up x forward is right, forward x right is up: the axes the rotations rely on.
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
}

TEST(VectorTest, MoveTowardsStopsAtTheTarget) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    // The step of 3 is longer than the distance of 1, so the result is the target itself and not
    // (3, 0, 0). With start and target equal, as in the next check, there is no direction to
    // divide by and the point stays put.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 3), Vector3(1, 1, 1));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), Vector2(0, 4));
}

TEST(VectorTest, AnglesAreUnsignedUnlessAsked) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right(), Vector3::Up()), 90.0f);
    // A zero vector has no direction; the answer is 0 and not NaN.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    // The true angle is 1e-4 radians, about 0.0057 degrees. Its cosine differs from 1 by only
    // 5e-9, which a float cannot hold, so a plain float arc cosine would give 0 and miss the
    // tolerance.
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 0.0057f, 1e-3f);
    // The last argument is the axis that decides the sign: turning from forward to right about up
    // is positive, to left negative.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);
}

TEST(VectorTest, LerpClampsAndUnclampedExtrapolates) {
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2.0f), Vector3(10, 20, 30));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, 2.0f), Vector3(20, 40, 60));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, -1.0f), Vector2(0, 0));
}

TEST(VectorTest, ProjectionAndClamping) {
    // Only the direction of the second vector matters, not its length of 5: the dot product 10
    // over the squared length 25, times 5, gives 2.
    EXPECT_EQ(Vector3::Project({2, 3, 0}, {5, 0, 0}), Vector3(2, 0, 0));
    EXPECT_EQ(Vector3::Project({2, 3, 0}, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({2, 3, 0}, Vector3::Up()), Vector3(2, 0, 0));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 10, 0}, 2), Vector3(0, 2, 0)));
    // The part along the normal changes sign: the dot product is -1, so twice the normal is added
    // and y goes from -1 to 1.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
}

TEST(VectorTest, IndexingChecksItsRange) {
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v[2], 3.0f);
    v[0] = 5;
    EXPECT_EQ(v.x, 5.0f);
    EXPECT_THROW(v[3], IndexOutOfRangeException);
    EXPECT_THROW(Vector2()[-1], IndexOutOfRangeException);
    EXPECT_THROW(Vector4()[4], IndexOutOfRangeException);
}

TEST(VectorTest, ConversionsBetweenSizesDropOrZeroComponents) {
    // Copy initialization compiles only while the conversion is implicit, so these declarations
    // also guard that.
    const Vector3 fromTwo = Vector2(1, 2);
    EXPECT_EQ(fromTwo, Vector3(1, 2, 0));
    const Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_EQ(fromThree, Vector2(1, 2));
    const Vector4 fromThreeToFour = Vector3(1, 2, 3);
    EXPECT_EQ(fromThreeToFour, Vector4(1, 2, 3, 0));
    EXPECT_EQ(Vector3(glm::vec3(Vector3(4, 5, 6))), Vector3(4, 5, 6));
}

}  // namespace
}  // namespace Engine
