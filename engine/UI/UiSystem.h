#pragma once
// The system behind the UI components: it keeps the canvases, rect transforms and sorting layers,
// brings the UI up to date, raycasts graphics and dispatches pointer events. The runtime owns it
// (Runtime::Current().Ui()).
//
// Each frame, in EarlyUpdate right after the scene layer has sampled input, it refreshes the UI
// and then dispatches UI pointer events; it refreshes again in LateUpdate, after the components
// have run (the runtime's frame order). Refresh:
// - root canvases follow the screen (size, canvas scaler) and, in camera mode, their camera;
//   ScreenChanged is raised when the screen's size, orientation or safe area changed;
// - when marked dirty, every layout is rebuilt: sizes bottom-up, then controllers top-down,
//   first the horizontal axis, then the vertical one;
// - the Transforms of rect transforms follow their anchored values.
// Reading a rect transform's geometry refreshes first too (without moving camera canvases).
//
// A press begins on the UI when a graphic is hit: the scene layer's press interceptor asks this
// system, and world objects then get nothing. UI input is off while the current event system is
// off (EventSystem::IsUiInputEnabled): no press is taken, and a press in progress ends with its
// pointer-up and exit but no click.
//
// Graphic raycast: for each root canvas, its objects in hierarchy order (a later object draws on
// top of an earlier one), the enabled raycast-target graphics whose rectangle holds the point,
// whose canvas has an enabled GraphicRaycaster, that no canvas group above them stops from
// blocking raycasts and that no RectMask2D above them clips away. Overlay canvases come above
// camera and world ones; then higher camera depth, sorting layer and sorting order come first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Event.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Screen.h"
#include "engine/UI/PointerEvents.h"

namespace Engine {
class FrameLoop;
class SceneSystem;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class RectTransform;

class UiSystem {
public:
    // Takes presses from the scene layer's pointer (its press interceptor) while it lives.
    UiSystem(FrameLoop& loop, SceneSystem& scenes);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Brings the UI up to date (see above). `full` also moves camera canvases to their camera.
    void Refresh(bool full = true);
    void MarkLayoutDirty();
    void MarkGeometryDirty();
    bool IsRebuildingLayout() const { return rebuildingLayout_; }
    // Rebuilds the layout under `root` now (LayoutRebuilder::ForceRebuildLayoutImmediate).
    void RebuildLayout(RectTransform& root);
    bool IsRefreshing() const { return refreshing_ > 0; }

    // Every hit at the point, topmost first; only canvases of loaded scenes take part.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // The object of the topmost hit, or none.
    GameObject* Raycast(Vector2 screenPoint);

    // Pixels the pointer must move before a drag begins (default 10).
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels);

    // The press in progress (none between presses).
    const PointerEventData* CurrentPointer() const { return pressActive_ ? &pointer_ : nullptr; }

    // Raised during a refresh when the screen's size, orientation or safe area has changed.
    Event<> ScreenChanged;

    // Registration by the components.
    void Register(Canvas& canvas);
    void Register(RectTransform& rect);
    const std::vector<Handle<Canvas>>& Canvases();

    // The sorting layers by name, in order ("Default" and "UI" at first; SortingLayers in
    // Canvas.h).
    std::vector<std::string>& SortingLayerNames() { return sortingLayers_; }

    // --- frame work (the runtime's frame order) -------------------------------------------------
    void OnEarlyUpdate();
    void OnLateUpdate();

private:
    struct Walk;
    bool TakesPress(Vector2 screenPoint);
    void Compact();
    bool ScreenChangedSinceLastLook();
    void RebuildAllLayouts();
    void SyncAllRects();
    void CollectHits(GameObject& go, Walk& walk, std::vector<RaycastResult>& hits);

    void DispatchPointer();
    void BeginPress(Vector2 position);
    void MovePress(Vector2 position);
    void EndPress(Vector2 position, bool allowClick);
    void UpdateHover(GameObject* target);

    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<RectTransform>> rects_;
    size_t rectsAtLastCompact_ = 0;

    bool layoutDirty_ = true;
    bool geometryDirty_ = true;
    bool rebuildingLayout_ = false;
    int refreshing_ = 0;
    uint64_t structureVersion_ = 0;
    std::optional<ScreenState> lastScreen_;

    float dragThreshold_ = 10.0f;
    PointerEventData pointer_;
    bool pressActive_ = false;
    // The objects under the pointer, from the one hit upward.
    std::vector<Handle<GameObject>> hovered_;
    // The interceptor's decision for a press, reused by the dispatch of the same frame.
    struct PressDecision {
        int64_t frame = -1;
        Vector2 point;
        std::vector<RaycastResult> hits;
    };
    PressDecision decision_;

    std::vector<std::string> sortingLayers_{"Default", "UI"};
    FrameLoop& loop_;
    SceneSystem& scenes_;
    Subscription interceptor_;
};

}  // namespace Engine::UI
