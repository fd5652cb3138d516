/*
 * Turns pointer events into a display state for interactive elements. The events set two flags,
 * which disabling clears. CurrentSelectionState combines them with the interactable switches at
 * the moment of the call, so a change in a canvas group shows without any notification.
 */
#include "engine/UI/Selectable.h"

#include "engine/Scene/GameObject.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {

void Selectable::OnAttached() {
    RequireRectTransform(GetGameObject());
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    // The inside flag stays, so switching back on under a resting pointer gives Highlighted.
    if (!value) pointerDown_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::EffectiveFor(GetGameObject()).interactable;
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
    if (CanReact()) pointerDown_ = true;
}

// Not guarded by CanReact: a press must end even if the element was blocked while held.
void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    pointerInside_ = false;
}

}  // namespace Engine::UI
