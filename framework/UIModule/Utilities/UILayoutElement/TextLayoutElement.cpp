/*
 * Fits a rectangle to its text, the width in the horizontal pass and the height in the vertical
 * one. Each pass acts only if its axis is asked for and the text was set when the component was
 * enabled.
 */
#include "framework/UIModule/Utilities/UILayoutElement/TextLayoutElement.h"

#include "engine/Math/Mathf.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement {

void TextLayoutElement::SetLayoutHorizontal() {
    if (!isValid || !fitWidth) return;
    Engine::UI::RectTransform* self = SelfRect();
    Engine::UI::Text* label = text.Get();
    if (!self || !label) return;
    const float w = label->PreferredWidth();
    if (Engine::Mathf::Approximately(w, self->SizeDelta().x)) return;
    self->SetSizeWithCurrentAnchors(Engine::UI::Axis::Horizontal, Clamp(w, minValue.x, maxValue.x));
}

void TextLayoutElement::SetLayoutVertical() {
    if (!isValid || !fitHeight) return;
    Engine::UI::RectTransform* self = SelfRect();
    Engine::UI::Text* label = text.Get();
    if (!self || !label) return;
    // A preferred height of 120 with bounds 20 and 100 gives 100; with an upper bound of 0 it
    // stays 120.
    self->SetSizeWithCurrentAnchors(Engine::UI::Axis::Vertical,
                                    Clamp(label->PreferredHeight(), minValue.y, maxValue.y));
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement
