#pragma once
// Fitting UI to the device screen: a rectangle kept inside the safe area (away from notches and
// rounded corners). Canvases follow screen size and orientation changes by themselves (see
// Canvas and UiSystem::ScreenChanged).
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"

namespace Engine::UI {

class RectTransform;

namespace ScreenFit {
struct Anchors {
    Vector2 min;
    Vector2 max;
};
// The anchors that make a full-screen child cover `safeArea` (pixels) of a screen of this size;
// without conformX (conformY) the safe area's horizontal (vertical) insets are ignored. The
// screen sides must be positive (ArgumentOutOfRangeException).
Anchors SafeAreaAnchors(const Rect& safeArea, int screenWidth, int screenHeight, bool conformX = true,
                        bool conformY = true);
// Sets the rectangle's anchors to the safe area of the current screen.
void ApplySafeArea(RectTransform& rect, bool conformX = true, bool conformY = true);
}  // namespace ScreenFit

}  // namespace Engine::UI
