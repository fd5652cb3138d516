#pragma once
// The base of the UI elements that react to the pointer: buttons, toggles, sliders, drop-downs,
// scrollbars. It keeps the interactable switch and the pointer state a renderer shows (normal,
// highlighted while the pointer is inside, pressed, disabled).
//
// An element is interactable when its own switch is on and every canvas group above it allows
// interaction (CanvasGroup); a non-interactable element ignores the pointer.
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/PointerEvents.h"

namespace Engine::UI {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The own switch and every canvas group above.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    // The graphic a renderer tints by state (optional).
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    void OnAttached() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }
    // Active, enabled and interactable: what every pointer reaction checks first.
    bool CanReact() const { return IsActiveAndEnabled() && IsInteractable(); }

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Handle<Graphic> targetGraphic_;
};

}  // namespace Engine::UI
