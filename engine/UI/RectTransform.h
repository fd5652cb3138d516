#pragma once
// The layout rectangle of a UI object: where it sits in its parent's rectangle and how big it is.
//
// Anchors (0..1 of the parent's rectangle) mark two points of the parent; the pivot (0..1 of
// this rectangle) is the point that stands at the anchored position, measured from the anchor
// reference point (the point between the anchors, interpolated by the pivot). The size is the
// anchors' span in the parent plus the size delta. A parent without a rect transform counts as
// an empty rectangle at its origin.
//
// The anchored position is the truth; the object's Transform local x and y follow it (written
// whenever this rectangle or the UI is brought up to date). Code that moves the Transform
// directly (a tween of the local position, a world placement) is taken over as a change of the
// anchored position, as long as the object keeps its parent. Transform::SetParent keeps the
// anchors and the anchored position; RectTransform::SetParent can keep the world placement.
//
// Reading any geometry (anchors, positions, rectangles, corners) first brings the UI up to date:
// the root canvases follow the screen and dirty layouts are rebuilt (UiSystem::Refresh).
#include <array>

#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/UiTypes.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class Canvas;

class RectTransform final : public Component {
public:
    static constexpr bool kDisallowMultiple = true;
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    // Non-finite components throw ArgumentOutOfRangeException in every setter.
    Vector2 AnchorMin() const;
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const;
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const;
    void SetPivot(Vector2 pivot);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 SizeDelta() const;
    void SetSizeDelta(Vector2 size);
    // The lower-left and upper-right corners relative to the anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 offset);

    // The rectangle in this object's local space (the pivot at the origin).
    Engine::Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // The smallest screen rectangle (pixels, origin bottom left) around the corners, seen through
    // the camera of this object's canvas (none for an overlay canvas).
    Engine::Rect GetScreenRect() const;
    Vector2 GetScreenCenter() const;

    // Sets the size along an axis, keeping the anchors (the size delta absorbs the change).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Puts the rectangle `inset` away from a parent edge, `size` long, anchored to that edge.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Changes the parent; with `worldPositionStays` the pivot keeps its world position (the
    // anchored position absorbs the move), else the anchored values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    RectTransform* ParentRectTransform() const;
    // The nearest canvas on this object or above it.
    Canvas* GetCanvas() const;
    // The camera through which this rectangle is seen (none for overlay canvases).
    Camera* EventCamera() const;

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    friend class Canvas;

    uint64_t ParentId() const;
    // The parent's rect transform, looked up again when the scene's structure changed.
    RectTransform* CachedParentRect() const;
    Engine::Rect ParentRawRect() const;
    Engine::Rect RawRect() const;
    Engine::Rect RawRectIn(const Engine::Rect& parentRect) const;
    Vector2 RawAnchored() const;
    Vector2 PivotPositionIn(const Engine::Rect& parentRect) const;
    // Takes over a move of the Transform made by other code.
    void Absorb();
    // Writes the Transform's local x and y from the anchored values.
    void WriteLocal(const Engine::Rect& parentRect);
    void WriteLocal() { WriteLocal(ParentRawRect()); }
    // After a change: local position written, the UI marked for layout (when the size may have
    // changed) and for geometry.
    void Changed(bool sizeChanged);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchored_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 syncedLocal_;
    uint64_t syncedParent_ = 0;
    bool synced_ = false;
    mutable Handle<RectTransform> parentCache_;
    mutable uint64_t parentCacheVersion_ = 0;
};

// The rect transform of an object, added when it has none (UI components call it when attached).
RectTransform& RequireRectTransform(GameObject& go);

}  // namespace Engine::UI
