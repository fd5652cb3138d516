/*
 * Keeps a value and a handle size, both within 0..1, and shows them through the handle's anchors
 * inside its parent, the track. Pointer presses and drags are measured along the track and turned
 * into a value, which goes through Set like values from code. Set clamps and rounds the value, and
 * raises onValueChanged only when the value really changed and the caller wants notice.
 */
#include "engine/UI/Scrollbar.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Mathf.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"

namespace Engine::UI {

namespace {
bool Reversed(Scrollbar::Direction d) {
    return d == Scrollbar::Direction::RightToLeft || d == Scrollbar::Direction::TopToBottom;
}
int AxisOf(Scrollbar::Direction d) {
    return (d == Scrollbar::Direction::LeftToRight || d == Scrollbar::Direction::RightToLeft) ? 0 : 1;
}
}  // namespace

void Scrollbar::Set(float value, bool notify) {
    if (std::isnan(value)) throw ArgumentOutOfRangeException("value", "NaN", "The value must be a number.");
    value = Mathf::Clamp01(value);
    // With 5 steps the value snaps to quarters: 0.3 * 4 = 1.2 rounds to 1 and gives 0.25. Counts
    // of 0 and 1 leave it continuous, which also avoids a division by zero.
    if (steps_ > 1)
        value = Mathf::Round(value * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    if (value == value_) return;
    value_ = value;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float value) {
    Set(value, true);
}

void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Scrollbar::SetSize(float size) {
    if (std::isnan(size)) throw ArgumentOutOfRangeException("size", "NaN", "The size must be a number.");
    size_ = Mathf::Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    if (steps < 0)
        throw ArgumentOutOfRangeException("steps", std::to_string(steps), "The steps must be 0 or more.");
    steps_ = steps;
    // Applies the current value again so that it snaps to the new steps; listeners hear of it if
    // it moves.
    Set(value_, true);
}

void Scrollbar::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.Get();
    if (!handle) return;
    const int axis = AxisOf(direction_);
    // The handle travels only the room it leaves free: value 0.25 and size 0.2 give a start of
    // 0.2, so anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    const float start = value_ * (1.0f - size_);
    Vector2 low = handle->AnchorMin(), high = handle->AnchorMax();
    if (Reversed(direction_)) {
        low[axis] = 1.0f - start - size_;
        high[axis] = 1.0f - start;
    } else {
        low[axis] = start;
        high[axis] = start + size_;
    }
    handle->SetAnchors(low, high);
}

// Gives the pointer and the track's extent in the track's own space. On false the outputs may be
// unset, so callers must not read them.
bool Scrollbar::PointerAlongTrack(const PointerEventData& eventData, float& along, float& trackStart,
                                  float& trackLength) {
    RectTransform* handle = handleRect_.Get();
    RectTransform* track = handle ? handle->ParentRectTransform() : nullptr;
    if (!track) return false;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                  track->EventCamera(), local))
        return false;
    const int axis = AxisOf(direction_);
    const Engine::Rect r = track->GetRect();
    along = local[axis];
    trackStart = r.Position()[axis];
    trackLength = r.Size()[axis];
    return trackLength > 0.0f;
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (!CanReact()) return;
    Selectable::OnPointerDown(eventData);
    float along, start, length;
    grabOffset_ = 0.0f;
    if (!PointerAlongTrack(eventData, along, start, length)) return;
    // Grabbing the handle keeps the grab point under the pointer; a press on the track jumps.
    const float handleLength = length * size_;
    const float handleStart =
        start + (length - handleLength) * (Reversed(direction_) ? 1.0f - value_ : value_);
    const float center = handleStart + handleLength * 0.5f;
    // The offset is taken from the handle's center because OnDrag places the center. On a track
    // from 0 to 100 with size 0.2 and value 0.5, the handle covers 40 to 60; a press at 45 stores
    // -5, and OnDrag at 45 gives 0.5 again. A press elsewhere keeps offset 0, so the handle
    // centers on the pointer as far as the ends allow.
    if (along >= handleStart && along <= handleStart + handleLength)
        grabOffset_ = along - center;
    else
        OnDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!CanReact()) return;
    float along, start, length;
    if (!PointerAlongTrack(eventData, along, start, length)) return;
    const float handleLength = length * size_;
    const float room = length - handleLength;
    // A handle that fills the track has no room to move, and dividing by it would give no usable
    // value.
    if (!(room > 0.0f)) return;
    float t = Mathf::Clamp01((along - grabOffset_ - handleLength * 0.5f - start) / room);
    if (Reversed(direction_)) t = 1.0f - t;
    SetValue(t);
}

}  // namespace Engine::UI
