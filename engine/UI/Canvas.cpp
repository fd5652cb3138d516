/*
 * Resolves canvas settings through the chain of enabled canvases above, and fits root screen-space
 * canvases to the screen. Render mode, scale and event camera come from the root, while the search
 * for sorting stops at the first canvas that overrides it. Setters that affect size or placement
 * store the value and mark the UI system dirty; ApplyScreen does the placing, writes both the
 * RectTransform and the Transform, and reports what changed. The sorting layer names live in the
 * UI system, so they belong to the current runtime.
 */
#include "engine/UI/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Mathf.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Screen.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiSystem.h"

namespace Engine::UI {

namespace {
// Returned by reference so that Add changes the runtime's own list; Names hands out a copy.
std::vector<std::string>& Layers() {
    return Runtime::Current().Ui().SortingLayerNames();
}
}  // namespace

namespace SortingLayers {
bool Exists(const std::string& name) {
    return IndexOf(name) >= 0;
}
int IndexOf(const std::string& name) {
    auto& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}
void Add(const std::string& name) {
    if (name.empty()) throw ArgumentException("A sorting layer needs a name.", "name");
    if (!Exists(name)) Layers().push_back(name);
}
std::vector<std::string> Names() {
    return Layers();
}
}  // namespace SortingLayers

void Canvas::OnAttached() {
    RequireRectTransform(GetGameObject());
    Runtime::Current().Ui().Register(*this);
}

// Enabling or disabling a canvas can change which canvases count as roots, since ParentCanvas
// skips disabled ones, so the layout has to be redone.
void Canvas::OnEnable() {
    Runtime::Current().Ui().MarkLayoutDirty();
}

void Canvas::OnDisable() {
    Runtime::Current().Ui().MarkLayoutDirty();
}

// The climb starts at the parent, so a canvas never finds itself. Objects without an enabled
// canvas are passed over, not treated as the end of the chain.
Canvas* Canvas::ParentCanvas() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* canvas = t->GetComponent<Canvas>(); canvas && canvas->Enabled()) return canvas;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    while (Canvas* up = root->ParentCanvas()) root = up;
    // The walk uses a const pointer because it starts at this; the cast restores the mutable type
    // that callers expect.
    return const_cast<Canvas&>(*root);
}

RenderMode Canvas::GetRenderMode() const {
    return RootCanvas().renderMode_;
}

// Compares and stores this canvas's own mode. On a nested canvas the value is kept but
// GetRenderMode goes on reporting the root's, until this canvas is itself a root.
void Canvas::SetRenderMode(RenderMode mode) {
    if (mode == renderMode_) return;
    renderMode_ = mode;
    Runtime::Current().Ui().MarkLayoutDirty();
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
}

void Canvas::SetOverrideSorting(bool value) {
    overrideSorting_ = value;
}

void Canvas::SetSortingLayerName(std::string name) {
    sortingLayer_ = std::move(name);
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    Runtime::Current().Ui().MarkGeometryDirty();
}

void Canvas::SetPlaneDistance(float distance) {
    // The negated test rejects NaN as well as zero and below. With a perspective camera, a
    // distance of zero would give ApplyScreen a view height, and so a scale, of zero.
    if (!(distance > 0.0f) || !std::isfinite(distance))
        throw ArgumentOutOfRangeException("distance", std::to_string(distance),
                                          "The plane distance must be positive.");
    planeDistance_ = distance;
    Runtime::Current().Ui().MarkGeometryDirty();
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    if (auto* scaler = root.GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        return scaler->ScaleFactorFor(static_cast<float>(Screen::Width()),
                                      static_cast<float>(Screen::Height()));
    return root.scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    // ApplyScreen divides the screen size by this factor, so zero must never be stored.
    if (!(factor > 0.0f) || !std::isfinite(factor))
        throw ArgumentOutOfRangeException("factor", std::to_string(factor),
                                          "The scale factor must be positive.");
    if (factor == scaleFactor_) return;
    scaleFactor_ = factor;
    Runtime::Current().Ui().MarkLayoutDirty();
}

// Climbs until a canvas overrides sorting or has no canvas above. A canvas of order 5 under a root
// of order 0 yields 5 when it overrides and 0 when it does not.
int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting_) {
        Canvas* up = c->ParentCanvas();
        if (!up) break;
        c = up;
    }
    return c->sortingOrder_;
}

int Canvas::EffectiveSortingLayer() const {
    const Canvas* c = this;
    while (!c->overrideSorting_) {
        Canvas* up = c->ParentCanvas();
        if (!up) break;
        c = up;
    }
    // An unknown name gives -1, which is raised to 0, the first layer.
    return std::max(0, SortingLayers::IndexOf(c->sortingLayer_));
}

Camera* Canvas::EventCamera() const {
    const Canvas& root = RootCanvas();
    switch (root.renderMode_) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            // Null when no camera is set, the same answer as for an overlay canvas.
            return root.worldCamera_.Get();
        case RenderMode::WorldSpace:
            return root.worldCamera_ ? root.worldCamera_.Get() : Camera::Main();
    }
    return nullptr;
}

void Canvas::ForceUpdateCanvases() {
    Runtime::Current().Ui().Refresh(true);
}

// Returns 0 when there is nothing to place or nothing differed; otherwise kResized and kMoved are
// combined as bits, so 3 means both.
int Canvas::ApplyScreen(bool moveWithCamera) {
    if (renderMode_ == RenderMode::WorldSpace || !IsRootCanvas()) return 0;
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return 0;
    Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    // Camera canvases follow their camera in full refreshes only (each frame, ForceUpdateCanvases).
    if (camera && !moveWithCamera) return 0;

    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float scale = ScaleFactor();
    // On a 1920 by 1080 screen with scale 2 the rect is 960 by 540 units; without a camera, the
    // world scale of 2 brings it back to 1920 by 1080, centred at (960, 540).
    const Vector2 size{w / scale, h / scale};

    Transform& t = GetTransform();
    Vector3 position{w * 0.5f, h * 0.5f, 0.0f};
    Quaternion rotation = Quaternion::Identity();
    float worldScale = scale;
    if (camera) {
        const Transform& ct = camera->GetTransform();
        position = ct.Position() + ct.Forward() * planeDistance_;
        rotation = ct.Rotation();
        // The height visible at the plane: the orthographic size is half of it, and a perspective
        // view gives 2 * distance * tan(half angle). At distance 100 and 60 degrees that is about
        // 115.5.
        const float viewHeight =
            camera->Orthographic()
                ? 2.0f * camera->OrthographicSize()
                : 2.0f * planeDistance_ * std::tan(camera->FieldOfView() * Mathf::Deg2Rad * 0.5f);
        // Only the height sets the scale; the width fits as long as the camera's aspect matches
        // the screen's.
        worldScale = viewHeight / size.y;
    }

    int changed = 0;
    // Each value is written only when it differs, so a canvas already in place reports no change.
    // The pivot is the centre because the position worked out above is the centre of the view.
    if (rect->anchorMin_ != Vector2::Zero() || rect->anchorMax_ != Vector2::Zero() ||
        rect->pivot_ != Vector2(0.5f, 0.5f) || rect->sizeDelta_ != size) {
        rect->anchorMin_ = rect->anchorMax_ = Vector2::Zero();
        rect->pivot_ = {0.5f, 0.5f};
        rect->sizeDelta_ = size;
        changed |= kResized;
    }
    Transform* parent = t.Parent();
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // Dividing by the parent's scale makes the world scale come out right: 2 under a parent scaled
    // by 4 needs a local 0.5. An axis where the parent is zero takes the undivided value to avoid
    // a division by zero.
    const Vector3 localScale{parentScale.x != 0.0f ? worldScale / parentScale.x : worldScale,
                             parentScale.y != 0.0f ? worldScale / parentScale.y : worldScale,
                             parentScale.z != 0.0f ? worldScale / parentScale.z : worldScale};
    if (t.LocalScale() != localScale) {
        t.SetLocalScale(localScale);
        changed |= kMoved;
    }
    if (t.Rotation() != rotation) {
        t.SetRotation(rotation);
        changed |= kMoved;
    }
    if (t.Position() != position) {
        t.SetPosition(position);
        changed |= kMoved;
    }
    // The anchored position is wherever the Transform now stands.
    const Vector3 local = t.LocalPosition();
    // The old offset is cleared before PivotPositionIn runs on this rect, so the new one is
    // measured from the pivot's place at zero offset.
    rect->anchored_ = Vector2::Zero();
    rect->anchored_ = Vector2(local.x, local.y) - rect->PivotPositionIn(rect->ParentRawRect());
    // Records the local position and the parent that the stored offset was worked out from.
    rect->syncedLocal_ = {local.x, local.y};
    rect->syncedParent_ = rect->ParentId();
    rect->synced_ = true;
    return changed;
}

}  // namespace Engine::UI
