#pragma once
// Pointer events of an object as listener lists, for code that reacts to presses without a
// component of its own (press feedback, tutorial highlights, hover effects).
#include "engine/Scene/Component.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/UiEvent.h"

namespace Engine::UI {

class PointerEventTrigger : public Component,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IPointerEnterHandler,
                            public IPointerExitHandler {
public:
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;
    UiEvent<const PointerEventData&> onPointerClick;
    UiEvent<const PointerEventData&> onPointerEnter;
    UiEvent<const PointerEventData&> onPointerExit;

    void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnPointerEnter(PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnPointerExit(PointerEventData& e) override { onPointerExit.Invoke(e); }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Engine::UI
