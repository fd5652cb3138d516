/*
 * Resizes its own rectangle by the gap between a target layout group's preferred size and a
 * reference rectangle's present size, one axis per method. Both do nothing unless the component is
 * valid, the axis is enabled and all three objects are found.
 */
#include "framework/UIModule/Utilities/UILayoutElement/FollowLayoutElementPreferredSize.h"

#include "engine/Math/Mathf.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement {

void FollowLayoutElementPreferredSize::SetLayoutHorizontal() {
    if (!isValid || !fitWidth) return;
    Engine::UI::RectTransform* self = SelfRect();
    Engine::UI::LayoutGroup* group = target.Get();
    Engine::UI::RectTransform* reference = TargetRect();
    if (!self || !group || !reference) return;
    const float current = self->SizeDelta().x;
    const float w = current + group->PreferredWidth() - reference->GetRect().width;
    if (Engine::Mathf::Approximately(w, current)) return;
    self->SetSizeWithCurrentAnchors(Engine::UI::Axis::Horizontal, Clamp(w, minValue.x, maxValue.x));
}

void FollowLayoutElementPreferredSize::SetLayoutVertical() {
    if (!isValid || !fitHeight) return;
    Engine::UI::RectTransform* self = SelfRect();
    Engine::UI::LayoutGroup* group = target.Get();
    Engine::UI::RectTransform* reference = TargetRect();
    if (!self || !group || !reference) return;
    const float current = self->SizeDelta().y;
    // Clamped before the comparison, so a height already at its limit is not written again. With
    // current 100, preferred 180 and reference 150 the result is 130, or 120 if that is the
    // maximum.
    const float h =
        Clamp(current + group->PreferredHeight() - reference->GetRect().height, minValue.y, maxValue.y);
    if (Engine::Mathf::Approximately(h, current)) return;
    self->SetSizeWithCurrentAnchors(Engine::UI::Axis::Vertical, h);
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement
