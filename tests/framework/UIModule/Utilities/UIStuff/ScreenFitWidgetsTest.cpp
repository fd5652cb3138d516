// Screen-fit widgets: the safe-area panel, the canvas scaler's match by aspect ratio, UI that
// turns with the device, the invisible touch area and the camera stack registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/Screen.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiSystem.h"
#include "framework/UIModule/Utilities/UIStuff/CameraStacker.h"
#include "framework/UIModule/Utilities/UIStuff/NonDrawingGraphic.h"
#include "framework/UIModule/Utilities/UIStuff/RotateUIFollowOrientation.h"
#include "framework/UIModule/Utilities/UIStuff/SafeArea.h"
#include "framework/UIModule/Utilities/UIStuff/ScaleScreenRatio.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff {
namespace {

using Engine::GameObject;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
namespace Screen = Engine::Screen;

// Checks widgets that adapt to the screen, the device or the set of cameras, by changing the
// simulated screen or input and reading back what the widget wrote. ScreenFitTest covers the
// panel, the scaler and the touch area under one canvas; RotateTest links a detector to a follower
// that turns two objects; CameraStackerTest works on a registry shared by the stackers. Components
// that read their fields on waking are added to an inactive object, configured, and only then
// activated. Changes that are picked up over time need frames before they can be checked.
class ScreenFitTest : public Engine::Testing::RuntimeFixture {
protected:
    Engine::UI::Canvas& canvas = GameObject::Create("Canvas").AddComponent<Engine::UI::Canvas>();

    // A stretched panel under the canvas, its safe area set up before it wakes.
    SafeArea& MakePanel(bool conformX = true, bool conformY = true) {
        GameObject& go = GameObject::Create("Panel", &canvas.GetTransform());
        go.SetActive(false);
        // Anchors from zero to one fill the parent, so an axis the safe area does not follow is
        // expected to stay at 0 and 1.
        go.AddComponent<Engine::UI::RectTransform>().SetAnchors(Vector2::Zero(), Vector2::One());
        auto& area = go.AddComponent<SafeArea>();
        area.conformX = conformX;
        area.conformY = conformY;
        go.SetActive(true);
        return area;
    }
    // Anchors come from dividing pixels by the screen size, so they are compared within a small
    // tolerance and not exactly.
    static void ExpectAnchors(const SafeArea& area, Vector2 min, Vector2 max) {
        EXPECT_NEAR(area.Panel()->AnchorMin().x, min.x, 1e-6f);
        EXPECT_NEAR(area.Panel()->AnchorMin().y, min.y, 1e-6f);
        EXPECT_NEAR(area.Panel()->AnchorMax().x, max.x, 1e-6f);
        EXPECT_NEAR(area.Panel()->AnchorMax().y, max.y, 1e-6f);
    }
};

TEST_F(ScreenFitTest, TheSafeAreaPanelFollowsTheSafeAreaOnTheAxesAskedFor) {
    struct Case {
        const char* name;
        int width, height;
        Rect safe;
        bool conformX, conformY;
        Vector2 min, max;
    };
    // Anchors are the safe area's edges as shares of the screen: 1800 / 1920 = 0.9375 for the
    // notch, 120 / 2400 = 0.05 and (120 + 2160) / 2400 = 0.95 for the side insets. In the last
    // case the height would give 0.05 and 0.95, but it is not followed.
    const Case cases[] = {
        {"a notch at the top", 1080, 1920, {0, 0, 1080, 1800}, true, true, {0, 0}, {1, 0.9375f}},
        {"insets on both sides, followed",
         2400,
         1080,
         {120, 0, 2160, 1080},
         true,
         true,
         {0.05f, 0},
         {0.95f, 1}},
        {"insets on both sides, width ignored",
         2400,
         1080,
         {120, 0, 2160, 1080},
         false,
         true,
         {0, 0},
         {1, 1}},
        {"height ignored", 1080, 1920, {0, 96, 1080, 1728}, true, false, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Screen and safe area are set before the panel is made, because its anchors are checked
        // without running a frame.
        Screen::SetResolution(c.width, c.height);
        Screen::SetSafeArea(c.safe);
        SafeArea& area = MakePanel(c.conformX, c.conformY);
        ExpectAnchors(area, c.min, c.max);
        EXPECT_EQ(area.LastSafeArea(), c.safe);
        Engine::Object::DestroyImmediate(area.GetGameObject());
    }
}

TEST_F(ScreenFitTest, TheSafeAreaIsAppliedAgainWhenItOrTheScreenChanges) {
    Screen::SetResolution(1000, 2000);
    Screen::SetSafeArea({0, 100, 1000, 1800});
    SafeArea& area = MakePanel();
    // 100 / 2000 and (100 + 1800) / 2000.
    ExpectAnchors(area, {0, 0.05f}, {1, 0.95f});

    Screen::SetSafeArea({0, 200, 1000, 1600});
    // A later change is noticed only when a frame runs, unlike the first fit, which is done on
    // waking.
    Frames(1);
    ExpectAnchors(area, {0, 0.1f}, {1, 0.9f});

    // The same safe area on a taller screen is a smaller share of it.
    Screen::SetResolution(1000, 4000);
    Screen::SetSafeArea({0, 200, 1000, 1600});
    Frames(1);
    // The top edge is still at 1800 pixels, now out of 4000, which makes 0.45.
    ExpectAnchors(area, {0, 0.05f}, {1, 0.45f});
}

TEST_F(ScreenFitTest, ASafeAreaWithoutAUiRectangleIsReportedAndDestroyed) {
    GameObject& go = GameObject::Create("Banner");
    // The object is about to be destroyed, which would leave the reference go dangling; the handle
    // can still be asked and then gives null.
    const Engine::Handle<GameObject> handle(&go);
    go.AddComponent<SafeArea>();
    // The error is logged as soon as the component is added, and the object itself is gone after
    // the next frame.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Banner"));
    Frames(1);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(ScreenFitTest, TheScalerMatchesHeightOnWideScreensAndWidthOnNarrowOnes) {
    struct Case {
        int width, height;
        float match;
    };
    // Upright, the wider shape (1080 / 1920 = 0.5625) gives 1 and the narrower (1080 / 2400 =
    // 0.45) gives 0. On its side, 2400 / 1080 = 2.22 gives 1 and 1920 / 1080 = 1.78 gives 0. The
    // same 16:9 screen therefore changes its match when it is turned.
    const Case cases[] = {{1080, 1920, 1}, {1080, 2400, 0}, {1920, 1080, 0}, {2400, 1080, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Screen::SetResolution(c.width, c.height);
        GameObject& go = GameObject::Create("Root Canvas");
        go.SetActive(false);
        go.AddComponent<Engine::UI::Canvas>();
        auto& scaler = go.AddComponent<Engine::UI::CanvasScaler>();
        // Starts at a value that no case expects, so either result proves that the component wrote
        // it.
        scaler.SetMatchWidthOrHeight(0.5f);
        go.AddComponent<ScaleScreenRatio>();
        go.SetActive(true);
        EXPECT_EQ(scaler.MatchWidthOrHeight(), c.match);
        Engine::Object::DestroyImmediate(go);
    }
    // There is no scaler on this object to adjust, which is reported with the object's name.
    GameObject::Create("Bare").AddComponent<ScaleScreenRatio>();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Bare"));
}

class RotateTest : public Engine::Testing::RuntimeFixture {
protected:
    // The badge and button members already exist when this body runs, since members are
    // initialised before it whatever their place in the class.
    RotateTest() {
        detector = &GameObject::Create("Detector")
                        .AddComponent<Scripts::Utilities::ApplicationServices::DetectRotateOrientation>();
        // A tilt on x and y that every turn must leave as it is; only z may change.
        badge.GetTransform().SetLocalEulerAngles({10, 20, 0});
        GameObject& go = GameObject::Create("Turner");
        go.SetActive(false);
        follower = &go.AddComponent<RotateUIFollowOrientation>();
        follower->listObjects = {&badge, &button};
        follower->detectRotateOrientation = detector;
        go.SetActive(true);
        // Lets the detector and the follower start before a test asks for a turn.
        Frames(1);
    }
    static void ExpectEuler(const GameObject& go, Vector3 euler) {
        const Vector3 e = go.GetTransform().LocalEulerAngles();
        EXPECT_NEAR(e.x, euler.x, 1e-3f);
        EXPECT_NEAR(e.y, euler.y, 1e-3f);
        EXPECT_NEAR(e.z, euler.z, 1e-3f);
    }

    using Orientation = Engine::DeviceOrientation;
    GameObject& badge = GameObject::Create("Badge");
    GameObject& button = GameObject::Create("Button");
    Scripts::Utilities::ApplicationServices::DetectRotateOrientation* detector = nullptr;
    RotateUIFollowOrientation* follower = nullptr;
};

TEST_F(RotateTest, TurningTheDeviceTurnsTheListedObjectsOverHalfASecond) {
    follower->OnChangeOrientation(Orientation::LandscapeRight);
    Frames(15);
    // Taken part of the way through: an angle strictly between 0 and 90 shows a gradual turn and
    // not a jump.
    const float halfway = badge.GetTransform().LocalEulerAngles().z;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 90.0f);
    // With the 15 frames above this makes 31, the number the other turns below are given to
    // finish.
    Frames(16);
    ExpectEuler(badge, {10, 20, 90});
    ExpectEuler(button, {0, 0, 90});

    follower->OnChangeOrientation(Orientation::FaceUp);
    Frames(31);
    ExpectEuler(badge, {10, 20, 0});

    struct Case {
        Orientation orientation;
        float z;  // within 0..360
    };
    // Each turn starts from the angle the case before it left, beginning at 0 after FaceUp.
    // LandscapeLeft reads 270, the mirror of LandscapeRight's 90, because angles are kept within
    // 0..360. Portrait, FaceDown and Unknown all bring the objects back upright.
    const Case cases[] = {{Orientation::PortraitUpsideDown, 180},
                          {Orientation::LandscapeLeft, 270},
                          {Orientation::Portrait, 0},
                          {Orientation::FaceDown, 0},
                          {Orientation::LandscapeRight, 90},
                          {Orientation::Unknown, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        follower->OnChangeOrientation(c.orientation);
        Frames(31);
        ExpectEuler(button, {0, 0, c.z});
    }
}

TEST_F(RotateTest, RotateScreenWritesTheDetectorsValueWhichStartsTheTurn) {
    // Goes the long way round: the follower sets the detector's value, and the change of that
    // value starts the turn. The value can be read at once; the angle needs frames.
    follower->RotateScreen(Orientation::LandscapeRight);
    EXPECT_EQ(detector->State().Value(), Orientation::LandscapeRight);
    Frames(3);
    EXPECT_GT(button.GetTransform().LocalEulerAngles().z, 0.0f);
}

TEST_F(RotateTest, TheDevicesOwnTurnReachesTheObjectsThroughTheDetector) {
    Engine::Input::SetDeviceOrientation(Orientation::PortraitUpsideDown);
    Frames(40);  // the detector looks every 0.1 s; the turn takes 0.5 s
    EXPECT_EQ(detector->State().Value(), Orientation::PortraitUpsideDown);
    ExpectEuler(button, {0, 0, 180});
}

TEST_F(ScreenFitTest, TheInvisibleTouchAreaDrawsNothingAndStillTakesHits) {
    canvas.GetGameObject().AddComponent<Engine::UI::GraphicRaycaster>();
    GameObject& go = GameObject::Create("Touch", &canvas.GetTransform());
    // The point tested below, (540, 960), is the middle of a 1080 x 1920 screen and falls inside
    // this 300 x 300 area.
    go.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({300, 300});
    auto& area = go.AddComponent<NonDrawingGraphic>();
    const auto version = area.VerticesVersion();
    area.SetAllDirty();
    // Marking everything dirty would make an ordinary graphic build its vertices again; here the
    // version stays put because there is nothing to build.
    EXPECT_EQ(area.VerticesVersion(), version);
    EXPECT_FALSE(area.DrawsContent());
    EXPECT_EQ(Engine::Runtime::Current().Ui().Raycast({540, 960}), &go);
}

class CameraStackerTest : public Engine::Testing::RuntimeFixture {
protected:
    // The camera is added before the stacker and the fields are set while the object is inactive,
    // so the stacker registers with its final role and order.
    CameraStacker& MakeStacker(const std::string& name, bool isBase, int order, bool active = true) {
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        go.AddComponent<Engine::Camera>();
        auto& stacker = go.AddComponent<CameraStacker>();
        stacker.isBaseCameraStack = isBase;
        stacker.orderInCameraStack = order;
        go.SetActive(active);
        return stacker;
    }
    static std::vector<std::string> Stack() {
        std::vector<std::string> names;
        // An entry is a handle whose object may have been destroyed; "(gone)" makes such an entry
        // visible in a comparison instead of dereferencing null.
        for (const auto& s : CameraStacker::CameraStackers()) names.push_back(s.Get() ? s->Name() : "(gone)");
        return names;
    }
};

TEST_F(CameraStackerTest, TheBaseOrdersTheOverlaysByTheirOrder) {
    MakeStacker("UI", false, 2);
    MakeStacker("Effects", false, 1);
    MakeStacker("Popup", false, 2);
    // Made last, so the base has to find overlays that were there before it. Orders 2, 1, 2 sort
    // to Effects, UI, Popup; the two with equal order keep the sequence they were made in.
    CameraStacker& base = MakeStacker("Main", true, 0);
    EXPECT_EQ(CameraStacker::BaseCamera(), &base);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Effects", "UI", "Popup"}));

    // Later overlays join in order; one already listed is not added twice.
    CameraStacker& hud = MakeStacker("Hud", false, 1);
    // Hud has the same order as Effects and goes after it, ahead of the overlays with order 2.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Effects", "Hud", "UI", "Popup"}));
    base.AddToCameraStack(hud);
    EXPECT_EQ(Stack().size(), 4u);

    // Disabling an overlay changes nothing; disabling the base empties the registry.
    hud.SetEnabled(false);
    EXPECT_EQ(Stack().size(), 4u);
    // The base owns the registry's contents: once it is disabled there is no base camera and the
    // list is cleared.
    base.SetEnabled(false);
    EXPECT_EQ(CameraStacker::BaseCamera(), nullptr);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(CameraStackerTest, ASecondBaseWarnsAndTakesOverAndOverlaysCannotUpdateTheStack) {
    CameraStacker& first = MakeStacker("Main", true, 0);
    CameraStacker& overlay = MakeStacker("UI", false, 1);
    CameraStacker& second = MakeStacker("Other Main", true, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Have 2 camera base on scene"));
    EXPECT_EQ(CameraStacker::BaseCamera(), &second);
    // The former base is now listed like an overlay, and its order 0 puts it ahead of UI.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "UI"})) << "every other stacker with a camera";
    static_cast<void>(first);

    // Caught by hand because the message is checked as well; EXPECT_THROW would check only the
    // type.
    try {
        overlay.UpdateCameraStack();
        FAIL() << "an overlay must not update the stack";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Camera stack should be updated by the base camera!");
    }
    // Refused because of who is asking, not what is passed: the same method worked when the base
    // called it.
    EXPECT_THROW(overlay.AddToCameraStack(second), Engine::InvalidOperationException);
    EXPECT_THROW(overlay.UpdateCameraStackInternal(), Engine::InvalidOperationException);
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff
