/*
 * Decides when a self-sizing rectangle asks for a layout pass, and bounds the sizes its subclasses
 * compute. Enabling settles isValid, which the subclasses' layout methods test first, and then
 * asks for a pass through SetDirty.
 */
#include "framework/UIModule/Utilities/UILayoutElement/SelfSizingElement.h"

#include "engine/UI/LayoutRebuilder.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement {

float SelfSizingElement::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (max > 0.0f && value > max) return max;
    return value;
}

Engine::UI::RectTransform* SelfSizingElement::SelfRect() {
    if (!rectTransform) rectTransform = GetComponent<Engine::UI::RectTransform>();
    return rectTransform.Get();
}

void SelfSizingElement::OnEnable() {
    // Settled before SetDirty so that the pass it asks for already sees the answer; a source
    // assigned later counts from the next enable.
    isValid = HasSource() && SelfRect() != nullptr;
    SetDirty();
}

void SelfSizingElement::OnDisable() {
    if (Engine::UI::RectTransform* rect = SelfRect())
        Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void SelfSizingElement::SetDirty() {
    if (!IsActiveAndEnabled()) return;
    Engine::UI::RectTransform* rect = SelfRect();
    if (!rect) return;
    if (Engine::UI::LayoutRebuilder::IsRebuildingLayout())
        StartRoutine(MarkAtEndOfFrame());
    else
        Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

Engine::Routine SelfSizingElement::MarkAtEndOfFrame() {
    co_await Engine::Wait::EndOfFrame();
    // Looked up again after the wait, since the rectangle may have gone in the meantime.
    if (Engine::UI::RectTransform* rect = SelfRect())
        Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement
