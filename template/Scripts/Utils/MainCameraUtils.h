#pragma once
// The main camera's position and orthographic size. The camera is found on first use and again
// whenever the one remembered is gone; without a main camera the operations throw
// InvalidOperationException.
#include "engine/Math/Vector2.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/Tweener.h"

namespace Lorvane::Panekit::Panekit::Utils {

class MainCameraUtils {
public:
    // At (x, y, -10).
    static void SetCameraPosition(Engine::Vector2 position);
    static void SetOrthographicSize(float size);
    // Animates the orthographic size (scaled time); the tween dies with the camera.
    static Engine::Tweener<float> ZoomCamera(float targetSize, float duration, Engine::Ease easing);
    // Fits `horizontalSize` world units across the screen's width and moves the camera to
    // (0, -1920 / screen height - 1), keeping its depth.
    static void AdjustOrthographicHorizontalSize(float horizontalSize);
};

}  // namespace Lorvane::Panekit::Panekit::Utils
