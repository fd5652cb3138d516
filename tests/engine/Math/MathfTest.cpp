/*
 * Tests the scalar maths helpers, mostly at the inputs where plain C++ arithmetic goes wrong or
 * surprises: ties, NaN, infinities, negative wrap-around and integer limits. Conversions to int
 * run as a parameterised suite, one test per IntCase, and the remaining helpers have ordinary
 * tests with hand-computed values.
 */
#include "engine/Math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace Engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct IntCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    float value;
    int round, floor, ceil;
};

class MathfToInt : public ::testing::TestWithParam<IntCase> {};

// Casting NaN or an out-of-range float to int is undefined in C++, so the helpers must handle
// these before the cast: NaN gives 0 and the rest saturate at INT_MIN or INT_MAX.
TEST_P(MathfToInt, RoundsFloorsAndCeilsWithoutUndefinedBehaviour) {
    const IntCase& c = GetParam();
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.round);
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathfToInt,
    ::testing::Values(IntCase{"HalfRoundsToEvenZero", 0.5f, 0, 0, 1},
                      IntCase{"OneAndAHalfRoundsUp", 1.5f, 2, 1, 2},
                      IntCase{"TwoAndAHalfRoundsDown", 2.5f, 2, 2, 3},
                      IntCase{"NegativeHalfRoundsToZero", -0.5f, 0, -1, 0},
                      IntCase{"NegativeOneAndAHalf", -1.5f, -2, -2, -1}, IntCase{"NotATie", 2.51f, 3, 2, 3},
                      IntCase{"NaNGivesZero", kNaN, 0, 0, 0},
                      IntCase{"PositiveInfinitySaturates", kInf, INT_MAX, INT_MAX, INT_MAX},
                      IntCase{"NegativeInfinitySaturates", -kInf, INT_MIN, INT_MIN, INT_MIN},
                      IntCase{"BeyondIntSaturates", 3e9f, INT_MAX, INT_MAX, INT_MAX},
                      IntCase{"BelowIntSaturates", -3e9f, INT_MIN, INT_MIN, INT_MIN}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MathfTest, RoundTiesToEvenAsAFloat) {
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
}

TEST(MathfTest, RepeatAndPingPongWrapNegativeTimeToo) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3.0f), 1.5f);
    // Unlike fmod, which would return -0.5, Repeat stays within the length: -0.5 + 3 = 2.5.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5f, 3.0f), 2.5f);
    // The wave has a period of twice the length, so 3.5 is on the way back down: 4 - 3.5 = 0.5.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.5f, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 2.0f), 1.0f);
}

TEST(MathfTest, InterpolationClampsExceptTheUnclampedForm) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f) << "an empty range must not divide by zero";
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The curve is 3t² - 2t³: for t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

TEST(MathfTest, ApproximatelyIsRelativeToMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // Zero leaves nothing to be relative to, so even a difference of 1e-30 counts as unequal.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, AnglesTakeTheShortWay) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f) << "no overshoot";
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(MathfTest, IntegerHelpersAvoidOverflow) {
    // The true result, 2147483648, is one more than an int can hold, so Abs saturates.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
    EXPECT_EQ(Mathf::Clamp(15, 0, 10), 10);
    // Zero counts as positive, so Sign cannot be used to detect it.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
}

}  // namespace
}  // namespace Engine
