#pragma once
// A scrollbar: a value 0..1 and a handle whose length is `size` of the track (the handle's
// parent rectangle). The handle's anchors cover value x (1 - size) .. that + size along the
// direction. Dragging moves the handle; with number of steps above 1 the value snaps to them.
#include "engine/Scene/Handle.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/UiEvent.h"

namespace Engine::UI {

class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;

    // Kept within 0..1; NaN throws ArgumentOutOfRangeException.
    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return size_; }
    void SetSize(float size);
    // 0 or 1: continuous; at least 0 (ArgumentOutOfRangeException).
    int NumberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    bool PointerAlongTrack(const PointerEventData& eventData, float& along, float& trackStart,
                           float& trackLength);

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Handle<RectTransform> handleRect_;
    float grabOffset_ = 0.0f;
};

}  // namespace Engine::UI
