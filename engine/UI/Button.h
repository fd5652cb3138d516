#pragma once
// A button: a click on it (press and release over it while it is interactable) runs onClick.
// Click() does the same from code, for tests and bots.
#include "engine/UI/Selectable.h"
#include "engine/UI/UiEvent.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // Runs onClick when the button is active, enabled and interactable; says whether it ran.
    bool Click();
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine::UI
