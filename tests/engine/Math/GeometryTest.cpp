/*
 * Covers the geometric value types: boxes, rectangles, planes, rays, matrices and colours. The
 * cases concentrate on edges, where the types differ: a Bounds includes its faces, while a Rect
 * excludes its maximum edges. Results that go through rotation or inversion are compared with
 * Near, and simple ones exactly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Bounds.h"
#include "engine/Math/Color.h"
#include "engine/Math/Matrix4x4.h"
#include "engine/Math/Plane.h"
#include "engine/Math/Ray.h"
#include "engine/Math/Rect.h"
#include "tests/engine/Math/MathTestSupport.h"

namespace Engine {
namespace {

using Testing::Near;

TEST(BoundsTest, ContainsAndIntersectsIncludeTheFaces) {
    // The arguments are centre and full size, so this box runs from -1 to 1 on each axis. The box
    // centred at x = 2 starts at x = 1 and just touches it.
    const Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2}))) << "touching faces";
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    // Each coordinate is clamped separately: 5 becomes 1, 0.5 stays, and -3 becomes -1.
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1));
    EXPECT_FLOAT_EQ(b.SqrDistance({3, 0, 0}), 4.0f);
}

TEST(BoundsTest, EncapsulateGrowsToFit) {
    Bounds b({1, 1, 1}, {0, 0, 0});
    b.Encapsulate(Vector3(3, -1, 1));
    EXPECT_EQ(b.Min(), Vector3(1, -1, 1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    // This box spans (-1, -1, 4) to (1, 1, 6), so it pulls the minimum down on x and the maximum
    // up on z.
    b.Encapsulate(Bounds({0, 0, 5}, {2, 2, 2}));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 6));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, 1));
    // Expand adds to the full size, not to each side: (4, 2, 5) becomes (6, 4, 7).
    b.Expand(2);
    EXPECT_EQ(b.Size(), Vector3(6, 4, 7));
}

TEST(BoundsTest, IntersectRayReportsEntryDistance) {
    const Bounds b({0, 0, 5}, {2, 2, 2});
    float d = -1;
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, 1}), d));
    EXPECT_FLOAT_EQ(d, 4.0f);
    EXPECT_FALSE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, -1}), d));
    EXPECT_FALSE(b.IntersectRay(Ray({3, 0, 0}, {0, 0, 1}), d)) << "parallel and outside the slab";
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 5}, {1, 0, 0}), d));
    EXPECT_FLOAT_EQ(d, 0.0f) << "starting inside";
}

TEST(RectTest, MinEdgesAreInsideMaxEdgesOutside) {
    const Rect r(0, 0, 10, 20);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_FALSE(r.Contains({5, 20}));
    EXPECT_EQ(r.Center(), Vector2(5, 10));
    EXPECT_TRUE(r.Overlaps(Rect(9, 19, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5))) << "touching edges do not overlap";
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    // A negative width is allowed, and XMin still returns the smaller edge: 5 - 2 = 3.
    EXPECT_EQ(Rect(5, 5, -2, -3).XMin(), 3.0f);
}

TEST(PlaneTest, RaycastReportsParallelAndBehind) {
    const Plane ground(Vector3::Up(), Vector3(0, 1, 0));
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, 4.0f);
    // A false result has two meanings, told apart by the distance: 0 for a parallel ray, and a
    // negative value when the plane lies behind the origin.
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
    EXPECT_FLOAT_EQ(enter, 0.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, -4.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({3, -2, 0}), -3.0f);
    EXPECT_FALSE(ground.GetSide({0, 0, 0}));
    EXPECT_EQ(ground.ClosestPointOnPlane({2, 7, 3}), Vector3(2, 1, 3));
    // The order of the points sets the side the normal faces: (1, 0, 0) cross (0, 0, 1) is (0, -1,
    // 0).
    const Plane through({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(Near(through.normal, Vector3::Down()));
}

TEST(RayTest, DirectionIsNormalised) {
    const Ray r({1, 0, 0}, {0, 0, 10});
    EXPECT_EQ(r.direction, Vector3::Forward());
    // Because the direction is stored with unit length, the parameter is a distance; with the raw
    // direction z would be 20.
    EXPECT_EQ(r.GetPoint(2), Vector3(1, 0, 2));
}

TEST(MatrixTest, TRSMatchesRotatingScalingAndMoving) {
    const Quaternion q = Quaternion::Euler(0, 90, 0);
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 2, 2});
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 1}), Vector3(1, 2, 3) + q * Vector3(0, 0, 2)));
    // MultiplyVector leaves out the translation: (0, 0, 1) is scaled to 2 and turned by the yaw
    // onto +x.
    EXPECT_TRUE(Near(m.MultiplyVector({0, 0, 1}), Vector3(2, 0, 0)));
    EXPECT_TRUE(Near(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), Vector3(4, 5, 6)));
    EXPECT_FLOAT_EQ(m.Get(0, 3), 1.0f) << "(row, column)";
    EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_THROW(m.Get(4, 0), IndexOutOfRangeException);
}

TEST(MatrixTest, ASingularInverseIsZeroAndPerspectiveDivides) {
    // A zero scale cannot be undone. Inverse signals this with the zero matrix and does not throw,
    // so callers have to check for it.
    EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).Inverse(), Matrix4x4::Zero());
    // With a 90 degree field of view the half-height equals the depth, so (1, 1, 1) is a corner of
    // the near plane.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 100);
    EXPECT_TRUE(Near(p.MultiplyPoint({1, 1, 1}), Vector3(1, 1, -1))) << "the near plane maps to -1";
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, 100}), Vector3(0, 0, 1), 1e-3f));
}

TEST(ColorTest, Color32RoundsClampsAndIgnoresNaN) {
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToColor32(), Color32(255, 128, 0, 255)) << "127.5 rounds to the even 128";
    EXPECT_EQ(Color(2, -1, std::numeric_limits<float>::quiet_NaN(), 0.2f).ToColor32(),
              Color32(255, 0, 0, 51));
    EXPECT_EQ(Color32(255, 0, 51, 255).ToColor(), Color(1, 0, 0.2f, 1));
    // Red takes the highest byte and alpha the lowest.
    EXPECT_EQ(Color32(0x12, 0x34, 0x56, 0x78).ToRgba(), 0x12345678u);
    EXPECT_EQ(Color32::FromRgba(0x12345678u), Color32(0x12, 0x34, 0x56, 0x78));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f), Color32(128, 128, 128, 128));
}

TEST(ColorTest, LerpAndAlpha) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3), Color::White());
    EXPECT_EQ(Color::Red().WithAlpha(0.25f), Color(1, 0, 0, 0.25f));
}

}  // namespace
}  // namespace Engine
