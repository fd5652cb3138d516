#pragma once
// The base of everything a canvas draws: a colour, an optional material, and whether it takes
// pointer hits (raycast target). The model keeps what a renderer needs and counts changes
// (VerticesVersion, MaterialVersion) so that a renderer can tell what to redraw.
#include "engine/Math/Color.h"
#include "engine/Scene/Component.h"
#include "engine/UI/Sprite.h"

namespace Engine::UI {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color);
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { SetColor(color_.WithAlpha(alpha)); }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    const MaterialPtr& GetMaterial() const { return material_; }
    void SetMaterial(MaterialPtr material);

    RectTransform& GetRectTransform() const;
    // The nearest enabled canvas on this object or above it.
    Canvas* GetCanvas() const;
    // Colour alpha times the canvas groups above.
    float EffectiveAlpha() const;
    // Whether it puts anything on screen (an invisible touch area does not).
    virtual bool DrawsContent() const { return true; }
    // A further test of a hit inside the rectangle (none by default).
    virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }

    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    void SetLayoutDirty();
    void SetAllDirty();
    uint64_t VerticesVersion() const { return verticesVersion_; }
    uint64_t MaterialVersion() const { return materialVersion_; }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    MaterialPtr material_;
    uint64_t verticesVersion_ = 0;
    uint64_t materialVersion_ = 0;
};

// A graphic that draws nothing and still takes pointer hits: an invisible touch area.
class NonDrawingGraphic : public Graphic {
public:
    bool DrawsContent() const override { return false; }
    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}
};

}  // namespace Engine::UI
