#pragma once
// Input helpers for tests and bots: they queue pointer events at UI elements; the events are
// seen over the next frames (a tap needs two: press, then release).
#include <vector>

#include "engine/Math/Vector2.h"

namespace Engine::UI {

class RectTransform;

namespace UiInput {
// The screen point at the centre of the element (through its canvas's camera).
Vector2 CenterOf(const RectTransform& rect);
// Queues a press and a release at the element's centre.
void Tap(const RectTransform& rect, int fingerId = 0);
void TapAt(Vector2 screenPoint, int fingerId = 0);
// A press at `from` (queued now), then `steps` moves in a line to `to` and the release there,
// one per frame: steps + 2 frames in all. At least one step (ArgumentOutOfRangeException).
void Drag(Vector2 from, Vector2 to, int steps, int fingerId = 0);
}  // namespace UiInput

}  // namespace Engine::UI
