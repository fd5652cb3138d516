/*
 * Reads and changes the screen state that the current Runtime owns; nothing is kept here, so each
 * call sees the state of whichever runtime is current. Changes of size go through SetResolution,
 * which also resets the safe area. A custom safe area therefore has to be set after the resolution
 * and orientation.
 */
#include "engine/Scene/Screen.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine::Screen {

namespace {
ScreenState& State() {
    return Runtime::Current().Screen();
}
}  // namespace

int Width() {
    return State().width;
}
int Height() {
    return State().height;
}
float Dpi() {
    return State().dpi;
}
ScreenOrientation Orientation() {
    return State().orientation;
}
Rect SafeArea() {
    return State().safeArea;
}

void SetResolution(int width, int height) {
    if (width <= 0)
        throw ArgumentOutOfRangeException("width", std::to_string(width), "The width must be positive.");
    if (height <= 0)
        throw ArgumentOutOfRangeException("height", std::to_string(height), "The height must be positive.");
    ScreenState& s = State();
    s.width = width;
    s.height = height;
    // A safe area kept from the old size could reach outside the new screen.
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

void SetDpi(float dpi) {
    // The negated comparison also catches NaN, for which dpi >= 0 is false; isfinite then rejects
    // infinity.
    if (!(dpi >= 0.0f) || !std::isfinite(dpi))
        throw ArgumentOutOfRangeException("dpi", std::to_string(dpi), "The density must be zero or more.");
    State().dpi = dpi;
}

void SetOrientation(ScreenOrientation orientation) {
    ScreenState& s = State();
    s.orientation = orientation;
    const bool portrait =
        orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
    const bool landscape =
        orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
    // AutoRotation and square screens swap nothing. LandscapeLeft on 1080 x 1920 gives 1920 x
    // 1080.
    if ((portrait && s.width > s.height) || (landscape && s.height > s.width))
        SetResolution(s.height, s.width);
}

void SetSafeArea(const Rect& area) {
    State().safeArea = area;
}

}  // namespace Engine::Screen
