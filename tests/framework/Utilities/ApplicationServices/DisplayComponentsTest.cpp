// The frame-time overlay, the build label and the orientation watcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Composition/NewComponentOnNewGameObject.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/Screen.h"
#include "engine/UI/Text.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/ApplicationServices/DetectRotateOrientation.h"
#include "framework/Utilities/ApplicationServices/Fps.h"
#include "framework/Utilities/ApplicationServices/GameInfoLabel.h"
#include "framework/Utilities/ApplicationServices/GameVersion.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts::Utilities {
namespace {

using Engine::DeviceOrientation;
using Extension::Fps;
using ::testing::ElementsAre;

// Runs three on-screen helpers frame by frame and reads back their text, state and log lines. The
// frame-time overlay is made through a container, as in the application; the build label and the
// orientation watcher are placed on scene objects directly. Frame lengths are passed explicitly
// wherever the result depends on elapsed time, and the time scale is varied to show which clock a
// component follows. Framework types are registered once in this base, before the derived fixtures
// build anything.
class DisplayComponentsTest : public Engine::Testing::RuntimeFixture {
protected:
    DisplayComponentsTest() { RegisterFrameworkTypes(); }
};

// --- Fps ------------------------------------------------------------------------------------

class FpsTest : public DisplayComponentsTest {
protected:
    FpsTest() {
        // As the root installer binds it.
        Engine::FromNewComponentOnNewGameObject(container->Bind<Fps>()).AsCached().NonLazy();
        container->Start();
        fps = container->Resolve<Fps>();
    }
    ~FpsTest() override {
        // The test gives up its own reference first, so it holds no overlay while the container
        // tears its objects down.
        fps.reset();
        container->Dispose();
    }

    Engine::GameObject& Object() const { return fps->GetGameObject(); }

    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
    std::shared_ptr<Fps> fps;
};

TEST_F(FpsTest, ItHidesAtStartAndNeitherCountsNorDrawsUntilShown) {
    // No frame has run yet; hiding is part of starting, which happens in the first frame.
    ASSERT_TRUE(Object().ActiveSelf()) << "active until it starts";
    Frames(5, 0.02);
    EXPECT_FALSE(Object().ActiveSelf());
    // Five frames of 0.02 s went by without being counted, and without a label being drawn.
    EXPECT_EQ(fps->DeltaTime(), 0.0f);
    EXPECT_FALSE(fps->Label().has_value());
}

TEST_F(FpsTest, OnceShownItSmoothsScaledFrameTimeAndDrawsAcrossTheTop) {
    // The overlay has to start, and so hide, before it is shown; otherwise its own start would
    // hide it again.
    Frames(1);
    Object().SetActive(true);
    Engine::Time::SetTimeScale(0.5f);
    Frames(2, 0.04);
    // Two scaled frames of 0.02 s, each closing a tenth of the gap: 0.002, then 0.0038.
    EXPECT_NEAR(fps->DeltaTime(), 0.0038f, 1e-7f);
    ASSERT_TRUE(fps->Label().has_value());
    const Extension::FpsLabel& label = *fps->Label();
    EXPECT_EQ(label.text, Fps::LabelText(fps->DeltaTime()));
    // 1 / 0.0038 = 263.2, shown as a whole number.
    EXPECT_EQ(label.text, "3.8 ms (263 fps)");
    EXPECT_EQ(label.fontSize, 38) << "1920 * 2 / 100 = 38.4, truncated";
    EXPECT_EQ(label.rect, Engine::Rect(0.0f, 0.0f, 1080.0f, 38.0f));
    EXPECT_EQ(label.alignment, Engine::UI::TextAnchor::UpperLeft);
    EXPECT_EQ(label.color, Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));

    // Each pass reads the screen as it is then.
    Engine::Screen::SetResolution(1000, 1249);
    Frames(1);
    EXPECT_EQ(fps->Label()->fontSize, 24);
    EXPECT_EQ(fps->Label()->rect, Engine::Rect(0.0f, 0.0f, 1000.0f, 24.0f));
}

TEST(FpsLabelText, MillisecondsToOneDecimalAndWholeFramesPerSecond) {
    struct Case {
        const char* name;
        float deltaTime;
        const char* text;
    };
    // 1 / 0.03 = 33.3 gives 33, and 1 / 2 = 0.5 gives 1. A frame time of zero is a valid input,
    // since the smoothed value starts there, and it prints Infinity.
    const Case cases[] = {
        {"a 60 Hz frame", 1.0f / 60.0f, "16.7 ms (60 fps)"},
        {"fps rounds to the nearest whole", 0.03f, "30.0 ms (33 fps)"},
        {"a half rounds away from zero", 2.0f, "2000.0 ms (1 fps)"},
        {"no frame counted yet is no division by zero", 0.0f, "0.0 ms (Infinity fps)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Fps::LabelText(c.deltaTime), c.text);
    }
}

// --- GameInfoLabel --------------------------------------------------------------------------

TEST_F(DisplayComponentsTest, TheBuildLabelWritesTheBuildTextAndHides) {
    auto& go = Engine::GameObject::Create("BuildInfo");
    auto& text = go.AddComponent<Engine::UI::Text>();
    auto& label = go.AddComponent<GameInfoLabel>();
    Frames(1);
    EXPECT_EQ(text.GetText(), "v1.0.1 - Build: 33 - 06/20/2024 11:30:50");
    // Compared with both a literal and FullInfo: the first pins the format, the second shows that
    // the label takes its text from there.
    EXPECT_EQ(text.GetText(), BuildScripts::Runtime::GameVersion::FullInfo());
    // Nothing assigned the text to the label, so it found the one on its own object.
    EXPECT_EQ(label.GameInfoText().Get(), &text);
    EXPECT_FALSE(go.ActiveSelf());
}

TEST_F(DisplayComponentsTest, ABuildLabelWithoutTextHidesAndReportsIt) {
    auto& go = Engine::GameObject::Create("BuildInfo");
    go.AddComponent<GameInfoLabel>();
    Frames(1);
    // Hiding happens even when there is no text to write, so the failure does not leave the object
    // showing.
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "GameInfoLabel on 'BuildInfo' has no Text label"));
}

// --- DetectRotateOrientation ----------------------------------------------------------------

class DetectRotateOrientationTest : public DisplayComponentsTest {
protected:
    using Detector = ApplicationServices::DetectRotateOrientation;

    // Subscribes before the detector has had a frame to start in. The callback holds its own share
    // of the vector, so it stays valid however long the subscription lives.
    Detector& Place() {
        auto& detector = Engine::GameObject::Create("Orientation").AddComponent<Detector>();
        seen = std::make_shared<std::vector<DeviceOrientation>>();
        follower = detector.State().Subscribe([s = seen](DeviceOrientation o) { s->push_back(o); });
        return detector;
    }
    // Plain log lines only; warnings, errors and exceptions are left out of the counts.
    std::vector<std::string> Lines() const { return log.Messages(Engine::LogType::Log); }

    std::shared_ptr<std::vector<DeviceOrientation>> seen;
    Engine::Subscription follower;
};

TEST_F(DetectRotateOrientationTest, ChangesAreSeenEveryTenthOfASecondOfGameTime) {
    Engine::Input::SetDeviceOrientation(DeviceOrientation::FaceUp);
    Detector& detector = Place();
    // A follower that subscribes before the detector starts already has a value.
    EXPECT_THAT(*seen, ElementsAre(DeviceOrientation::FaceUp));
    Engine::Input::SetDeviceOrientation(DeviceOrientation::Portrait);
    Frames(1, 0.02);
    // The value read on creation was FaceUp; starting reads the device again. This correction
    // reaches followers but writes no "Change" line.
    EXPECT_EQ(detector.State().Value(), DeviceOrientation::Portrait) << "brought up to date at start";
    EXPECT_THAT(Lines(), ElementsAre("Start Detect Orientation"));

    Engine::Screen::SetOrientation(Engine::ScreenOrientation::LandscapeLeft);
    Engine::Input::SetDeviceOrientation(DeviceOrientation::LandscapeLeft);
    // 4 x 0.02 = 0.08 s, still short of the interval; the two frames after it bring the total to
    // 0.12 s.
    Frames(4, 0.02);
    EXPECT_EQ(detector.State().Value(), DeviceOrientation::Portrait) << "the next look is 0.1 s on";
    Frames(2, 0.02);
    EXPECT_EQ(detector.State().Value(), DeviceOrientation::LandscapeLeft);
    EXPECT_THAT(Lines(), ElementsAre("Start Detect Orientation",
                                     "Change Device Orientation = LandscapeLeft Screen Orientation = "
                                     "LandscapeLeft"));

    // Game time stands still at time scale 0, and so does the watch.
    Engine::Time::SetTimeScale(0.0f);
    Engine::Input::SetDeviceOrientation(DeviceOrientation::PortraitUpsideDown);
    Frames(20, 0.02);
    EXPECT_EQ(detector.State().Value(), DeviceOrientation::LandscapeLeft);
    Engine::Time::SetTimeScale(1.0f);
    // 0.12 s of running time is again enough for one look, which finds the turn made while time
    // stood still.
    Frames(6, 0.02);
    EXPECT_THAT(*seen, ElementsAre(DeviceOrientation::FaceUp, DeviceOrientation::Portrait,
                                   DeviceOrientation::LandscapeLeft, DeviceOrientation::PortraitUpsideDown));
    // The starting line and two changes.
    EXPECT_EQ(Lines().size(), 3u) << "one line per change";
}

TEST_F(DetectRotateOrientationTest, ItStopsWatchingWhenDestroyed) {
    Detector& detector = Place();
    Frames(1, 0.02);
    Engine::Object::Destroy(detector.GetGameObject());
    // Destroy takes effect with the frame and not at the call, so one has to pass before the
    // device is turned. The detector reference must not be used after this.
    Frames(1, 0.02);
    Engine::Input::SetDeviceOrientation(DeviceOrientation::LandscapeRight);
    // 0.4 s, several intervals long, so a watcher still running would have seen the turn.
    Frames(20, 0.02);
    EXPECT_THAT(Lines(), ElementsAre("Start Detect Orientation"));
    // Portrait is listed once although the device was read again at start: an unchanged value is
    // not announced.
    EXPECT_THAT(*seen, ElementsAre(DeviceOrientation::Portrait));
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities
