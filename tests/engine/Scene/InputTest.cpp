/*
 * Feeds touch, mouse and key events into the shared queue, runs frames with Frames, then reads
 * what the static Input queries report. Queued events show no effect until a frame samples them,
 * and press and release flags hold for one frame, so each read must follow the right Frames call.
 */
#include "engine/Scene/Input.h"

#include <gtest/gtest.h>

#include "engine/Kernel/Errors.h"

#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

class InputTest : public Testing::RuntimeFixture {
protected:
    InputQueue& queue = Input::Queue();
};

TEST_F(InputTest, ATapIsSeenAsPressThenReleaseInTwoFrames) {
    queue.Tap({100, 200});
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "nothing before the frame samples";
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::MousePosition(), Vector3(100, 200, 0));
    // Tap queued press and release together, yet the release is sampled one frame later, so code
    // polling once a frame sees both. The ended touch can still be read in this frame and is gone
    // in the next.
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(InputTest, TouchesMoveRestAndReportTheirDelta) {
    queue.TouchDown(0, {0, 0});
    Frames(1);
    queue.TouchMove(0, {10, 0});
    // Unlike a press followed by a move, two moves of one touch merge into one frame. The last
    // position wins, and the delta runs from the previous frame: (30, 5) - (0, 0).
    queue.TouchMove(0, {30, 5});
    Frames(1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(30, 5));
    EXPECT_EQ(t.deltaPosition, Vector2(30, 5)) << "moves within a frame add up";
    Frames(1);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
    EXPECT_TRUE(Input::GetMouseButton(0)) << "held without movement";
    EXPECT_THROW(Input::GetTouch(1), ArgumentOutOfRangeException);
    EXPECT_THROW(Input::GetTouch(-1), ArgumentOutOfRangeException);
}

TEST_F(InputTest, EventsAfterASecondChangeWaitInOrder) {
    queue.TouchDown(0, {0, 0});
    queue.TouchMove(0, {50, 0});     // waits: touch 0 already changed this frame
    queue.KeyDown(KeyCode::Escape);  // waits too, to keep the order
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // Move and key arrive together here, since the key itself is no second change to touch 0.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 0));
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, OnlyTheFirstTouchDrivesThePointer) {
    queue.TouchDown(0, {10, 10});
    queue.TouchDown(1, {500, 500});
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::MousePosition(), Vector3(10, 10, 0));
    queue.TouchUp(0, {10, 10});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the second finger does not become the pointer mid-gesture";
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, TheMouseAndKeysWorkWithoutTouches) {
    queue.MouseMove({5, 6});
    queue.MouseDown(1, {5, 6});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(5, 6, 0));
    queue.MouseUp(1, {7, 8});
    // Like a tap, a key press spreads over two frames: down in the first, up in the second.
    queue.KeyPress(KeyCode::Space);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    // Bad button numbers throw at the call itself, both when queued and when read.
    EXPECT_THROW(queue.MouseDown(3, {}), ArgumentException);
    EXPECT_THROW(Input::GetMouseButton(-1), ArgumentException);
}

TEST_F(InputTest, TouchSimulationOfTheMouseCanBeTurnedOff) {
    Input::SetSimulateMouseWithTouches(false);
    queue.TouchDown(0, {1, 1});
    Frames(1);
    // The touch is still counted; only its mirroring to mouse button 0 stops.
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, DuplicateAndUnknownTouchesAreIgnored) {
    // Touch 3 never went down, so its release and move are dropped without creating a touch.
    queue.TouchUp(3, {0, 0});
    queue.TouchMove(3, {0, 0});
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    queue.TouchDown(0, {0, 0});
    Frames(1);
    // A second press of a held finger neither adds a touch nor moves it to (9, 9).
    queue.TouchDown(0, {9, 9});
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
    queue.TouchCancel(0);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // Cancelling also releases the simulated button, so it does not stay held.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
}  // namespace Engine
