/*
 * Holds the state common to drawn elements and turns each kind of change into the narrowest
 * signal: a version counter for vertices or material, or a layout request to the UI system.
 * Setters ignore an equal value, so the counters move on real changes.
 */
#include "engine/UI/Graphic.h"

#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiSystem.h"

namespace Engine::UI {

void Graphic::OnAttached() {
    RequireRectTransform(GetGameObject());
}

void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::OnDisable() {
    SetAllDirty();
}

void Graphic::SetColor(const Color& color) {
    // NaN compares unequal to itself, so it is refused before the equality test below could be
    // defeated by it.
    if (std::isnan(color.r) || std::isnan(color.g) || std::isnan(color.b) || std::isnan(color.a))
        throw ArgumentOutOfRangeException("color", color.ToString(), "Colour channels must be numbers.");
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetMaterial(MaterialPtr material) {
    if (material == material_) return;
    material_ = std::move(material);
    SetMaterialDirty();
}

RectTransform& Graphic::GetRectTransform() const {
    return RequireRectTransform(GetGameObject());
}

Canvas* Graphic::GetCanvas() const {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->GetCanvas() : nullptr;
}

float Graphic::EffectiveAlpha() const {
    // A colour alpha of 0.5 under a group alpha of 0.5 gives 0.25.
    return color_.a * CanvasGroup::EffectiveFor(GetGameObject()).alpha;
}

void Graphic::SetVerticesDirty() {
    ++verticesVersion_;
}

void Graphic::SetMaterialDirty() {
    ++materialVersion_;
}

void Graphic::SetLayoutDirty() {
    Runtime::Current().Ui().MarkLayoutDirty();
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    // This call and the next are virtual, so a NonDrawingGraphic requests layout here without
    // advancing its counters.
    SetVerticesDirty();
    SetMaterialDirty();
}

}  // namespace Engine::UI
