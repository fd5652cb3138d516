/*
 * Checks two effect components by setting values and reading them back, with no frames stepped.
 * The line renderer keeps an indexed list of positions and throws on an index outside it. The
 * liquid works out its surface direction from gravity or from its tube.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Effects/LiquidVolume.h"
#include "engine/Effects/Renderer.h"
#include "engine/Kernel/Errors.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Physics.h"
#include "engine/Scene/Rigidbody.h"
#include "engine/Scene/Transform.h"
#include "tests/engine/Math/MathTestSupport.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::Near;

class RenderersTest : public Testing::RuntimeFixture {};

TEST_F(RenderersTest, ALineRendererKeepsItsPositionsInRange) {
    auto& line = GameObject::Create("beam").AddComponent<LineRenderer>();
    EXPECT_EQ(line.PositionCount(), 2);
    line.SetPosition(1, {0, 0, 5});
    EXPECT_TRUE(Near(line.GetPosition(1), Vector3(0, 0, 5)));
    line.SetPositionCount(3);
    // A position added by growing starts at zero.
    EXPECT_TRUE(Near(line.GetPosition(2), Vector3::Zero()));
    EXPECT_TRUE(Near(line.GetPosition(1), Vector3(0, 0, 5))) << "growing keeps the positions";
    EXPECT_THROW(line.SetPosition(3, {}), ArgumentOutOfRangeException);
    EXPECT_THROW(line.GetPosition(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(line.SetPositionCount(-1), ArgumentOutOfRangeException);
    // A count of zero is allowed, and then even index 0 is out of range.
    line.SetPositionCount(0);
    EXPECT_THROW(line.GetPosition(0), ArgumentOutOfRangeException);
}

TEST_F(RenderersTest, ALiquidSurfaceStaysLevelOnlyWhileItFollowsGravity) {
    auto& tube = GameObject::Create("tube");
    auto& liquid = tube.AddComponent<LiquidVolume>();
    // The tilt turns the tube's up direction away from the world's, so the two possible answers
    // can be told apart.
    tube.GetTransform().SetEulerAngles({90, 0, 0});
    EXPECT_TRUE(Near(liquid.SurfaceNormal(), Vector3::Up()));
    liquid.SetFollowGravity(false);
    EXPECT_TRUE(Near(liquid.SurfaceNormal(), tube.GetTransform().Up())) << "turns with the tube";
    liquid.SetFollowGravity(true);
    Physics::SetGravity({-9.81f, 0, 0});
    // The surface normal points against gravity: a pull toward negative x gives positive x.
    EXPECT_TRUE(Near(liquid.SurfaceNormal(), Vector3::Right()));
    // Zero gravity has no direction to oppose, so the liquid falls back to the tube's own up.
    Physics::SetGravity(Vector3::Zero());
    EXPECT_TRUE(Near(liquid.SurfaceNormal(), tube.GetTransform().Up()));
    // Gravity is set through the Physics class and not on this object, so the usual pull is put
    // back.
    Physics::SetGravity({0, -9.81f, 0});

    liquid.SetLevel(0.6f);
    EXPECT_FLOAT_EQ(liquid.Level(), 0.6f);
    liquid.SetLevel(1.5f);
    EXPECT_FLOAT_EQ(liquid.Level(), 1.0f);
    liquid.SetLevel(-0.5f);
    EXPECT_FLOAT_EQ(liquid.Level(), 0.0f);
    // Levels outside 0 to 1 are clamped, but NaN has no nearest limit and is refused.
    EXPECT_THROW(liquid.SetLevel(std::nanf("")), ArgumentException);
}

}  // namespace
}  // namespace Engine
