// The template's extension helpers: the gacha cycle on the virtual clock, weighted picks with a
// seeded source, random points and the rotation and UI conversions.
#include "template/Scripts/Extension/PanekitExtension.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene/Camera.h"
#include "engine/Scene/GameObject.h"
#include "tests/engine/UI/UiFixture.h"
#include "tests/support/RuntimeFixture.h"

namespace Lorvane::Panekit::Panekit::Extension {
namespace {

using Engine::LogType;
using ::testing::ElementsAre;

// Checks the extension helpers on a runtime fixture whose loop advances virtual time only when a
// test runs it. The gacha tests start a cycle, step the loop and then read what the callbacks
// captured. The weighted picks are judged by frequency over many draws, or by weights that leave a
// single possible answer. The remaining tests compare random points, angles, texts and UI
// positions with bounds or values worked out by hand. A second fixture with a root canvas serves
// the tests that need rectangles and cameras.
class PanekitExtensionTest : public Engine::Testing::RuntimeFixture {};

TEST_F(PanekitExtensionTest, TheGachaCycleHighlightsEachTickThenCompletesOnTheFinalItem) {
    std::vector<std::string> highlighted, completed;
    // Records the loop time of each highlight, so the test can check when the ticks fall as well
    // as how many there are.
    std::vector<double> at;
    Engine::Subscription timer;
    PanekitExtension::GachaItemWithTimer<std::string>(
        {"a", "b", "c"}, timer, [&](const std::string& item) { completed.push_back(item); },
        [&](const std::string& item) {
            highlighted.push_back(item);
            at.push_back(Loop().TimeAsDouble());
        },
        1.0f, 0.5f, 2);
    EXPECT_FALSE(timer.IsEmpty());
    EXPECT_TRUE(highlighted.empty());  // the first tick comes with the next frame
    // Frames are 0.25 s apart, so ticks can only land on multiples of that. The run goes on to 2.0
    // s, a full second past the last expected tick, to show that nothing fires after completion.
    Loop().RunFor(2.0, 0.25);
    ASSERT_EQ(highlighted.size(), 3u);
    EXPECT_THAT(at, ElementsAre(0.25, 0.5, 1.0));
    // Completion fires once, with the element at index 2 of the list. The highlighted items are
    // random, so the loop below only checks that each of them comes from the list.
    EXPECT_THAT(completed, ElementsAre("c"));
    for (const auto& item : highlighted) EXPECT_TRUE(item == "a" || item == "b" || item == "c");
}

TEST_F(PanekitExtensionTest, TheGachaCycleStopsWhenItsTimerIsDisposed) {
    int highlights = 0, completions = 0;
    Engine::Subscription timer;
    PanekitExtension::GachaItemWithTimer<int>(
        {1, 2}, timer, [&](const int&) { ++completions; }, [&](const int&) { ++highlights; });
    // Three frames give a single highlight, so the cycle is under way but not finished when the
    // timer is disposed.
    Loop().RunFor(0.3, 0.1);
    EXPECT_EQ(highlights, 1);
    timer.Dispose();
    // Two more seconds would leave room for further ticks. Both counts standing still shows that
    // disposing the subscription cancels the highlights and the completion callback alike.
    Loop().RunFor(2.0, 0.1);
    EXPECT_EQ(highlights, 1);
    EXPECT_EQ(completions, 0);
}

TEST_F(PanekitExtensionTest, AGachaCycleWithoutItemsFailsAtItsFirstPick) {
    int calls = 0;
    Engine::Subscription timer;
    PanekitExtension::GachaItemWithTimer<int>(
        {}, timer, [&](const int&) { ++calls; }, [&](const int&) { ++calls; });
    // Starting the cycle with an empty list does not throw to the caller. The failure appears when
    // a frame makes the first pick, and it reaches the log as one exception with neither callback
    // called.
    Loop().RunFor(0.2, 0.1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
}

TEST_F(PanekitExtensionTest, WeightedPicksFollowTheirWeights) {
    // A fixed seed makes the 4000 draws repeatable, so the tolerances below cannot fail now and
    // then by chance.
    Engine::Random::InitState(11);
    std::vector<int> counts(3);
    const std::vector<std::string> names = {"a", "b", "c"};
    for (int i = 0; i < 4000; ++i) {
        auto pick = PanekitExtension::RandomGachaWithWeight(names, {1.0f, 1.0f, 2.0f});
        ++counts[pick == "a" ? 0 : pick == "b" ? 1 : 2];
    }
    // Weights 1, 1 and 2 sum to 4, so "c" should take 2/4 of the draws and "a" 1/4. With 4000
    // draws the standard deviation of a share is below 0.008, which makes 0.03 a wide margin.
    EXPECT_NEAR(counts[2] / 4000.0, 0.5, 0.03);
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);

    // Elements of weight zero must not be drawn. Repeating the pick 200 times would expose a
    // boundary case that one draw could miss.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(PanekitExtension::RandomGachaWithWeight(names, {0.0f, 0.0f, 5.0f}), "c");

    // In the dictionary overload the keys are the elements and the values their weights. Integer
    // and float weights are both accepted, and a single non-zero weight makes each answer certain.
    Grundwerk::Scripts::Utilities::Extension::Dictionary<std::string, int> byInt{{"x", 0}, {"y", 3}};
    EXPECT_EQ(PanekitExtension::RandomGachaWithWeight(byInt), "y");
    Grundwerk::Scripts::Utilities::Extension::Dictionary<std::string, float> byFloat{{"x", 2.5f},
                                                                                     {"y", 0.0f}};
    EXPECT_EQ(PanekitExtension::RandomGachaWithWeight(byFloat), "x");
    // All weights zero: nothing is picked by weight, so the default element is.
    EXPECT_EQ(PanekitExtension::RandomGachaWithWeight(names, {0.0f, 0.0f, 0.0f}, 1), "b");
}

TEST_F(PanekitExtensionTest, WeightedPicksRefuseBadInput) {
    const std::vector<int> three = {1, 2, 3};
    struct Case {
        const char* name;
        std::vector<int> elements;
        std::vector<float> weights;
    };
    const Case cases[] = {
        {"no elements", {}, {}},
        {"fewer weights", three, {1.0f, 2.0f}},
        {"more weights", {1}, {1.0f, 2.0f}},
    };
    // Empty input and a length mismatch in either direction give the same exception and message.
    // ADD_FAILURE does not leave the loop, so one accepted case does not hide the others.
    for (const Case& c : cases) {
        try {
            PanekitExtension::RandomGachaWithWeight(c.elements, c.weights);
            ADD_FAILURE() << c.name;
        } catch (const Engine::ArgumentException& e) {
            EXPECT_STREQ(e.what(), "Invalid input") << c.name;
        }
    }
    // The lengths match here, so the input check passes and the zero weights lead to the default
    // index. Index 3 is one past the end of three elements, which is a different error from bad
    // input.
    EXPECT_THROW(PanekitExtension::RandomGachaWithWeight(three, {0.0f, 0.0f, 0.0f}, 3),
                 Engine::ArgumentOutOfRangeException);
}

TEST_F(PanekitExtensionTest, RandomPointsStayInsideTheirBox) {
    // The arguments are centre and size, so the half extents are 2, 1 and 3. That gives x from 8
    // to 12, y from 19 to 21 and z from -3 to 3.
    const Engine::Bounds box(Engine::Vector3(10, 20, 0), Engine::Vector3(4, 2, 6));
    for (int i = 0; i < 100; ++i) {
        const Engine::Vector3 p = PanekitExtension::RandomPointInBounds(box);
        EXPECT_TRUE(p.x >= 8 && p.x <= 12 && p.y >= 19 && p.y <= 21 && p.z >= -3 && p.z <= 3) << p.ToString();
        const Engine::Vector2 q = PanekitExtension::Random2DPointInBounds(box);
        EXPECT_TRUE(q.x >= 8 && q.x <= 12 && q.y >= 19 && q.y <= 21) << q.ToString();
    }
}

TEST_F(PanekitExtensionTest, InspectorAnglesAreSigned) {
    auto& go = Engine::GameObject::Create("turned");
    struct Case {
        Engine::Vector3 euler;
        Engine::Vector3 shown;
    };
    // Angles above 180 are shown less 360: 200 becomes -160, 350 becomes -10 and 300 becomes -60.
    // In the last case x becomes 180 - 30 = 150, while z follows the usual rule, 181 - 360 = -179.
    const Case cases[] = {
        {{10, 200, 350}, {10, -160, -10}},
        {{300, 0, 0}, {-60, 0, 0}},
        {{30, 90, 181}, {150, 90, -179}},  // upside down: x is mirrored
    };
    for (const Case& c : cases) {
        go.GetTransform().SetLocalEulerAngles(c.euler);
        const Engine::Vector3 shown = PanekitExtension::GetRealRotationFromInSpector(go.GetTransform());
        EXPECT_NEAR(shown.x, c.shown.x, 1e-3f) << c.euler.ToString();
        EXPECT_NEAR(shown.y, c.shown.y, 1e-3f) << c.euler.ToString();
        EXPECT_NEAR(shown.z, c.shown.z, 1e-3f) << c.euler.ToString();
    }
}

TEST_F(PanekitExtensionTest, EmptyTextsAndMissingOnes) {
    EXPECT_TRUE(PanekitExtension::IsNullOrEmpty(""));
    EXPECT_FALSE(PanekitExtension::IsNullOrEmpty("a"));
    // An optional without a value counts as empty, as a null string would. A single space is text,
    // so whitespace is not trimmed before the check.
    EXPECT_TRUE(PanekitExtension::IsNullOrEmpty(std::optional<std::string>()));
    EXPECT_FALSE(PanekitExtension::IsNullOrEmpty(std::optional<std::string>(" ")));
}

class PanekitExtensionUiTest : public Engine::UI::Testing::UiFixture {};

TEST_F(PanekitExtensionUiTest, ARandomPointOfARectangleIsInItsOwnCoordinates) {
    // The rectangle is set 300 units off so that the two coordinate systems differ. A point given
    // in the parent's coordinates would fall outside the range of -100 to 100 checked below.
    auto& rect = MakeRect("area", Root(), {200, 100}, {300, 0});
    for (int i = 0; i < 50; ++i) {
        const Engine::Vector2 p = PanekitExtension::GetRandomPointInRectTransform(rect, nullptr);
        EXPECT_TRUE(p.x >= -100.01f && p.x <= 100.01f && p.y >= -50.01f && p.y <= 50.01f) << p.ToString();
    }
}

TEST_F(PanekitExtensionUiTest, AWorldPositionIsPlacedUnderTheUiRootWithTheCamerasOffset) {
    auto& mainGo = Engine::GameObject::Create("Main Camera");
    // The helper receives only the UI root and the UI camera, so the main camera has to be found
    // through this tag.
    mainGo.SetTag("MainCamera");
    mainGo.GetTransform().SetPosition({0, 0, -10});
    auto& main = mainGo.AddComponent<Engine::Camera>();
    main.SetOrthographic(true);
    main.SetOrthographicSize(5);
    auto& uiGo = Engine::GameObject::Create("UICamera");
    uiGo.GetTransform().SetPosition({2, 0, -10});
    auto& ui = uiGo.AddComponent<Engine::Camera>();
    ui.SetOrthographic(true);
    // The UI camera starts at size 3 against the main camera's 5, so the later check can tell
    // whether the helper changed it.
    ui.SetOrthographicSize(3);
    auto& uiCanvas = MakeCanvas("CameraCanvas");
    uiCanvas.SetRenderMode(Engine::UI::RenderMode::ScreenSpaceCamera);
    uiCanvas.SetWorldCamera(&ui);
    uiCanvas.SetPlaneDistance(10);
    auto& scaler = uiCanvas.GetGameObject().AddComponent<Engine::UI::CanvasScaler>();
    scaler.SetUiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    Frames(1);
    auto& root = *uiCanvas.GetGameObject().GetComponent<Engine::UI::RectTransform>();

    // The UI camera's centre lands on the root's centre; the offset between the cameras is in
    // tenths of the reference resolution.
    const Engine::Vector3 placed = PanekitExtension::GetUIPositionFromWorldPosition(root, ui, {2, 0, 0});
    // The call has a side effect: it sets the UI camera's orthographic size to that of the main
    // camera.
    EXPECT_EQ(ui.OrthographicSize(), 5.0f);
    // The UI camera stands 2 units to the right of the main one, and a tenth of the reference
    // width is 1080 / 10 = 108, so x is 216. The cameras share the same y, so no vertical offset
    // is added.
    EXPECT_NEAR(placed.x, 2 * 108.0f, 0.01f);
    EXPECT_NEAR(placed.y, 0.0f, 0.01f);
    EXPECT_EQ(placed.z, 0.0f);
}

}  // namespace
}  // namespace Lorvane::Panekit::Panekit::Extension
