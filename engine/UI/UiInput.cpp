#include "engine/UI/UiInput.h"

#include <string>

#include "engine/Kernel/Errors.h"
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
    InputQueue& queue = Input::Queue();
    queue.TouchDown(fingerId, from);
    for (int i = 1; i <= steps; ++i)
        queue.TouchMove(fingerId,
                        Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    queue.TouchUp(fingerId, to);
}

}  // namespace Engine::UI::UiInput
