/*
 * Computes a rectangle from its anchors, pivot, size and anchored position relative to the parent
 * rectangle, and derives the Transform's local position from it. Setters check their input, change
 * the fields and end in Changed, which writes the Transform and tells the UI system what is out of
 * date. Property getters refresh the UI first, while the Raw functions take the fields as they
 * stand. syncedLocal_ and syncedParent_ remember the last position written and the parent it was
 * written under.
 */
#include "engine/UI/RectTransform.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransformUtility.h"
#include "engine/UI/UiSystem.h"

namespace Engine::UI {

namespace {
// Setters call this before they touch a field, so a throw leaves the rectangle as it was. A NaN
// let in would spread to the child rectangles, whose sizes derive from this one.
void CheckFinite(Vector2 v, const char* name) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
        throw ArgumentOutOfRangeException(name, v.ToString(), "Both components must be finite numbers.");
}
void CheckFinite(float f, const char* name) {
    if (!std::isfinite(f))
        throw ArgumentOutOfRangeException(name, std::to_string(f), "The value must be finite.");
}
// A refresh may run pending layout, which can change the very fields about to be read.
void ForRead() {
    Runtime::Current().Ui().Refresh(false);
}
}  // namespace

RectTransform& RequireRectTransform(GameObject& go) {
    if (auto* rect = go.GetComponent<RectTransform>()) return *rect;
    return go.AddComponent<RectTransform>();
}

// --- raw geometry ------------------------------------------------------------------------------

uint64_t RectTransform::ParentId() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->InstanceId() : 0;
}

RectTransform* RectTransform::CachedParentRect() const {
    const uint64_t version = Runtime::Current().Scenes().StructureVersion();
    // A missing parent rectangle is cached too, so the lookup runs once per structure version.
    // Only the direct parent counts: a plain Transform in between cuts off a rectangle higher up.
    if (version != parentCacheVersion_) {
        Transform* parent = GetTransform().Parent();
        parentCache_ = parent ? parent->GetComponent<RectTransform>() : nullptr;
        parentCacheVersion_ = version;
    }
    return parentCache_.Get();
}

Engine::Rect RectTransform::ParentRawRect() const {
    RectTransform* rect = CachedParentRect();
    return rect ? rect->RawRect() : Engine::Rect{};
}

Engine::Rect RectTransform::RawRectIn(const Engine::Rect& parentRect) const {
    // With a parent 200 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 200 *
    // 0.5 + 20 = 120. The origin is the pivot, so a pivot of 0.5 makes it run from -60 to 60.
    const Vector2 size = parentRect.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_ * size, size};
}

Engine::Rect RectTransform::RawRect() const {
    return RawRectIn(ParentRawRect());
}

Vector2 RectTransform::RawAnchored() const {
    // A Transform moved directly shows up as a moved anchored position: written at x 40 with
    // anchored 10 and now at 55, it reads 25. Under another parent the local position has a
    // different origin and the difference means nothing, so the stored value is used.
    if (!synced_ || ParentId() != syncedParent_) return anchored_;
    const Vector3 local = GetTransform().LocalPosition();
    return anchored_ + Vector2(local.x - syncedLocal_.x, local.y - syncedLocal_.y);
}

Vector2 RectTransform::PivotPositionIn(const Engine::Rect& parentRect) const {
    // For a parent running from -100 to 100 with anchors at 0.25 and 0.75, low is -50 and high is
    // 50. A pivot of 0.5 then gives 0, to which the anchored position is added.
    const Vector2 low = parentRect.Position() + parentRect.Size() * anchorMin_;
    const Vector2 high = parentRect.Position() + parentRect.Size() * anchorMax_;
    return low + (high - low) * pivot_ + anchored_;
}

void RectTransform::Absorb() {
    anchored_ = RawAnchored();
}

void RectTransform::WriteLocal(const Engine::Rect& parentRect) {
    Absorb();
    const Vector2 p = PivotPositionIn(parentRect);
    Transform& t = GetTransform();
    const Vector3 local = t.LocalPosition();
    // The rectangle has no say in z, so it is kept.
    if (local.x != p.x || local.y != p.y) t.SetLocalPosition({p.x, p.y, local.z});
    syncedLocal_ = p;
    syncedParent_ = ParentId();
    synced_ = true;
}

void RectTransform::Changed(bool sizeChanged) {
    WriteLocal();
    auto& ui = Runtime::Current().Ui();
    if (sizeChanged) ui.MarkLayoutDirty();
    ui.MarkGeometryDirty();
}

// --- lifecycle ---------------------------------------------------------------------------------

void RectTransform::OnAttached() {
    parentCacheVersion_ = 0;  // a copy looks its parent up anew
    const Vector3 local = GetTransform().LocalPosition();
    if (!synced_) {
        // A new rectangle takes over where the object stands.
        anchored_ = Vector2::Zero();
        // PivotPositionIn adds anchored_, hence the reset to zero first: it then returns the bare
        // reference point, and the distance from there to the object is the anchored position.
        anchored_ = Vector2(local.x, local.y) - PivotPositionIn(ParentRawRect());
    }
    // A copy keeps its anchored values; its Transform follows them under its new parent.
    syncedLocal_ = {local.x, local.y};
    syncedParent_ = ParentId();
    synced_ = true;
    // The current position was just recorded as the synced one, so RawAnchored finds no difference
    // and the anchored value goes in unchanged.
    WriteLocal();
    auto& ui = Runtime::Current().Ui();
    ui.Register(*this);
    ui.MarkLayoutDirty();
    ui.MarkGeometryDirty();
}

void RectTransform::OnEnable() {
    Runtime::Current().Ui().MarkLayoutDirty();
}

void RectTransform::OnDisable() {
    Runtime::Current().Ui().MarkLayoutDirty();
}

// --- properties --------------------------------------------------------------------------------

Vector2 RectTransform::AnchorMin() const {
    ForRead();
    return anchorMin_;
}
Vector2 RectTransform::AnchorMax() const {
    ForRead();
    return anchorMax_;
}
Vector2 RectTransform::Pivot() const {
    ForRead();
    return pivot_;
}
Vector2 RectTransform::AnchoredPosition() const {
    ForRead();
    return RawAnchored();
}
Vector2 RectTransform::SizeDelta() const {
    ForRead();
    return sizeDelta_;
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    CheckFinite(anchor, "anchorMin");
    Absorb();
    if (anchor == anchorMin_) return;
    anchorMin_ = anchor;
    Changed(true);
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    CheckFinite(anchor, "anchorMax");
    Absorb();
    if (anchor == anchorMax_) return;
    anchorMax_ = anchor;
    Changed(true);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    CheckFinite(min, "anchorMin");
    CheckFinite(max, "anchorMax");
    Absorb();
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed(true);
}

void RectTransform::SetPivot(Vector2 pivot) {
    CheckFinite(pivot, "pivot");
    Absorb();
    if (pivot == pivot_) return;
    pivot_ = pivot;
    Changed(true);
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    CheckFinite(position, "anchoredPosition");
    Absorb();
    if (position == anchored_ && synced_ && GetTransform().LocalPosition().x == syncedLocal_.x &&
        GetTransform().LocalPosition().y == syncedLocal_.y)
        return;
    anchored_ = position;
    Changed(false);
}

void RectTransform::SetSizeDelta(Vector2 size) {
    CheckFinite(size, "sizeDelta");
    Absorb();
    if (size == sizeDelta_) return;
    sizeDelta_ = size;
    Changed(true);
}

Vector2 RectTransform::OffsetMin() const {
    ForRead();
    // The distance of the lower left corner from the anchorMin point. With anchored 10, sizeDelta
    // 40 and pivot 0.5 it is -10, and OffsetMax is 30.
    return RawAnchored() - sizeDelta_ * pivot_;
}

Vector2 RectTransform::OffsetMax() const {
    ForRead();
    return RawAnchored() + sizeDelta_ * (Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    CheckFinite(offset, "offsetMin");
    Absorb();
    const Vector2 change = offset - (anchored_ - sizeDelta_ * pivot_);
    if (change == Vector2::Zero()) return;
    // Moves one corner and holds the other. Raising the minimum by 10 at pivot 0.5 takes 10 off
    // the size and shifts the pivot by 5, which leaves OffsetMax where it was.
    sizeDelta_ -= change;
    anchored_ += change * (Vector2::One() - pivot_);
    Changed(true);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    CheckFinite(offset, "offsetMax");
    Absorb();
    const Vector2 change = offset - (anchored_ + sizeDelta_ * (Vector2::One() - pivot_));
    if (change == Vector2::Zero()) return;
    sizeDelta_ += change;
    anchored_ += change * pivot_;
    Changed(true);
}

// --- geometry ----------------------------------------------------------------------------------

Engine::Rect RectTransform::GetRect() const {
    ForRead();
    return RawRect();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Engine::Rect r = GetRect();
    return {Vector3(r.x, r.y, 0.0f), Vector3(r.x, r.y + r.height, 0.0f),
            Vector3(r.x + r.width, r.y + r.height, 0.0f), Vector3(r.x + r.width, r.y, 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Transform& t = GetTransform();
    for (auto& c : corners) c = t.TransformPoint(c);
    return corners;
}

Engine::Rect RectTransform::GetScreenRect() const {
    const auto corners = GetWorldCorners();
    const Camera* camera = EventCamera();
    Vector2 low = RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    // Starts from a real corner, not from zero, which would pull the screen origin into the box.
    // All four corners are needed because a rotated rectangle may have its extremes at any of
    // them.
    Vector2 high = low;
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, corners[i]);
        low = Vector2::Min(low, p);
        high = Vector2::Max(high, p);
    }
    return Engine::Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

Vector2 RectTransform::GetScreenCenter() const {
    return GetScreenRect().Center();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    CheckFinite(size, "size");
    Absorb();
    const int i = AxisIndex(axis);
    const Engine::Rect parent = ParentRawRect();
    Vector2 delta = sizeDelta_;
    // Takes off what the anchors already contribute: for a size of 150 in a parent 200 wide with
    // anchors at 0 and 0.5, the delta is 50.
    delta[i] = size - parent.Size()[i] * (anchorMax_[i] - anchorMin_[i]);
    if (delta == sizeDelta_) return;
    sizeDelta_ = delta;
    Changed(true);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    CheckFinite(inset, "inset");
    CheckFinite(size, "size");
    Absorb();
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 min = anchorMin_, max = anchorMax_, delta = sizeDelta_, position = anchored_;
    min[i] = anchor;
    max[i] = anchor;
    delta[i] = size;
    // Places the pivot so that the near side lies inset from the edge. For size 100, inset 10 and
    // pivot 0.5 this is 60 from the left edge or -60 from the right.
    position[i] = fromEnd ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    if (min == anchorMin_ && max == anchorMax_ && delta == sizeDelta_ && position == anchored_) return;
    // Compared before the fields are overwritten; a mere move must not ask for a new layout.
    const bool sizeChanged = min != anchorMin_ || max != anchorMax_ || delta != sizeDelta_;
    anchorMin_ = min;
    anchorMax_ = max;
    sizeDelta_ = delta;
    anchored_ = position;
    Changed(sizeChanged);
}

void RectTransform::SetParent(Transform* parent, bool worldPositionStays) {
    ForRead();
    Absorb();
    Transform& t = GetTransform();
    t.SetParent(parent, worldPositionStays);
    if (worldPositionStays) {
        const Vector3 local = t.LocalPosition();
        // The Transform has a new local position under the new parent. Taking anchored_ out of the
        // pivot position leaves the reference point there, and the distance from it becomes the
        // new anchored value. Otherwise anchored_ stays and the Transform follows it.
        const Vector2 reference = PivotPositionIn(ParentRawRect()) - anchored_;
        anchored_ = Vector2(local.x, local.y) - reference;
    }
    Changed(true);
}

RectTransform* RectTransform::ParentRectTransform() const {
    return CachedParentRect();
}

Canvas* RectTransform::GetCanvas() const {
    // Starts at the object itself and passes over disabled canvases, so the nearest enabled one
    // wins.
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* canvas = t->GetComponent<Canvas>(); canvas && canvas->Enabled()) return canvas;
    return nullptr;
}

Camera* RectTransform::EventCamera() const {
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->EventCamera() : nullptr;
}

}  // namespace Engine::UI
