/*
 * Turns a safe area in pixels into anchors, which are fractions of the screen size, and puts them
 * on a rectangle. The screen values are read once per call, so a later change of the safe area
 * needs another call.
 */
#include "engine/UI/ScreenFit.h"

#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/Screen.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI::ScreenFit {

Anchors SafeAreaAnchors(const Rect& safeArea, int screenWidth, int screenHeight, bool conformX,
                        bool conformY) {
    if (screenWidth <= 0)
        throw ArgumentOutOfRangeException("screenWidth", std::to_string(screenWidth),
                                          "The width must be positive.");
    if (screenHeight <= 0)
        throw ArgumentOutOfRangeException("screenHeight", std::to_string(screenHeight),
                                          "The height must be positive.");
    Rect r = safeArea;
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    if (!conformX) {
        r.x = 0.0f;
        r.width = w;
    }
    if (!conformY) {
        r.y = 0.0f;
        r.height = h;
    }
    // On a 1000 by 2000 screen, a safe area with y 100 and height 1800 gives vertical anchors 0.05
    // and 0.95. An axis that does not conform gives 0 and 1.
    return {{r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h}};
}

void ApplySafeArea(RectTransform& rect, bool conformX, bool conformY) {
    const Anchors a =
        SafeAreaAnchors(Screen::SafeArea(), Screen::Width(), Screen::Height(), conformX, conformY);
    rect.SetAnchors(a.min, a.max);
}

}  // namespace Engine::UI::ScreenFit
