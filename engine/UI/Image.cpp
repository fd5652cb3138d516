/*
 * Stores how a sprite or texture is to be shown and derives sizes and the drawn box from it.
 * Replacing the sprite or texture dirties everything, while changes of shape, fill or uv dirty
 * only the vertices. Size calculations share PixelsPerUnit, which ties sprite pixels to the scale
 * of the root canvas.
 */
#include "engine/UI/Image.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {

void Image::SetSprite(SpritePtr sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(Type type) {
    if (type == type_) return;
    type_ = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    if (method == fillMethod_) return;
    fillMethod_ = method;
    // Radial methods allow origins up to 3 but straight fills only up to 1, so a kept origin could
    // be out of range for the new method.
    fillOrigin_ = 0;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    // The limit follows the current method, so set the method before the origin.
    const int last = (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) ? 1 : 3;
    if (origin < 0 || origin > last)
        throw ArgumentOutOfRangeException(
            "origin", std::to_string(origin),
            "The fill origin must be between 0 and " + std::to_string(last) + ".");
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // NaN fails both comparisons of the clamp below and would pass through it; infinities end up
    // at 0 or 1.
    if (std::isnan(amount))
        throw ArgumentOutOfRangeException("amount", "NaN", "The fill amount must be a number.");
    amount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    if (clockwise == fillClockwise_) return;
    fillClockwise_ = clockwise;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    if (preserve == preserveAspect_) return;
    preserveAspect_ = preserve;
    SetVerticesDirty();
}

float Image::PixelsPerUnit() const {
    float reference = 100.0f;
    if (Canvas* canvas = GetCanvas())
        if (auto* scaler = canvas->RootCanvas().GetComponent<CanvasScaler>())
            reference = scaler->ReferencePixelsPerUnit();
    const float spritePpu = sprite_ ? sprite_->pixelsPerUnit : 100.0f;
    return spritePpu / reference;
}

float Image::PreferredWidth() const {
    return sprite_ ? sprite_->rect.width / PixelsPerUnit() : 0.0f;
}

float Image::PreferredHeight() const {
    return sprite_ ? sprite_->rect.height / PixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rect = GetRectTransform();
    // The size delta is added to the span between the anchors, so they are brought together first
    // to make it the actual size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta({PreferredWidth(), PreferredHeight()});
}

Engine::Rect Image::DrawingRect() const {
    const RectTransform& rectTransform = GetRectTransform();
    Engine::Rect r = rectTransform.GetRect();
    if (!preserveAspect_ || !sprite_ || (type_ != Type::Simple && type_ != Type::Filled)) return r;
    // Written as negated tests so that NaN heights are caught along with zero and negative ones
    // before the divisions.
    if (!(sprite_->rect.height > 0.0f) || !(r.height > 0.0f)) return r;
    const float spriteRatio = sprite_->rect.width / sprite_->rect.height;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = rectTransform.Pivot();
    // The rectangle is too wide, so width is cut and the pivot shares out the slack. A square
    // sprite in 200 by 100 becomes 100 wide, and pivot 0.5 moves it right by 50. The other branch
    // does the same with height.
    if (rectRatio > spriteRatio) {
        const float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    } else {
        const float old = r.height;
        r.height = spriteRatio > 0.0f ? r.width / spriteRatio : 0.0f;
        r.y += (old - r.height) * pivot.y;
    }
    return r;
}

void RawImage::SetTexture(TexturePtr texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    SetAllDirty();
}

void RawImage::SetUvRect(const Engine::Rect& uv) {
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || !std::isfinite(uv.width) || !std::isfinite(uv.height))
        throw ArgumentOutOfRangeException("uv", uv.ToString(), "The uv rectangle must be finite.");
    if (uv == uvRect_) return;
    uvRect_ = uv;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    if (!texture_) return;
    RectTransform& rect = GetRectTransform();
    rect.SetAnchorMax(rect.AnchorMin());
    // Scaled by the uv size: a 256 by 128 texture showing half its width gives 128 by 128.
    rect.SetSizeDelta({static_cast<float>(texture_->width) * uvRect_.width,
                       static_cast<float>(texture_->height) * uvRect_.height});
}

}  // namespace Engine::UI
