/*
 * Simulates touches by feeding the engine's input queue. Taps are queued in one call, while a drag
 * queues its press at once and leaves the rest to a frame-loop waiter. Drag therefore returns
 * before the gesture ends, and frames must run to finish it.
 */
#include "engine/UI/UiInput.h"

#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Input.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI::UiInput {

Vector2 CenterOf(const RectTransform& rect) {
    return rect.GetScreenCenter();
}

void Tap(const RectTransform& rect, int fingerId) {
    TapAt(CenterOf(rect), fingerId);
}

void TapAt(Vector2 screenPoint, int fingerId) {
    Input::Queue().Tap(screenPoint, fingerId);
}

void Drag(Vector2 from, Vector2 to, int steps, int fingerId) {
    if (steps < 1) throw ArgumentOutOfRangeException("steps", std::to_string(steps), "A drag needs a step.");
    Input::Queue().TouchDown(fingerId, from);
    // One event per frame: queued in a frame's EarlyUpdate, after input was sampled, each is
    // seen the frame after.
    int step = 0;
    Runtime::Current().Loop().AddWaiter(FramePhase::EarlyUpdate, [from, to, steps, fingerId, step]() mutable {
        ++step;
        // With 4 steps, calls 1 to 4 move to 0.25, 0.5, 0.75 and 1 of the way; the fifth lifts the
        // finger at `to`.
        if (step > steps) {
            Input::Queue().TouchUp(fingerId, to);
            return true;
        }
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        Input::Queue().TouchMove(fingerId, Vector2::LerpUnclamped(from, to, t));
        return false;
    });
}

}  // namespace Engine::UI::UiInput
