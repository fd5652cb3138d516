/*
 * Builds typed tweens by handing Property a component, a getter, a setter, the end value and the
 * duration. The shortcuts differ only in the value they read and write, so two tweens that write
 * the same value at once overwrite each other.
 */
#pragma once
// Tween shortcuts for the UI model. Each tween is bound to its component (it dies with it, and
// Tweens::Kill(component) reaches it).
#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

namespace Engine::Tweens {

// Writes both axes on each step, so it conflicts with an AnchorPosX or AnchorPosY running on the
// same rect.
inline Tweener<Vector2> AnchorPos(UI::RectTransform& rect, const Vector2& to, double duration) {
    return Property(rect, &UI::RectTransform::AnchoredPosition, &UI::RectTransform::SetAnchoredPosition, to,
                    duration);
}
// The setter reads the current y at each step instead of keeping the one from the start, so an
// AnchorPosY tween can run alongside.
inline Tweener<float> AnchorPosX(UI::RectTransform& rect, float to, double duration) {
    return Property(
        rect, [](UI::RectTransform& r) { return r.AnchoredPosition().x; },
        [](UI::RectTransform& r, float x) { r.SetAnchoredPosition(Vector2(x, r.AnchoredPosition().y)); }, to,
        duration);
}
// The mirror case: x is read anew at each step and written back unchanged.
inline Tweener<float> AnchorPosY(UI::RectTransform& rect, float to, double duration) {
    return Property(
        rect, [](UI::RectTransform& r) { return r.AnchoredPosition().y; },
        [](UI::RectTransform& r, float y) { r.SetAnchoredPosition(Vector2(r.AnchoredPosition().x, y)); }, to,
        duration);
}
inline Tweener<Vector2> SizeDelta(UI::RectTransform& rect, const Vector2& to, double duration) {
    return Property(rect, &UI::RectTransform::SizeDelta, &UI::RectTransform::SetSizeDelta, to, duration);
}
inline Tweener<float> FillAmount(UI::Image& image, float to, double duration) {
    return Property(image, &UI::Image::FillAmount, &UI::Image::SetFillAmount, to, duration);
}
// Animates the whole Color, whereas Fade goes through the alpha accessors only.
inline Tweener<Color> ColorTo(UI::Graphic& graphic, const Color& to, double duration) {
    return Property(graphic, &UI::Graphic::GetColor, &UI::Graphic::SetColor, to, duration);
}
inline Tweener<float> Fade(UI::Graphic& graphic, float to, double duration) {
    return Property(graphic, &UI::Graphic::Alpha, &UI::Graphic::SetAlpha, to, duration);
}
inline Tweener<float> Fade(UI::CanvasGroup& group, float to, double duration) {
    return Property(group, &UI::CanvasGroup::Alpha, &UI::CanvasGroup::SetAlpha, to, duration);
}

}  // namespace Engine::Tweens
