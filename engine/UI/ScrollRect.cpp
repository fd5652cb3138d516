/*
 * Moves a content rectangle by its anchored position from three sources: pointer drags, the
 * normalized position setters (which the scrollbars also use) and the motion in LateUpdate. All
 * three go through SetContentAnchoredPosition, which holds back axes that do not scroll and calls
 * OnContentMoved. CalculateOffset gives the correction that brings the content back over the
 * viewport, and the movement type decides whether it is applied at once, softened or spread over
 * frames. LateUpdate ends with ReportIfChanged, which updates the scrollbars, raises
 * onValueChanged and stores the position from which the next frame measures drag velocity.
 */
#include "engine/UI/ScrollRect.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Math/Mathf.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"
#include "engine/UI/Scrollbar.h"

namespace Engine::UI {

namespace {
// Shortens a distance past the end so that it grows ever more slowly and stays below viewSize,
// with the sign kept. For a viewSize of 100, an overstretch of 100 gives (1 - 1 / 1.55) * 100,
// about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0.0f)) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` (the elastic return).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A rational approximation of exp(-x), which keeps the step stable even when a frame is long.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // A result beyond the target snaps to it with zero velocity, so the return does not swing past
    // the edge.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = dt > 0.0f ? (result - target) / dt : 0.0f;
    }
    return result;
}
}  // namespace

void ScrollRect::OnAttached() {
    RequireRectTransform(GetGameObject());
    // A copy listens to its own scrollbars.
    horizontalBarListener_ = Subscription{};
    verticalBarListener_ = Subscription{};
    SetHorizontalScrollbar(horizontalBar_.Get());
    SetVerticalScrollbar(verticalBar_.Get());
}

void ScrollRect::OnDisable() {
    // Without this, a view disabled in mid-drag would still count as dragged when enabled again,
    // and LateUpdate would hold back inertia and the elastic return.
    dragging_ = false;
    velocity_ = Vector2::Zero();
}

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
}

RectTransform& ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get()) return *v;
    return RequireRectTransform(GetGameObject());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
}

void ScrollRect::SetElasticity(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("seconds", std::to_string(seconds),
                                          "The elasticity must be positive.");
    elasticity_ = seconds;
}

void ScrollRect::SetDecelerationRate(float rate) {
    // The range test is negated so that NaN, which fails both comparisons, is rejected too.
    if (!(rate >= 0.0f && rate <= 1.0f))
        throw ArgumentOutOfRangeException("rate", std::to_string(rate), "The rate must be between 0 and 1.");
    decelerationRate_ = rate;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    // The old listener goes first, even when the new bar is null; otherwise the old bar would keep
    // moving the content.
    horizontalBarListener_.Dispose();
    horizontalBar_ = bar;
    if (!bar) return;
    // The listener holds a handle and checks it on each call, because the bar may outlive this
    // scroll view.
    Handle<ScrollRect> self(this);
    horizontalBarListener_ = bar->onValueChanged.AddListener([self](float v) {
        if (ScrollRect* s = self.Get()) s->SetNormalizedOnAxis(v, 0);
    });
    UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    verticalBarListener_.Dispose();
    verticalBar_ = bar;
    if (!bar) return;
    Handle<ScrollRect> self(this);
    verticalBarListener_ = bar->onValueChanged.AddListener([self](float v) {
        if (ScrollRect* s = self.Get()) s->SetNormalizedOnAxis(v, 1);
    });
    UpdateScrollbars();
}

Engine::Rect ScrollRect::ViewBounds() const {
    return Viewport().GetRect();
}

// Takes the content's world corners into the viewport's space and boxes them, so scaled or rotated
// content still gives an upright rectangle. Without content the result is a default rectangle.
Engine::Rect ScrollRect::ContentBounds() const {
    RectTransform* content = content_.Get();
    if (!content) return {};
    const Transform& view = Viewport().GetTransform();
    const auto corners = content->GetWorldCorners();
    Vector2 low{Mathf::Infinity, Mathf::Infinity}, high{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const auto& c : corners) {
        const Vector3 p = view.InverseTransformPoint(c);
        low = Vector2::Min(low, {p.x, p.y});
        high = Vector2::Max(high, {p.x, p.y});
    }
    // Content smaller than the viewport counts as the viewport's size, placed by its pivot.
    const Engine::Rect viewRect = ViewBounds();
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a viewport 100 high, content 60 high and a pivot y of 1, the excess of 40 is all
        // added below; a pivot of 0.5 would add 20 at each end.
        const float excess = viewRect.Size()[axis] - (high[axis] - low[axis]);
        if (excess > 0.0f) {
            low[axis] -= excess * pivot[axis];
            high[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    return Engine::Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    const Engine::Rect view = ViewBounds();
    const Engine::Rect content = ContentBounds();
    const bool enabled[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        const float low = content.Min()[axis] + delta[axis];
        const float high = content.Max()[axis] + delta[axis];
        const float lowOffset = view.Min()[axis] - low;
        const float highOffset = view.Max()[axis] - high;
        // With a view from 0 to 100, content from 10 to 210 gives -10 through the low edge, and
        // content from -120 to 80 gives 20 through the high edge. Gaps up to 0.001 count as none,
        // so rounding does not start a correction.
        if (lowOffset < -0.001f)
            offset[axis] = lowOffset;
        else if (highOffset > 0.001f)
            offset[axis] = highOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    // A change on a locked axis alone leaves the position equal to the current one, so
    // OnContentMoved is not called.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    OnContentMoved();
}

Vector2 ScrollRect::NormalizedPosition() const {
    const Engine::Rect view = ViewBounds();
    const Engine::Rect content = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        // With a view from 0 to 100 and content from -50 to 250, 200 is hidden and the result is
        // 50 / 200 = 0.25. With nothing hidden there is nothing to divide by, so the result is
        // just 0 or 1.
        const float hidden = content.Size()[axis] - view.Size()[axis];
        if (hidden > 0.0f)
            out[axis] = (view.Min()[axis] - content.Min()[axis]) / hidden;
        else
            out[axis] = view.Min()[axis] > content.Min()[axis] ? 1.0f : 0.0f;
    }
    return out;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content || std::isnan(value)) return;
    const Engine::Rect view = ViewBounds();
    const Engine::Rect bounds = ContentBounds();
    const float hidden = bounds.Size()[axis] - view.Size()[axis];
    const float wantedMin = view.Min()[axis] - value * hidden;
    Vector2 position = content->AnchoredPosition();
    const float change = wantedMin - bounds.Min()[axis];
    if (std::fabs(change) > 0.01f) {
        position[axis] += change;
        // The axis is switched on for this one call, since SetContentAnchoredPosition would
        // otherwise put back the old coordinate of an axis that does not scroll. OnContentMoved
        // runs while the flags are changed.
        const bool was[2] = {horizontal_, vertical_};
        horizontal_ = horizontal_ || axis == 0;
        vertical_ = vertical_ || axis == 1;
        SetContentAnchoredPosition(position);
        horizontal_ = was[0];
        vertical_ = was[1];
        velocity_[axis] = 0.0f;
    }
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedOnAxis(position.x, 0);
    SetNormalizedOnAxis(position.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 0);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 1);
}

void ScrollRect::StopMovement() {
    velocity_ = Vector2::Zero();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
    velocity_ = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* content = content_.Get();
    if (!content || !IsActiveAndEnabled()) return;
    RectTransform& view = Viewport();
    // From where the press began, so that the content follows the finger once the drag starts.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, eventData.pressPosition,
                                                                  view.EventCamera(), pointerStartLocal_))
        return;
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* content = content_.Get();
    if (!dragging_ || !content || !IsActiveAndEnabled()) return;
    RectTransform& view = Viewport();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, eventData.position,
                                                                  view.EventCamera(), local))
        return;
    // Rebuilt from the drag's start each time, so that clamping and rubber banding do not build up
    // from event to event.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // The offset first puts overshooting content exactly on the edge, which is the end result for
    // Clamped. Elastic then gives back a shortened part of the overshoot, and Unrestricted has a
    // zero offset.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        const Engine::Rect viewRect = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], viewRect.Size()[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    const float dt = Runtime::Current().Loop().UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::Zero());
    if (!dragging_ && dt > 0.0f && (offset != Vector2::Zero() || velocity_ != Vector2::Zero())) {
        Vector2 position = content->AnchoredPosition();
        const bool enabled[2] = {horizontal_, vertical_};
        for (int axis = 0; axis < 2; ++axis) {
            if (!enabled[axis]) {
                velocity_[axis] = 0.0f;
                continue;
            }
            if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                // The target is the edge itself. Inertia triples the smoothing time (0.1 becomes
                // 0.3 seconds), so content that arrives with speed runs further out before it
                // returns.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            inertia_ ? elasticity_ * 3.0f : elasticity_, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia_) {
                // The power makes the decay independent of the frame rate: a rate of 0.135 leaves
                // about 0.37 of the velocity after half a second, however many frames that takes.
                // Speeds below 1 are cut to 0 so that the motion ends.
                velocity_[axis] *= std::pow(decelerationRate_, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        // The new position is not applied yet, so the correction is asked for the step from where
        // the content stands now.
        if (movementType_ == MovementType::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        // previousPosition_ still holds the position from the last LateUpdate, so this must come
        // before ReportIfChanged overwrites it. The blend evens out jerky input: a frame of 0.02
        // seconds takes over a fifth of the new measurement.
        const Vector2 moved = (content->AnchoredPosition() - previousPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, moved, dt * 10.0f);
    }
    ReportIfChanged();
}

void ScrollRect::ReportIfChanged() {
    RectTransform* content = content_.Get();
    if (!content) return;
    const Vector2 position = content->AnchoredPosition();
    const Engine::Rect view = ViewBounds();
    const Engine::Rect bounds = ContentBounds();
    // View and content bounds are compared as well, because a resize changes the bars even when
    // the content has not moved.
    if (reportedOnce_ && position == previousPosition_ && view == previousView_ && bounds == previousContent_)
        return;
    reportedOnce_ = true;
    // Stored before the listeners run, so content moved by a listener differs from these values
    // and is reported in the next LateUpdate.
    previousPosition_ = position;
    previousView_ = view;
    previousContent_ = bounds;
    UpdateScrollbars();
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::UpdateScrollbars() {
    if (!content_) return;
    const Engine::Rect view = ViewBounds();
    const Engine::Rect bounds = ContentBounds();
    const Vector2 normalized = NormalizedPosition();
    Scrollbar* bars[2] = {horizontalBar_.Get(), verticalBar_.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        const float size = bounds.Size()[axis] > 0.0f ? view.Size()[axis] / bounds.Size()[axis] : 1.0f;
        bar->SetSize(size);
        // A notifying change would come back through the bar's listener to SetNormalizedOnAxis,
        // which would stop the velocity and, for a bar with steps, snap the content to the rounded
        // value.
        bar->SetValueWithoutNotify(normalized[axis]);
    }
}

}  // namespace Engine::UI
