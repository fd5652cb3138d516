/*
 * Drives transform tweens through a stepped game loop and checks where the object stands partway
 * and at the end. The object is a child, so world and local values can differ. Tests that look at
 * a midpoint mostly set a linear ease, which makes the expected value plain arithmetic, while
 * those that look only at the end can leave the ease alone. Punches, destroyed targets and killed
 * tweens are covered too.
 */
#include "engine/Tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Scene/GameObject.h"
#include "tests/engine/Math/MathTestSupport.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::Near;
using Testing::SameRotation;

class TransformTweensTest : public Testing::RuntimeFixture {
protected:
    // The order of these three matters: members are initialised as declared, and each uses the one
    // before it.
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    Transform& t = child.GetTransform();

    void Frame(double dt = 0.1) { Loop().Step(dt); }
    void Frames(int n, double dt = 0.1) { Loop().StepFrames(n, dt); }
};

TEST_F(TransformTweensTest, MovesInWorldAndLocalSpaceAndAlongOneAxis) {
    parent.GetTransform().SetPosition({10, 0, 0});
    t.SetLocalPosition({0, 1, 2});
    // The parent stands at x = 10, so the child goes from world x 10 to 20. Halfway that is 15 in
    // the world and 5 locally.
    Tweens::Move(t, {20, 1, 2}, 0.2).SetEase(Ease::Linear);
    Frame();
    EXPECT_TRUE(Near(t.Position(), {15, 1, 2}));
    EXPECT_TRUE(Near(t.LocalPosition(), {5, 1, 2}));
    Frame();

    Tweens::LocalMoveY(t, 5.0f, 0.2).SetEase(Ease::Linear);
    Frame();
    // Changes x in the middle of a tween on y, which must write its own axis and leave the 7
    // alone.
    t.SetLocalPosition({7, t.LocalPosition().y, 2});  // other axes stay as they are
    Frame();
    EXPECT_TRUE(Near(t.LocalPosition(), {7, 5, 2}));

    Tweens::MoveX(t, 0.0f, 0.1);
    // The delay lets MoveX finish first. The start must be read after the delay: taken now, it
    // would bring back local x = 7, which is 17 in the world, not 0.
    Tweens::LocalMove(t, {0, 0, 1}, 0.1).SetDelay(0.1).SetRelative();
    Frames(2);
    EXPECT_TRUE(Near(t.Position(), {0, 5, 3}));
}

TEST_F(TransformTweensTest, ScalesWholeAndByAxis) {
    Tweens::Scale(t, 2.0f, 0.2).SetEase(Ease::Linear);
    Frame();
    EXPECT_TRUE(Near(t.LocalScale(), {1.5f, 1.5f, 1.5f}));
    Frame();
    Tweens::ScaleY(t, 0.0f, 0.1);
    Frame();
    EXPECT_TRUE(Near(t.LocalScale(), {2, 0, 2}));
    // Four yoyo loops of a growth end back at the start.
    Tweens::Scale(t, Vector3{3, 3, 3}, 0.1).SetLoops(4, LoopType::Yoyo);
    Frames(2);
    EXPECT_TRUE(Near(t.LocalScale(), {2, 0, 2}));
    Frames(2);
    EXPECT_TRUE(Near(t.LocalScale(), {2, 0, 2}));
}

struct RotateCase {
    const char* name;
    Vector3 start;
    Vector3 to;
    RotateMode mode;
    Vector3 halfway;  // after 0.1 s of 0.2 s, linear
};

// Adds parameters to the existing fixture, which is not itself a parameterised one.
class TransformRotations : public TransformTweensTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(TransformRotations, TurnTheWayTheModeSays) {
    const RotateCase& c = GetParam();
    t.SetLocalEulerAngles(c.start);
    Tweens::LocalRotate(t, c.to, 0.2, c.mode).SetEase(Ease::Linear);
    Frame();
    EXPECT_TRUE(SameRotation(t.LocalRotation(), Quaternion::Euler(c.halfway)));
    Frame();
    // LocalAxisAdd turns on from the start, here (0, 90, 0) + (0, 0, -90) = (0, 90, -90); the
    // other modes end at the given angles. A full turn ends where it began, so only the halfway
    // check proves that it turned.
    const Vector3 end = c.mode == RotateMode::LocalAxisAdd ? c.start + c.to : c.to;
    EXPECT_TRUE(SameRotation(t.LocalRotation(), Quaternion::Euler(end)));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TransformRotations,
    ::testing::Values(
        // 350 to 10 degrees goes forward through 0, not back through 180.
        RotateCase{"FastTakesTheShortWay", {0, 0, 350}, {0, 0, 10}, RotateMode::Fast, {0, 0, 0}},
        // A full turn as given: halfway is half a turn.
        RotateCase{
            "FastBeyond360TurnsFully", {0, 0, 0}, {0, 0, -360}, RotateMode::FastBeyond360, {0, 0, 180}},
        RotateCase{"LocalAxisAddAddsATurn", {0, 90, 0}, {0, 0, -90}, RotateMode::LocalAxisAdd, {0, 90, -45}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TransformTweensTest, RotatesToAQuaternionAndLooksAtAPoint) {
    Tweens::RotateQuaternion(t, Quaternion::Euler(0, 90, 0), 0.2).SetEase(Ease::Linear);
    Frame();
    EXPECT_TRUE(SameRotation(t.Rotation(), Quaternion::Euler(0, 45, 0)));
    Frame();
    // Only the direction to the point counts, so a target 10 units up gives a forward of length 1.
    Tweens::LookAt(t, {0, 10, 0}, 0.1);
    Frame();
    EXPECT_TRUE(Near(t.Forward(), {0, 1, 0}));
}

TEST_F(TransformTweensTest, APunchGoesOutAndComesBackToItsStart) {
    t.SetLocalScale({1, 1, 1});
    // No swings and no elasticity: out to the punch at the middle, home at the end.
    Tweens::PunchScale(t, {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}, 0.4, 0, 0.0f);
    Frames(2);
    EXPECT_TRUE(Near(t.LocalScale(), Vector3::One() * (4.0f / 3.0f)));
    Frames(2);
    // Compared exactly: a punch must restore its start, or repeated punches would drift.
    EXPECT_EQ(t.LocalScale(), Vector3::One());

    t.SetLocalPosition({1, 1, 1});
    Tweens::PunchPosition(t, {0, 2, 0}, 0.4, 2, 0.5f);
    // A quarter of 0.4 s, where the share is 1: y = 1 + 2 * 1 = 3. At the half it is -1/3, so y =
    // 1 - 2/3.
    Frame();
    EXPECT_TRUE(Near(t.LocalPosition(), {1, 3, 1}));  // the first peak, a quarter of the way
    Frame();
    EXPECT_TRUE(Near(t.LocalPosition(), {1, 1 - 2.0f / 3.0f, 1}));  // the first swing back, smaller
    // One long step jumps over the third peak straight to the end.
    Frame(0.2);
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 1, 1));
}

TEST(PunchShare, SwingsShrinkAndOnlyElasticityPassesTheStart) {
    // Two swings: peaks at 1/4, 2/4, 3/4 of the way.
    EXPECT_FLOAT_EQ(Tweens::PunchShare(0.25f, 2, 0.5f), 1.0f);
    // Peaks shrink evenly, 1, 2/3, 1/3, and the swing back is also scaled by the elasticity: -0.5
    // * 2/3. With elasticity 0 it stays at the start.
    EXPECT_FLOAT_EQ(Tweens::PunchShare(0.5f, 2, 0.5f), -0.5f * 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(Tweens::PunchShare(0.75f, 2, 0.5f), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Tweens::PunchShare(0.5f, 2, 0.0f), 0.0f);
    EXPECT_EQ(Tweens::PunchShare(0.0f, 2, 1.0f), 0.0f);
    EXPECT_EQ(Tweens::PunchShare(1.0f, 2, 1.0f), 0.0f);
    // Without elasticity no swing may cross to the far side, whatever the progress.
    for (float x = 0.0f; x <= 1.0f; x += 0.01f) EXPECT_GE(Tweens::PunchShare(x, 5, 0.0f), 0.0f) << x;
}

TEST_F(TransformTweensTest, TheTweensOfADestroyedTransformDie) {
    auto move = Tweens::Move(t, {5, 5, 5}, 1.0);
    auto spin = Tweens::LocalRotate(t, {0, 0, 90}, 1.0);
    Frame();
    // Destroying the parent takes the child with it. The two handles stay usable and report that
    // their tweens are gone.
    Object::DestroyImmediate(parent);
    Frame();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TransformTweensTest, KillingATransformsTweensLeavesItWhereItIs) {
    Tweens::LocalMoveX(t, 10.0f, 1.0).SetEase(Ease::Linear);
    Tweens::Scale(t, 3.0f, 1.0);
    Frames(2);
    // The count covers both tweens on this transform. After 0.2 s of 1 s, x is 10 * 0.2 = 2, and
    // killing neither jumps to 10 nor goes back to 0.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_FALSE(Tweens::IsTweening(t));
    Frame();
    EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace Engine
