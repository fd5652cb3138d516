/*
 * Checks how a camera maps between world, viewport and screen, and what it picks as visible.
 * Viewport points run from 0 to 1 across the view, screen points are in pixels with y going up,
 * and in both z is the depth in front of the camera. The expected numbers depend on the default
 * portrait screen of 1080 x 1920 and on a camera at z = -10 looking along +z, unless a test says
 * otherwise.
 */
#include "engine/Scene/Camera.h"

#include <gtest/gtest.h>

#include "engine/Math/Mathf.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Screen.h"
#include "engine/Scene/Transform.h"
#include "tests/engine/Math/MathTestSupport.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::Near;

class CameraTest : public Testing::RuntimeFixture {
protected:
    Camera& MakeCamera(const Vector3& position, bool orthographic = false) {
        auto& go = GameObject::Create("Main Camera");
        // The tag is what Camera::Main searches for; a camera without it is still listed but is
        // not the main one.
        go.SetTag("MainCamera");
        go.GetTransform().SetPosition(position);
        auto& cam = go.AddComponent<Camera>();
        cam.SetOrthographic(orthographic);
        return cam;
    }
};

TEST_F(CameraTest, TheScreenHasPhoneDefaultsAndChecksItsInput) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_GT(Screen::Dpi(), 0.0f);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    EXPECT_THROW(Screen::SetResolution(0, 100), ArgumentOutOfRangeException);
    EXPECT_THROW(Screen::SetDpi(-1), ArgumentOutOfRangeException);
    // A safe area set by hand does not survive a change of orientation: the screen turns to 1920 x
    // 1080 and the area becomes the full screen again.
    Screen::SetSafeArea(Rect(0, 100, 1080, 1700));
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::Width(), 1920) << "landscape is wider than high";
    EXPECT_EQ(Screen::Height(), 1080);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1920, 1080));
    // Going from one landscape to the other must not swap width and height a second time.
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Screen::Width(), 1920);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& untagged = GameObject::Create("other").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& main = MakeCamera({0, 0, -10});
    EXPECT_EQ(Camera::Main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    main.SetEnabled(true);
    // Only enabled cameras have been counted on here, so the main one is switched on again first;
    // the untagged one makes two.
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
    Object::DestroyImmediate(main.GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().front(), &untagged);
}

TEST_F(CameraTest, PerspectivePointsRoundTripWithDepth) {
    Camera& cam = MakeCamera({0, 0, -10});
    EXPECT_FLOAT_EQ(cam.Aspect(), 1080.0f / 1920.0f);
    const Vector3 centre = cam.WorldToScreenPoint({0, 0, 0});
    // The point lies on the camera's axis, so it lands at half of 1080 and half of 1920. The 10 is
    // its distance from z = -10.
    EXPECT_TRUE(Near(centre, Vector3(540, 960, 10)));
    // The top edge of the view at depth 10 lies tan(30) * 10 above the axis.
    const float top = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    EXPECT_TRUE(Near(cam.WorldToViewportPoint({0, top, 0}), Vector3(0.5f, 1.0f, 10.0f)));
    // The depth in z makes the way back possible, since a pixel alone only fixes a line. The last
    // point is just 0.5 in front of the camera, and the others are off the axis.
    for (const Vector3& p : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 20), Vector3(0, 0, -9.5f)}) {
        const Vector3 screen = cam.WorldToScreenPoint(p);
        EXPECT_TRUE(Near(cam.ScreenToWorldPoint(screen), p, 1e-3f)) << p;
    }
    EXPECT_TRUE(Near(cam.ViewportToScreenPoint({0.25f, 0.5f, 3}), Vector3(270, 960, 3)));
    EXPECT_TRUE(Near(cam.ScreenToViewportPoint({270, 960, 3}), Vector3(0.25f, 0.5f, 3)));
}

TEST_F(CameraTest, OrthographicAndRotatedCameras) {
    Camera& cam = MakeCamera({0, 10, 0}, true);
    cam.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));  // looking down
    cam.SetOrthographicSize(5);
    // Looking down from y = 10, the depth of the ground is 10 and the top of the view points to
    // +z. The orthographic size is half the view's height, so z = 5 lies exactly on the top edge.
    EXPECT_TRUE(Near(cam.WorldToViewportPoint({0, 0, 5}), Vector3(0.5f, 1.0f, 10.0f)));
    EXPECT_TRUE(Near(cam.ScreenToWorldPoint({540, 1920, 10}), Vector3(0, 0, 5)));
    const Ray ray = cam.ScreenPointToRay({540, 960, 0});
    EXPECT_TRUE(Near(ray.direction, Vector3::Down()));
    // The ray starts on the near plane and not at the camera, so its height is 10 less the near
    // distance.
    EXPECT_TRUE(Near(ray.origin, Vector3(0, 10 - cam.NearClipPlane(), 0)));
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughTheWorldPoint) {
    Camera& cam = MakeCamera({1, 2, -10});
    const Vector3 target(3, -1, 4);
    const Ray ray = cam.ScreenPointToRay(cam.WorldToScreenPoint(target));
    const Vector3 toTarget = (target - ray.origin).Normalized();
    EXPECT_TRUE(Near(ray.direction, toTarget));
    // The near distance is measured along the axis, but this ray is slanted. The target is (2, -3,
    // 14) from the camera, so the path to the plane is longer by 14.46 / 14, about 3 percent; the
    // tolerance allows for it.
    EXPECT_NEAR(Vector3::Distance(ray.origin, cam.GetTransform().Position()), cam.NearClipPlane(), 0.05f);
}

TEST_F(CameraTest, ViewportRectMapsToPartOfTheScreen) {
    Camera& cam = MakeCamera({0, 0, -10});
    cam.SetViewportRect(Rect(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(cam.PixelRect(), Rect(540, 0, 540, 1920));
    // The view covers the right half, from x = 540 and 540 wide, so its centre is at 540 + 270 =
    // 810.
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({0, 0, 0}), Vector3(810, 960, 10)));
}

struct FrustumCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    Vector3 center;
    Vector3 size;
    bool visible;
};

class FrustumTest : public CameraTest, public ::testing::WithParamInterface<FrustumCase> {};

TEST_P(FrustumTest, BoxesInsideOrAcrossThePlanesAreVisible) {
    Camera& cam = MakeCamera({0, 0, -10});
    // At depth 10 the view reaches about 5.77 up and, with the aspect 0.5625, about 3.25 to the
    // side. The box at x = -3.3 spans -3.8 to -2.8 and crosses the left edge, though its centre is
    // outside. The one at y = 7 starts at 6.5 and is out. The enclosing box has no corner in view,
    // so testing corners alone would lose it.
    const auto planes = GeometryUtility::CalculateFrustumPlanes(cam);
    const auto& c = GetParam();
    EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, Bounds(c.center, c.size)), c.visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrustumTest,
                         ::testing::Values(FrustumCase{"Ahead", {0, 0, 0}, {1, 1, 1}, true},
                                           FrustumCase{"Behind", {0, 0, -20}, {1, 1, 1}, false},
                                           FrustumCase{"BeyondFar", {0, 0, 1000}, {1, 1, 1}, false},
                                           FrustumCase{"FarLeft", {-20, 0, 0}, {1, 1, 1}, false},
                                           FrustumCase{"CrossingTheLeftEdge", {-3.3f, 0, 0}, {1, 1, 1}, true},
                                           FrustumCase{"AboveTheTop", {0, 7, 0}, {1, 1, 1}, false},
                                           FrustumCase{"Enclosing", {0, 0, 0}, {100, 100, 100}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Engine
