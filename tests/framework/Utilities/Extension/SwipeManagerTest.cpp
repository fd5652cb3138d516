/*
 * Drives SwipeManager with queued touch and mouse events and fixed-length frames, then looks at
 * the reported swipes and at the polled state. Events are queued first and take effect when Step
 * runs a frame, so each press, move or release is followed by a step. The manager keeps static
 * state, which the fixture resets around each test. Detection needs a placed component, and it
 * runs in each frame after a subscription or else when the state is polled.
 */
#include "framework/Utilities/Extension/SwipeManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/Screen.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using Engine::Vector2;

// One eighth has an exact binary form, so adding up frames brings no rounding error into the
// velocity check.
constexpr double kFrame = 0.125;

struct Detected {
    Swipe swipe;
    Vector2 velocity;
};

// The reset runs before and after each test because the state is static: a subscription or
// detection flag left by one test would otherwise reach the next.
class SwipeManagerTest : public Engine::Testing::RuntimeFixture {
protected:
    SwipeManagerTest() {
        SwipeManager::ResetState();
        Engine::Screen::SetDpi(254.0f);  // 100 pixels per centimetre
    }
    ~SwipeManagerTest() override { SwipeManager::ResetState(); }

    SwipeManager& Place() { return Engine::GameObject::Create("Swipes").AddComponent<SwipeManager>(); }
    void Step(int frames = 1) { Frames(frames, kFrame); }
    Engine::Subscription Record() {
        // The handler captures the fixture and writes to `detected`, so it is meant for use within
        // one test. The caller gets the subscription and can end it with Dispose.
        return SwipeManager::OnSwipeDetected([this](Swipe s, Vector2 v) { detected.push_back({s, v}); });
    }
    // A finger pressed at `from` and lifted at `to` `heldFrames` frames later.
    void TouchSwipe(Vector2 from, Vector2 to, int heldFrames = 1) {
        Engine::Input::Queue().TouchDown(0, from);
        Step();
        // Counting starts at 1 because the frame of the press has already run. With heldFrames = 4
        // the release comes four frames after the press.
        for (int i = 1; i < heldFrames; ++i) Step();
        Engine::Input::Queue().TouchUp(0, to);
        Step();
    }

    std::vector<Detected> detected;
};

TEST_F(SwipeManagerTest, TouchesSwipeInFourOrEightDirections) {
    struct Case {
        const char* name;
        Vector2 drag;
        bool eight;
        Swipe expected;
    };
    // Lengths are measured at 100 pixels per centimetre: a drag of 80 px is 0.8 cm and counts,
    // while 40 px is 0.4 cm and does not. Exact diagonals are used so that with four directions
    // the order of testing decides the result.
    const Case cases[] = {
        {"mostly right", {120, 10}, false, Swipe::Right},
        {"mostly right, eight", {120, 10}, true, Swipe::Right},
        {"up and right: Up is tested first", {100, 100}, false, Swipe::Up},
        {"up and right, eight", {100, 100}, true, Swipe::UpRight},
        {"up and left, eight", {-100, 100}, true, Swipe::UpLeft},
        {"down and left: Down before Left", {-90, -90}, false, Swipe::Down},
        {"down and left, eight", {-90, -90}, true, Swipe::DownLeft},
        {"down and right, eight", {90, -90}, true, Swipe::DownRight},
        {"left", {-120, 0}, false, Swipe::Left},
        {"down, eight", {0, -80}, true, Swipe::Down},
        {"40 px is shorter than 0.5 cm", {40, 0}, false, Swipe::None},
    };
    SwipeManager& manager = Place();
    auto subscription = Record();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One manager serves all cases, so the mode is set and the list cleared each time;
        // otherwise a case would see what the one before it left.
        manager.useEightDirections = c.eight;
        detected.clear();
        const Vector2 from{500, 500};
        TouchSwipe(from, from + c.drag);
        if (c.expected == Swipe::None) {
            EXPECT_TRUE(detected.empty());
            EXPECT_FALSE(SwipeManager::IsSwiping());
        } else {
            ASSERT_EQ(detected.size(), 1u);
            EXPECT_EQ(detected[0].swipe, c.expected);
            EXPECT_TRUE(SwipeManager::IsSwiping());
        }
        Step();
        EXPECT_FALSE(SwipeManager::IsSwiping()) << "seen only in the frame of the release";
        EXPECT_EQ(detected.size(), c.expected == Swipe::None ? 0u : 1u) << "one report per swipe";
    }
}

TEST_F(SwipeManagerTest, TheVelocityIsTheDistanceOverTheTimeOfTheSwipe) {
    Place();
    auto subscription = Record();
    // Four frames take 4 * 0.125 = 0.5 s, so the speed is 200 / 0.5 = 400 pixels per second along
    // x.
    TouchSwipe({100, 100}, {300, 100}, 4);  // 200 px in 4 frames of 1/8 s
    ASSERT_EQ(detected.size(), 1u);
    EXPECT_FLOAT_EQ(detected[0].velocity.x, 400.0f);
    EXPECT_FLOAT_EQ(detected[0].velocity.y, 0.0f);
}

TEST_F(SwipeManagerTest, PollingDetectsEachFrameAndAMouseSwipesToo) {
    // Nothing subscribes here, so the polls themselves must run the detection.
    Place();
    auto& queue = Engine::Input::Queue();
    queue.MouseDown(0, {100, 100});
    Step();
    EXPECT_FALSE(SwipeManager::IsSwipingDown());
    // The drag goes from y = 100 to y = 20, which is 0.8 cm downward.
    queue.MouseUp(0, {100, 20});
    Step();
    EXPECT_TRUE(SwipeManager::IsSwipingDown());
    EXPECT_TRUE(SwipeManager::IsSwipingDown()) << "several polls in one frame see the same swipe";
    EXPECT_FALSE(SwipeManager::IsSwipingUp());
    EXPECT_FALSE(SwipeManager::AutoDetectSwipes()) << "polling does not turn on detection every frame";
}

TEST_F(SwipeManagerTest, WithTriggerAtMinLengthAHeldPressSwipesOnceItIsLongEnough) {
    SwipeManager& manager = Place();
    manager.triggerSwipeAtMinLength = true;
    auto subscription = Record();
    auto& queue = Engine::Input::Queue();
    queue.TouchDown(0, {100, 100});
    Step();
    queue.TouchMove(0, {130, 100});
    Step();
    EXPECT_TRUE(detected.empty()) << "0.3 cm is too short";
    // The length is measured from the press, not from the last move: 170 - 100 = 70 px, or 0.7 cm,
    // which is past the minimum.
    queue.TouchMove(0, {170, 100});
    Step();
    ASSERT_EQ(detected.size(), 1u);
    EXPECT_EQ(detected[0].swipe, Swipe::Right);
    Step(3);
    EXPECT_TRUE(SwipeManager::IsSwiping()) << "the direction stays while the press is held";
    // The release lies 2 cm from the press and would count as a swipe by itself, so the unchanged
    // count shows that one press reports once.
    queue.TouchUp(0, {300, 100});
    Step();
    EXPECT_EQ(detected.size(), 1u) << "the press already produced its swipe";
}

TEST_F(SwipeManagerTest, WithTriggerAtMinLengthOnlyAHeldMouseButtonSwipes) {
    SwipeManager& manager = Place();
    manager.triggerSwipeAtMinLength = true;
    auto subscription = Record();
    auto& queue = Engine::Input::Queue();
    queue.MouseMove({300, 300});
    Step(2);
    EXPECT_TRUE(detected.empty()) << "a mouse that was never pressed";

    queue.MouseDown(0, {100, 100});
    Step();
    // Press and release share a position, so the tap has no length. The later move to y = 400 is 3
    // cm from the old press point and must not be measured against it.
    queue.MouseUp(0, {100, 100});
    Step();
    queue.MouseMove({100, 400});
    Step(2);
    EXPECT_TRUE(detected.empty()) << "hovering after a tap";
    EXPECT_FALSE(SwipeManager::IsSwiping());

    queue.MouseDown(0, {100, 100});
    Step();
    // The same kind of move counts now because the button is down: 100 px is 1 cm upward.
    queue.MouseMove({100, 200});
    Step();
    ASSERT_EQ(detected.size(), 1u) << "a held button dragged far enough";
    EXPECT_EQ(detected[0].swipe, Swipe::Up);
}

TEST_F(SwipeManagerTest, SubscribingTurnsOnDetectionForGood) {
    Place();
    EXPECT_FALSE(SwipeManager::AutoDetectSwipes());
    // The handler is removed at once, yet the detection flag stays set. Ending a subscription does
    // not undo what subscribing turned on.
    Record().Dispose();
    EXPECT_TRUE(SwipeManager::AutoDetectSwipes());
    TouchSwipe({100, 100}, {100, 300});
    EXPECT_TRUE(detected.empty()) << "the handler is gone";
    EXPECT_TRUE(SwipeManager::IsSwiping()) << "the frame's detection ran without a poll";
}

TEST_F(SwipeManagerTest, TheDensityAndTheLiveComponentDecide) {
    // This replaces the density set by the fixture. Zero stands for an unknown density, giving 72
    // / 2.54, or about 28.3 pixels per centimetre.
    Engine::Screen::SetDpi(0.0f);
    Place();
    EXPECT_NEAR(SwipeManager::Dpcm(), 72.0f / 2.54f, 1e-4f) << "an unknown density counts as 72 dpi";

    SwipeManager::ResetState();
    auto subscription = Record();
    // A drag of 500 px is more than 17 cm at this density, so its length cannot be the reason that
    // nothing is reported.
    TouchSwipe({100, 100}, {600, 100});
    EXPECT_TRUE(detected.empty()) << "without a live component nothing is detected";
    EXPECT_FALSE(SwipeManager::IsSwipingRight());
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
