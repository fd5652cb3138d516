#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, with optional elastic
// ends and inertia.
//
// Bounds are compared in the viewport's space; content smaller than the viewport counts as the
// viewport's size, placed by the content's pivot. Normalized positions run 0..1: 0 is the left
// or the bottom, 1 the right or the top. Movement after a drag (inertia, the elastic return)
// runs in LateUpdate on unscaled time, so it goes on while the game is paused.
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Scrollbar.h"
#include "engine/UI/UiEvent.h"

namespace Engine::UI {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    UiEvent<Vector2> onValueChanged;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content);
    // The viewport; the scroll view's own rectangle when none is set.
    RectTransform& Viewport() const;
    void SetViewport(RectTransform* viewport);
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    // Seconds of the elastic return; positive (ArgumentOutOfRangeException).
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds);
    bool Inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    // The part of the velocity kept after one second; 0..1 (ArgumentOutOfRangeException).
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate);
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    bool IsDragging() const { return dragging_; }
    Scrollbar* HorizontalScrollbar() const { return horizontalBar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const { return verticalBar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar);

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    // Stops the movement that follows a drag.
    virtual void StopMovement();

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnAttached() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The content's anchored position, changed when it differs (axes that do not scroll stay);
    // OnContentMoved follows a change.
    void SetContentAnchoredPosition(Vector2 position);
    virtual void OnContentMoved() {}
    Engine::Rect ViewBounds() const;
    Engine::Rect ContentBounds() const;
    // How far the content must move so that it covers the viewport, after moving it by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;

private:
    void SetNormalizedOnAxis(float value, int axis);
    void UpdateScrollbars();
    void ReportIfChanged();

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Handle<Scrollbar> horizontalBar_;
    Handle<Scrollbar> verticalBar_;
    Subscription horizontalBarListener_;
    Subscription verticalBarListener_;
    Vector2 previousPosition_;
    Engine::Rect previousContent_;
    Engine::Rect previousView_;
    bool reportedOnce_ = false;
};

}  // namespace Engine::UI
