#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle and a handle and set by
// pressing or dragging along the slider.
//
// The value is kept within the range (and rounded, ties to even, with whole numbers); changing
// the range moves the value into it. The fill rectangle's anchors span from the start to the
// value and the handle's anchors sit at the value, along the direction. The pointer sets the
// value by where it stands along the handle's parent rectangle (else the fill's parent, else the
// slider's own).
#include "engine/Scene/Handle.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/UiEvent.h"

namespace Engine::UI {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;

    // NaN throws ArgumentOutOfRangeException in every setter.
    float MinValue() const { return min_; }
    void SetMinValue(float value);
    float MaxValue() const { return max_; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 within the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    RectTransform* FillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& eventData);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Handle<RectTransform> fillRect_;
    Handle<RectTransform> handleRect_;
};

}  // namespace Engine::UI
