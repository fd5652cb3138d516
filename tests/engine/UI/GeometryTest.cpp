/*
 * Checks where rectangles land on a 1080 x 1920 screen, with y running upwards and a Rect holding
 * its lower-left corner. The tests take their canvas, root and Make helpers from UiFixture, change
 * anchors, pivot, offsets, parent or screen, and compare the screen rectangle with numbers worked
 * out by hand. Most reads follow a setter directly; a frame is run first where a Transform, a
 * camera canvas or the screen change event is checked. The later tests cover the canvas scale
 * factor, which divides the screen into canvas units, and the safe area, which becomes anchors as
 * fractions of the screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Camera.h"
#include "engine/UI/ScreenFit.h"
#include "tests/engine/UI/UiFixture.h"

namespace Engine::UI {
namespace {

using Testing::UiFixture;

class GeometryTest : public UiFixture {};

// Allows a thousandth of a unit either way, since the positions come out of several float
// operations and need not match bit for bit.
void ExpectRect(const Engine::Rect& actual, const Engine::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(GeometryTest, OverlayCanvasCoversTheScreenInPixels) {
    auto& rect = *canvas->GetGameObject().GetComponent<RectTransform>();
    ExpectRect(rect.GetScreenRect(), {0, 0, 1080, 1920});
    // The offset runs from the parent's centre to the child's centre, so half the size comes off
    // to reach the lower-left corner: x is 540 and y is 860.
    auto& child = MakeRect("child", Root(), {200, 100}, {100, -50});
    ExpectRect(child.GetScreenRect(), {540 + 100 - 100, 960 - 50 - 50, 200, 100});
}

TEST_F(GeometryTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    auto& panel = MakeRect("panel", Root(), {400, 600});
    // The size is the span between the anchors plus sizeDelta: stretched over the 400 wide panel,
    // -20 gives 380, while equal anchors have no span and sizeDelta is the size itself. The
    // anchored position places the pivot: with anchor and pivot at the top left, that corner lands
    // at 340 + 10 and 1260 - 20, and a height of 50 puts y at 1190.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Engine::Rect screen;
    };
    // The panel covers x 340..740, y 660..1260 on screen.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {"top-left corner, pivot there", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {350, 1190, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {350, 680, 380, 560}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {340, 1180, 400, 80}},
        {"pivot moved right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {100, 50}, {440, 935, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& r = MakeRect(c.name, panel.GetTransform(), c.sizeDelta);
        // The size delta given at creation has to survive this call. It is read against the new
        // anchor span, so the rectangle on screen may change when the anchors do.
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetAnchoredPosition(c.anchored);
        ExpectRect(r.GetScreenRect(), c.screen);
    }
}

TEST_F(GeometryTest, OffsetsAndSizeHelpersKeepTheirEdges) {
    auto& panel = MakeRect("panel", Root(), {400, 600});
    auto& r = MakeStretched("r", panel.GetTransform());
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    // GetRect is measured from the pivot, here the centre: 400 - 10 - 30 leaves a width of 360 and
    // 600 - 20 - 40 a height of 540, so the corner is at minus half of each.
    ExpectRect(r.GetRect(), {-180, -270, 360, 540});
    EXPECT_EQ(r.OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(r.OffsetMax(), Vector2(-30, -40));

    // The anchors stay stretched, so the size delta has to make up the difference: 100 wanted
    // minus a span of 400 is -300.
    r.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(r.GetRect().width, 100);
    EXPECT_EQ(r.AnchorMin(), Vector2(0, 0));

    // Unlike the size helper above, this one moves the anchors: both y anchors go to the parent's
    // top edge, so the inset of 15 is kept if the parent grows.
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 70);
    EXPECT_EQ(r.AnchorMin().y, 1.0f);
    EXPECT_EQ(r.AnchorMax().y, 1.0f);
    const Engine::Rect screen = r.GetScreenRect();
    EXPECT_FLOAT_EQ(screen.YMax(), 1260 - 15);
    EXPECT_FLOAT_EQ(screen.height, 70);
}

TEST_F(GeometryTest, ChildrenFollowTheScreenAndTheirParent) {
    auto& band = MakeStretched("band", Root());
    // The band takes the top tenth of the screen, y 1728 to 1920, so a leaf at its centre has its
    // middle at y 1824.
    band.SetAnchors({0, 0.9f}, {1, 1});
    auto& leaf = MakeRect("leaf", band.GetTransform(), {100, 100});
    ExpectRect(leaf.GetScreenRect(), {490, 1774, 100, 100});

    // No setter is called on either rectangle after this. The band shrinks to 128 high as its
    // anchors are fractions, while the leaf keeps its 100 x 100 size and only its centre moves.
    Screen::SetResolution(720, 1280);
    ExpectRect(band.GetScreenRect(), {0, 1152, 720, 128});
    ExpectRect(leaf.GetScreenRect(), {310, 1166, 100, 100});
    // The Transform follows too, for code that works in world units.
    Frames(1);
    EXPECT_NEAR(leaf.GetTransform().Position().x, 360, 1e-3f);
    EXPECT_NEAR(leaf.GetTransform().Position().y, 1216, 1e-3f);
}

TEST_F(GeometryTest, MovingTheTransformMovesTheAnchoredPosition) {
    auto& r = MakeRect("r", Root(), {100, 100}, {10, 20});
    // With the anchors at the canvas centre, the local position and the anchored position share an
    // origin, so x and y carry over and z stays with the Transform.
    r.GetTransform().SetLocalPosition({40, 60, 5});
    EXPECT_EQ(r.AnchoredPosition(), Vector2(40, 60));
    r.GetTransform().SetPosition({0, 0, 0});  // world: the screen's corner
    // The screen's corner seen from the canvas centre: half of 1080 to the left and half of 1920
    // down.
    EXPECT_EQ(r.AnchoredPosition(), Vector2(-540, -960));
    EXPECT_EQ(r.GetScreenCenter(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(r.GetTransform().LocalPosition().z, 0.0f);
}

TEST_F(GeometryTest, ReparentingKeepsAnchorsOrWorldPlacement) {
    auto& left = MakeRect("left", Root(), {200, 200}, {-300, 0});
    auto& right = MakeRect("right", Root(), {200, 200}, {300, 0});
    auto& kept = MakeRect("kept", left.GetTransform(), {50, 50}, {10, 10});
    auto& moved = MakeRect("moved", left.GetTransform(), {50, 50}, {10, 10});

    // Setting the parent on the Transform keeps the anchored position, so the rectangle jumps with
    // its new parent: 840 + 10 and 960 + 10.
    kept.GetTransform().SetParent(&right.GetTransform());
    EXPECT_EQ(kept.AnchoredPosition(), Vector2(10, 10));
    EXPECT_EQ(kept.GetScreenCenter(), Vector2(850, 970));

    const Vector2 before = moved.GetScreenCenter();
    // The true asks for the place on screen to be kept, so the offset is recomputed: the centre
    // was at x 250 and the new parent's is at 840, which gives -590.
    moved.SetParent(&right.GetTransform(), true);
    EXPECT_EQ(moved.GetScreenCenter(), before);
    EXPECT_EQ(moved.AnchoredPosition(), Vector2(-590, 10));
}

TEST_F(GeometryTest, CopiesOfAViewTemplateKeepTheirAnchorsUnderANewParent) {
    auto& view = GameObject::CreateTemplate("UIPopupNotice");
    auto& viewRect = view.AddComponent<RectTransform>();
    // Anchors from corner to corner with no size delta make the view fill whatever parent a copy
    // is given.
    viewRect.SetAnchors(Vector2::Zero(), Vector2::One());
    viewRect.SetSizeDelta(Vector2::Zero());
    auto& okGo = GameObject::Create("btnOk", &view.GetTransform());
    okGo.AddComponent<RectTransform>().SetSizeDelta({200, 100});
    okGo.GetComponent<RectTransform>()->SetAnchoredPosition({0, -300});
    okGo.AddComponent<Image>();
    okGo.AddComponent<Button>();

    auto& panel = MakeRect("root", Root(), {800, 1200});
    GameObject& copy = Object::Instantiate(view, &panel.GetTransform());
    auto& copyRect = *copy.GetComponent<RectTransform>();
    // The copy has the panel's 800 x 1200, not a size stored in the template. The button inside
    // hangs 300 below the centre, so its middle is at y 660.
    ExpectRect(copyRect.GetScreenRect(), {140, 360, 800, 1200});
    auto* ok = copy.GetTransform().Find("btnOk")->GetComponent<Button>();
    ExpectRect(ok->GetComponent<RectTransform>()->GetScreenRect(), {440, 610, 200, 100});
    int clicks = 0;
    // The listener goes on the copy's button alone, which is what lets the last check tell whether
    // the two buttons share an event.
    ok->onClick.AddListener([&] { ++clicks; });
    Tap(*ok);
    EXPECT_EQ(clicks, 1);
    // The template's button has no listener of the copy's.
    EXPECT_EQ(okGo.GetComponent<Button>()->onClick.ListenerCount(), 0u);
}

TEST_F(GeometryTest, BadNumbersAreRefused) {
    auto& r = MakeRect("r", Root(), {100, 100});
    EXPECT_THROW(r.SetSizeDelta({NAN, 1}), ArgumentOutOfRangeException);
    EXPECT_THROW(r.SetAnchoredPosition({INFINITY, 0}), ArgumentOutOfRangeException);
    // A refused value must leave the old one in place, not half of the new pair.
    EXPECT_EQ(r.SizeDelta(), Vector2(100, 100));
}

// --- canvas scaler and screen fit --------------------------------------------------------------

TEST_F(GeometryTest, ScalerFollowsTheScreenByMatch) {
    auto& scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    struct Case {
        const char* name;
        int width, height;
        float match;
        float scale;
    };
    // Match 0 takes the ratio of the widths and match 1 that of the heights. Halfway is their
    // geometric mean, not the average: widths give 2160 / 1080 = 2, heights give 1, and the result
    // is the square root of 2 rather than 1.5.
    const Case cases[] = {
        {"reference screen", 1080, 1920, 0.0f, 1.0f},
        {"half size, width", 540, 960, 0.0f, 0.5f},
        {"taller phone, width", 1080, 2400, 0.0f, 1.0f},
        {"taller phone, height", 1080, 2400, 1.0f, 1.25f},
        {"landscape, height", 1920, 1080, 1.0f, 0.5625f},
        {"wide, halfway", 2160, 1920, 0.5f, std::sqrt(2.0f)},
    };
    auto& rect = *canvas->GetGameObject().GetComponent<RectTransform>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetResolution(c.width, c.height);
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        // The canvas is measured in scaled units: at 1080 x 2400 matched by height it is 1080 /
        // 1.25 = 864 wide and 1920 high.
        EXPECT_NEAR(rect.Size().x, c.width / c.scale, 1e-2f);
        EXPECT_NEAR(rect.Size().y, c.height / c.scale, 1e-2f);
        // Whatever the scale, the canvas covers the screen.
        ExpectRect(rect.GetScreenRect(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    }
    EXPECT_THROW(scaler.SetReferenceResolution({0, 100}), ArgumentOutOfRangeException);
    // An out-of-range match is clamped to 1, while a zero in the reference resolution throws.
    scaler.SetMatchWidthOrHeight(7.0f);
    EXPECT_EQ(scaler.MatchWidthOrHeight(), 1.0f);
}

TEST_F(GeometryTest, CameraCanvasFillsTheCameraView) {
    auto& camGo = GameObject::Create("UICamera");
    camGo.GetTransform().SetPosition({0, 0, -10});
    auto& camera = camGo.AddComponent<Camera>();
    camera.SetOrthographic(true);
    // The view is 10 world units high, yet the button below is placed in canvas pixels and must
    // land on the same screen pixels as on an overlay canvas.
    camera.SetOrthographicSize(5);
    auto& camCanvas = MakeCanvas("CameraCanvas");
    camCanvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    camCanvas.SetWorldCamera(&camera);
    camCanvas.SetPlaneDistance(10);
    Frames(1);
    auto& button = MakeButton("b", camCanvas.GetTransform(), {200, 100}, {100, 0});
    ExpectRect(button.GetGameObject().GetComponent<RectTransform>()->GetScreenRect(), {540, 910, 200, 100});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Tap(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GeometryTest, SafeAreaAnchorsForScreens) {
    struct Case {
        const char* name;
        Engine::Rect safe;
        int width, height;
        bool conformX, conformY;
        ScreenFit::Anchors anchors;
    };
    // The anchors are the safe area's edges divided by the screen size: 96 / 1920 = 0.05 and (96 +
    // 1728) / 1920 = 0.95. An axis that is not conformed runs from 0 to 1 whatever the insets.
    const Case cases[] = {
        {"whole screen", {0, 0, 1080, 1920}, 1080, 1920, true, true, {{0, 0}, {1, 1}}},
        {"notch and home bar", {0, 96, 1080, 1728}, 1080, 1920, true, true, {{0, 0.05f}, {1, 0.95f}}},
        {"landscape insets",
         {132, 0, 2172, 1125},
         2436,
         1125,
         true,
         true,
         {{132.0f / 2436, 0}, {2304.0f / 2436, 1}}},
        {"landscape, x not conformed", {132, 0, 2172, 1125}, 2436, 1125, false, true, {{0, 0}, {1, 1}}},
        {"notch, y not conformed", {0, 96, 1080, 1728}, 1080, 1920, true, false, {{0, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = ScreenFit::SafeAreaAnchors(c.safe, c.width, c.height, c.conformX, c.conformY);
        EXPECT_NEAR(a.min.x, c.anchors.min.x, 1e-6f);
        EXPECT_NEAR(a.min.y, c.anchors.min.y, 1e-6f);
        EXPECT_NEAR(a.max.x, c.anchors.max.x, 1e-6f);
        EXPECT_NEAR(a.max.y, c.anchors.max.y, 1e-6f);
    }
    // A screen without width cannot be divided by, so it is refused instead of giving infinite
    // anchors.
    EXPECT_THROW(ScreenFit::SafeAreaAnchors({}, 0, 100), ArgumentOutOfRangeException);
}

TEST_F(GeometryTest, SafeAreaPanelAndOrientationChange) {
    auto& panel = MakeStretched("SafeArea", Root());
    Screen::SetSafeArea({0, 96, 1080, 1728});
    ScreenFit::ApplySafeArea(panel);
    ExpectRect(panel.GetScreenRect(), {0, 96, 1080, 1728});

    int changes = 0;
    Runtime::Current().Ui().ScreenChanged.Add([&] { ++changes; });
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);  // 1920 x 1080, whole screen safe
    Frames(1);
    EXPECT_EQ(changes, 1);
    // The anchors have to be worked out again here: the old 0.05 to 0.95 would cover y 54 to 1026
    // of the new height of 1080.
    ScreenFit::ApplySafeArea(panel);
    ExpectRect(panel.GetScreenRect(), {0, 0, 1920, 1080});
    // Further frames on an unchanged screen must not raise the event again.
    Frames(2);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace Engine::UI
