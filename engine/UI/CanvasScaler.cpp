/*
 * Supplies the factor that turns a root canvas's units into screen pixels, either fixed or derived
 * from the screen size. Numeric setters check their value before storing it, and a stored change
 * marks the layout dirty through Changed. The factor itself is not cached: ScaleFactorFor computes
 * it from the current settings on each call.
 */
#include "engine/UI/CanvasScaler.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/UI/UiSystem.h"

namespace Engine::UI {

namespace {
void CheckPositive(float value, const char* name) {
    if (!(value > 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeException(name, std::to_string(value),
                                          "The value must be positive and finite.");
}
}  // namespace

void CanvasScaler::Changed() {
    Runtime::Current().Ui().MarkLayoutDirty();
}

// Canvas::ScaleFactor uses a scaler only while it is enabled, so switching it on or off can change
// the factor.
void CanvasScaler::OnEnable() {
    Changed();
}

void CanvasScaler::OnDisable() {
    Changed();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Changed();
}

void CanvasScaler::SetScaleFactor(float factor) {
    CheckPositive(factor, "factor");
    if (factor == scaleFactor_) return;
    scaleFactor_ = factor;
    Changed();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    // Both sides are checked before either is stored; MatchScale divides by them.
    CheckPositive(resolution.x, "resolution.x");
    CheckPositive(resolution.y, "resolution.y");
    if (resolution == referenceResolution_) return;
    referenceResolution_ = resolution;
    Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    if (std::isnan(match)) throw ArgumentOutOfRangeException("match", "NaN", "The match must be a number.");
    match = match < 0.0f ? 0.0f : (match > 1.0f ? 1.0f : match);
    if (match == match_) return;
    match_ = match;
    Changed();
}

void CanvasScaler::SetReferencePixelsPerUnit(float pixelsPerUnit) {
    CheckPositive(pixelsPerUnit, "pixelsPerUnit");
    referencePixelsPerUnit_ = pixelsPerUnit;
    Changed();
}

// A 1600 by 600 screen against 800 by 600 has logs 1 and 0: match 0 gives 2, match 1 gives 1, and
// match 0.5 gives about 1.41, the geometric mean.
float CanvasScaler::MatchScale(Vector2 screen, Vector2 reference, float match) {
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    return MatchScale({screenWidth, screenHeight}, referenceResolution_, match_);
}

}  // namespace Engine::UI
