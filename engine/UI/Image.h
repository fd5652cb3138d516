#pragma once
// A sprite drawn in a rectangle: simple, sliced, tiled or filled (a progress bar or a radial
// timer shown by the fill amount).
//
// Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0..3
// bottom-left, top-left, top-right, bottom-right; Radial180 0..3 bottom, left, top, right;
// Radial360 0..3 bottom, right, top, left.
//
// As a layout element it prefers the sprite's size in canvas units (none without a sprite).
#include "engine/Math/Rect.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/LayoutInterfaces.h"

namespace Engine::UI {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite);
    Type GetType() const { return type_; }
    void SetType(Type type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    // Changing the method puts the origin back to 0.
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return fillOrigin_; }
    // 0..1 for horizontal and vertical fills, 0..3 for radial ones (ArgumentOutOfRangeException).
    void SetFillOrigin(int origin);
    // Kept within 0..1; NaN throws ArgumentOutOfRangeException.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);

    // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference
    // pixels per unit (100 without a canvas scaler).
    float PixelsPerUnit() const;
    // Sizes the rectangle to the sprite (nothing without a sprite).
    void SetNativeSize();
    // The part of the rectangle the sprite covers, in local space: the whole rectangle, or, with
    // preserve-aspect on a simple or filled image, the largest box of the sprite's aspect that
    // fits, placed by the pivot.
    Engine::Rect DrawingRect() const;

    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;

private:
    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

// A texture drawn in a rectangle, with the part of it to show (uv rectangle, 0..1).
class RawImage : public Graphic {
public:
    const TexturePtr& GetTexture() const { return texture_; }
    void SetTexture(TexturePtr texture);
    const Engine::Rect& UvRect() const { return uvRect_; }
    void SetUvRect(const Engine::Rect& uv);
    // Sizes the rectangle to the shown part of the texture (nothing without a texture).
    void SetNativeSize();

private:
    TexturePtr texture_;
    Engine::Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine::UI
