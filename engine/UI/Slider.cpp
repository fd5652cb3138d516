/*
 * Maps pointer positions to a ranged value, and that value to anchors. A press or drag becomes a
 * fraction of the track, then a value through SetNormalizedValue, and reaches Set, where value
 * changes meet: it checks, clamps, stores, redraws and notifies, in that order. Setters that alter
 * the range or layout also redraw themselves, because Set stops early when the value stays the
 * same.
 */
#include "engine/UI/Slider.h"

#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Mathf.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"

namespace Engine::UI {

namespace {
void CheckNumber(float value, const char* name) {
    if (std::isnan(value)) throw ArgumentOutOfRangeException(name, "NaN", "The value must be a number.");
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
// The index into a Vector2: 0 is x, 1 is y.
int AxisOf(Slider::Direction d) {
    return (d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft) ? 0 : 1;
}
}  // namespace

// The bounds are sorted first, so a minimum above the maximum still clamps: 10 and 0 keep values
// within 0..10.
float Slider::Clamp(float value) const {
    const float low = std::min(min_, max_), high = std::max(min_, max_);
    value = value < low ? low : (value > high ? high : value);
    if (wholeNumbers_) value = Mathf::Round(value);
    return value;
}

void Slider::Set(float value, bool notify) {
    // Must come before Clamp: comparisons with NaN are false, so it would pass through the clamp
    // unchanged.
    CheckNumber(value, "value");
    value = Clamp(value);
    if (value == value_) return;
    value_ = value;
    // Anchors are updated before listeners run, so a listener sees the slider already at its new
    // value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    CheckNumber(value, "minValue");
    min_ = value;
    Set(value_, true);
    // Needed even when the value did not move: at 0.5 in 0..1, lowering the minimum to -1 leaves
    // the value but shifts its normalized position from 0.5 to 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    CheckNumber(value, "maxValue");
    max_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (min_ == max_) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float value) {
    CheckNumber(value, "normalizedValue");
    SetValue(Mathf::Lerp(min_, max_, value));
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

// Writes only the anchors along the slider's axis; the other axis is read back and kept. With a
// normalized value of 0.25, LeftToRight fills 0..0.25 with the handle at 0.25, while RightToLeft
// fills 0.75..1 with the handle at 0.75.
void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction_);
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 low = fill->AnchorMin(), high = fill->AnchorMax();
        low[axis] = Reversed(direction_) ? 1.0f - n : 0.0f;
        high[axis] = Reversed(direction_) ? 1.0f : n;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 low = handle->AnchorMin(), high = handle->AnchorMax();
        low[axis] = high[axis] = Reversed(direction_) ? 1.0f - n : n;
        handle->SetAnchors(low, high);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect_.Get()) area = handle->ParentRectTransform();
    if (!area)
        if (RectTransform* fill = fillRect_.Get()) area = fill->ParentRectTransform();
    if (!area) area = GetGameObject().GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  area->EventCamera(), local))
        return;
    const int axis = AxisOf(direction_);
    const Engine::Rect r = area->GetRect();
    const float length = r.Size()[axis];
    // Written as a negation so that a NaN length is rejected along with zero, before the division.
    if (!(length > 0.0f)) return;
    // For a track starting at -50 with length 200, local 0 gives 50 / 200 = 0.25, or 0.75 when
    // reversed; in a range of 0..10 that sets 2.5 or 7.5.
    float t = Mathf::Clamp01((local[axis] - r.Position()[axis]) / length);
    if (Reversed(direction_)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!CanReact()) return;
    // The base call records the press, which this override would otherwise hide.
    Selectable::OnPointerDown(eventData);
    UpdateFromPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!CanReact()) return;
    UpdateFromPointer(eventData);
}

}  // namespace Engine::UI
