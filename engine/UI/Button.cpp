/*
 * Pointer clicks and clicks from code share one path, gated by CanReact.
 */
#include "engine/UI/Button.h"

namespace Engine::UI {

bool Button::Click() {
    if (!CanReact()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    Click();
}

}  // namespace Engine::UI
