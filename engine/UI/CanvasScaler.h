#pragma once
// Sets the scale factor of the root canvas beside it: a constant factor, or one that follows the
// screen size against a reference resolution.
//
// With ScaleWithScreenSize the factor blends the width ratio and the height ratio on a log scale:
// 2 ^ lerp(log2(screen width / reference width), log2(screen height / reference height), match),
// so match 0 follows the width, 1 the height.
#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"

namespace Engine::UI {

class CanvasScaler : public Component {
public:
    static constexpr bool kDisallowMultiple = true;
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode UiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode);
    // ConstantPixelSize: positive and finite (ArgumentOutOfRangeException).
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    // Both sides positive and finite (ArgumentOutOfRangeException).
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    // 0 matches the width, 1 the height; kept within 0..1 (NaN throws ArgumentOutOfRangeException).
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float pixelsPerUnit);

    // The factor for a screen of this size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    static float MatchScale(Vector2 screen, Vector2 reference, float match);

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    float match_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

}  // namespace Engine::UI
