/*
 * Fixes the rotation conventions the engine relies on: which way each Euler axis turns, the order
 * they combine in, and the range they are read back in. Later tests cover looking, interpolating,
 * inverting and axis-angle conversion, including degenerate input such as zero vectors. Rotations
 * are mostly compared through SameRotation or by where they send a vector, since q and -q differ
 * in components but rotate alike.
 */
#include "engine/Math/Quaternion.h"

#include <gtest/gtest.h>

#include "tests/engine/Math/MathTestSupport.h"

namespace Engine {
namespace {

using Testing::Near;
using Testing::SameRotation;

TEST(QuaternionTest, EulerAxesTurnForwardTheDocumentedWay) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right())) << "yaw";
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down())) << "pitch";
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up())) << "roll";
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    // Products apply from right to left, so the rightmost factor, 50 degrees about forward, acts
    // first. Euler itself takes its angles in x, y, z order.
    const Quaternion byHand = Quaternion::AngleAxis(40, Vector3::Up()) *
                              Quaternion::AngleAxis(30, Vector3::Right()) *
                              Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_TRUE(SameRotation(q, byHand));
}

struct EulerCase {
    const char* name;
    // The angles read back can differ from those put in, because several triples describe one
    // rotation.
    Vector3 in, out;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackAnglesIn0To360) {
    const auto& c = GetParam();
    const Vector3 angles = Quaternion::Euler(c.in).EulerAngles();
    // Angles are compared as plain numbers, so 359.9 would not pass for 0. The next check shows
    // that the angles read back still rebuild the original rotation.
    EXPECT_TRUE(Near(angles, c.out, 0.05f));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), Quaternion::Euler(c.in)));
}

// At a pitch of 90 yaw and roll turn about the same axis, so the readback reports yaw with roll 0.
// A pitch of 100 returns as 180 - 100 = 80, with yaw and roll both turned by 180.
INSTANTIATE_TEST_SUITE_P(Cases, EulerRoundTrip,
                         ::testing::Values(EulerCase{"Plain", {10, 20, 30}, {10, 20, 30}},
                                           EulerCase{"NegativeWraps", {-10, -20, -30}, {350, 340, 330}},
                                           EulerCase{"Identity", {0, 0, 0}, {0, 0, 0}},
                                           EulerCase{"GimbalLockFoldsRollIntoYaw", {90, 30, 0}, {90, 30, 0}},
                                           EulerCase{"PitchBeyond90Flips", {100, 0, 0}, {80, 180, 180}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUp) {
    const Quaternion q = Quaternion::LookRotation({1, 0, 1});
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3(1, 0, 1).Normalized()));
    EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Up()));
    // A zero direction cannot be normalised, so it falls back to no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Up parallel to forward still gives a rotation that looks the right way.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
}

TEST(QuaternionTest, SlerpTakesTheShorterArc) {
    const Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    // Yaws 10 and 350 are 20 degrees apart through zero, so halfway is the identity; averaging the
    // numbers would give 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b)) << "clamped";
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(), Quaternion::Euler(0, 20, 0), 2.0f),
                     Quaternion::Euler(0, 40, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Identity()));
}

TEST(QuaternionTest, InverseUndoesAndAngleMeasures) {
    const Quaternion q = Quaternion::Euler(15, 70, -20);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // The last argument is the largest step in degrees, so only 30 of the 90 are covered.
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 30),
                     Quaternion::Euler(0, 30, 0)));
}

TEST(QuaternionTest, FromToHandlesOppositeAndZeroVectors) {
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Up()) * Vector3::Forward(),
                     Vector3::Up()));
    // Opposite vectors have a zero cross product and so no unique axis. Any perpendicular one will
    // do, so the test checks where the vector lands and not the quaternion.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Forward(),
                     Vector3::Back()));
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionTest, AngleAxisRoundTrips) {
    float angle = 0;
    Vector3 axis;
    // The axis has length 2 on purpose: it must be normalised, and comes back as a unit vector.
    Quaternion::AngleAxis(120, {0, 0, 2}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::Forward()));
}

}  // namespace
}  // namespace Engine
