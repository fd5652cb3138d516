#pragma once
// The screen the game draws on: size in pixels, density, orientation and safe area. Headless
// runs (and tests) set these; a window front end sets them from its window. Screen points have
// their origin at the bottom left, x to the right, y up.
#include "engine/Math/Rect.h"

namespace Engine {

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
};

namespace Screen {
// Defaults: 1080 x 1920 pixels, 420 dpi, portrait, the whole screen safe.
int Width();
int Height();
float Dpi();
ScreenOrientation Orientation();
Rect SafeArea();
// Both sides must be positive (ArgumentOutOfRangeException); the safe area becomes the whole screen.
void SetResolution(int width, int height);
// Zero means the platform does not know; negative or NaN throws ArgumentOutOfRangeException.
void SetDpi(float dpi);
// A portrait orientation makes the screen at least as high as wide and a landscape one at least
// as wide as high (the sides are swapped when needed, and the safe area reset).
void SetOrientation(ScreenOrientation orientation);
void SetSafeArea(const Rect& area);
}  // namespace Screen

}  // namespace Engine
