/*
 * Keeps UI layout and rect geometry current, finds the graphics under a screen point and turns
 * mouse button 0 into press, drag, click and hover calls on components. Two dirty flags drive the
 * first part: Refresh rebuilds layouts, then writes the rect values, and a raycast refreshes
 * before it walks the canvas trees. A press can be seen twice in one frame: the interceptor stores
 * its hits, and the later dispatch reuses them. One PointerEventData lasts for the whole press, so
 * what a handler changes in it affects the later steps.
 */
#include "engine/UI/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/EventSystem.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/LayoutRebuilder.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"

namespace Engine::UI {

namespace {
// Raises a counter for the life of a block and lowers it again even when an exception leaves the
// block. Held on refreshing_, it turns a Refresh called from inside a refresh or rebuild into a
// no-op.
struct Scope {
    explicit Scope(int& counter) : n(counter) { ++n; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { --n; }
    int& n;
};

bool SameScreen(const ScreenState& a, const ScreenState& b) {
    return a.width == b.width && a.height == b.height && a.orientation == b.orientation &&
           a.safeArea == b.safeArea;
}

// An active object may still be a template; those start no layout pass and no raycast.
bool Running(const GameObject& go) {
    return go.ActiveInHierarchy() && !go.IsTemplate();
}

// Calls `fn` on every active and enabled component of `go` that implements I; true when any did.
template <class I>
bool Execute(GameObject* go, void (I::*fn)(PointerEventData&), PointerEventData& data) {
    if (!go) return false;
    // Handles are gathered before any call, because a handler may add, remove or destroy
    // components and so upset a loop over the live list.
    std::vector<Handle<Component>> targets;
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
        Component& c = go->ComponentAt(i);
        if (dynamic_cast<I*>(&c) && c.IsActiveAndEnabled()) targets.emplace_back(&c);
    }
    for (auto& h : targets) {
        Component* c = h.Get();
        // An earlier handler may have destroyed or disabled this one.
        if (!c || !c->IsActiveAndEnabled()) continue;
        Runtime::Current().Scenes().Call(*c, [fn, &data](Component& x) { (dynamic_cast<I&>(x).*fn)(data); });
    }
    return !targets.empty();
}

template <class I>
bool Handles(const GameObject& go) {
    for (size_t i = 0; i < go.ComponentCount(); ++i) {
        Component& c = go.ComponentAt(i);
        if (dynamic_cast<I*>(&c) && c.IsActiveAndEnabled()) return true;
    }
    return false;
}

// The first object from `go` upward with a handler of I.
template <class I>
GameObject* HandlerOf(GameObject* go) {
    // The search includes `go` itself; a null `go` gives null.
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
        if (Handles<I>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

template <class I>
GameObject* ExecuteHierarchy(GameObject* go, void (I::*fn)(PointerEventData&), PointerEventData& data) {
    GameObject* target = HandlerOf<I>(go);
    if (target) Execute<I>(target, fn, data);
    return target;
}
}  // namespace

// What a raycast passes down the hierarchy. CollectHits changes it for an object's subtree and
// puts it back afterwards, except for `depth`, which keeps counting over siblings and over all
// canvases of one raycast.
struct UiSystem::Walk {
    Vector2 point;
    Camera* camera = nullptr;
    bool overlay = true;
    float cameraDepth = 0.0f;
    int layer = 0;
    int order = 0;
    bool raycaster = false;
    bool blocks = true;
    int depth = 0;
    // Used as a stack: the enabled masks from the canvas down to the current object.
    std::vector<RectTransform*> masks;
};

UiSystem::UiSystem(FrameLoop& loop, SceneSystem& scenes) : loop_(loop), scenes_(scenes) {
    // The callback captures `this`, so it must not outlive the system; the destructor disposes of
    // it first.
    interceptor_ =
        scenes_.Pointer().AddPressInterceptor([this](Vector2 point) { return TakesPress(point); }, 0);
}

UiSystem::~UiSystem() {
    try {
        // A destructor must not let an exception out, so a failure here is swallowed.
        interceptor_.Dispose();
    } catch (...) {
    }
}

void UiSystem::Register(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
    layoutDirty_ = geometryDirty_ = true;
}

void UiSystem::Register(RectTransform& rect) {
    rects_.emplace_back(&rect);
    // Dead handles are cleared only after real growth, which keeps registering cheap: with 100
    // left after the last compaction, the next one comes at 265 entries.
    if (rects_.size() > 2 * rectsAtLastCompact_ + 64) Compact();
}

// Returns the live list, not a copy: a canvas registered while a caller iterates over it can
// invalidate the iterators.
const std::vector<Handle<Canvas>>& UiSystem::Canvases() {
    Compact();
    return canvases_;
}

void UiSystem::Compact() {
    // Erasing keeps the registration order, which RaycastAll relies on to settle ties between
    // canvases.
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h.IsAlive(); });
    std::erase_if(rects_, [](const Handle<RectTransform>& h) { return !h.IsAlive(); });
    rectsAtLastCompact_ = rects_.size();
}

void UiSystem::SetDragThreshold(float pixels) {
    // Written as a negated comparison so that NaN is refused too. Zero is allowed and lets any
    // movement begin a drag.
    if (!(pixels >= 0.0f) || !std::isfinite(pixels))
        throw ArgumentOutOfRangeException("pixels", std::to_string(pixels),
                                          "The threshold must be 0 or more.");
    dragThreshold_ = pixels;
}

void UiSystem::MarkLayoutDirty() {
    // Layout code changes rects itself; were those changes to mark the layout dirty, each rebuild
    // would ask for another. The geometry must still be written out, so that flag is set
    // regardless.
    if (!rebuildingLayout_) layoutDirty_ = true;
    geometryDirty_ = true;
}

void UiSystem::MarkGeometryDirty() {
    geometryDirty_ = true;
}

// Stores the state it has just looked at, so one change is reported once. The first look has
// nothing to compare with and returns false.
bool UiSystem::ScreenChangedSinceLastLook() {
    const ScreenState& now = scenes_.Screen();
    if (lastScreen_ && SameScreen(*lastScreen_, now)) return false;
    const bool had = lastScreen_.has_value();
    lastScreen_ = now;
    return had;
}

void UiSystem::Refresh(bool full) {
    if (refreshing_ > 0) return;
    bool screenChanged = false;
    {
        Scope scope(refreshing_);
        screenChanged = ScreenChangedSinceLastLook();
        // A changed structure version makes both layout and geometry stale, without the objects
        // having to mark anything.
        const uint64_t version = scenes_.StructureVersion();
        if (version != structureVersion_) {
            structureVersion_ = version;
            layoutDirty_ = geometryDirty_ = true;
        }
        if (screenChanged) layoutDirty_ = geometryDirty_ = true;
        if (full || layoutDirty_ || geometryDirty_) {
            // An index stays usable if the list grows during ApplyScreen.
            for (size_t i = 0; i < canvases_.size(); ++i) {
                Canvas* canvas = canvases_[i].Get();
                if (!canvas || !canvas->Enabled()) continue;
                const int change = canvas->ApplyScreen(full);
                if (change & Canvas::kResized) layoutDirty_ = true;
                if (change) geometryDirty_ = true;
            }
        }
        // Layout goes first: it sets geometryDirty_, so the new sizes are written to the
        // Transforms in this same refresh.
        if (layoutDirty_) RebuildAllLayouts();
        if (geometryDirty_) SyncAllRects();
    }
    // Raised after the scope has closed, so listeners see the updated UI and a Refresh they cause
    // is not ignored.
    if (screenChanged) ScreenChanged.Invoke();
}

void UiSystem::RebuildAllLayouts() {
    Compact();
    rebuildingLayout_ = true;
    // Cleared before the passes run, so a layout that throws is not tried again until something
    // marks it dirty.
    layoutDirty_ = false;
    try {
        // Only rects without a parent rect start a pass. They are copied as handles because a pass
        // may register or destroy rects.
        std::vector<Handle<RectTransform>> tops;
        for (auto& h : rects_) {
            RectTransform* rect = h.Get();
            if (!rect || !Running(rect->GetGameObject())) continue;
            if (!rect->ParentRectTransform()) tops.push_back(h);
        }
        for (auto& h : tops)
            if (RectTransform* rect = h.Get()) LayoutRebuilder::RunPasses(rect->GetGameObject());
    } catch (...) {
        rebuildingLayout_ = false;
        throw;
    }
    rebuildingLayout_ = false;
    geometryDirty_ = true;
}

void UiSystem::RebuildLayout(RectTransform& root) {
    Scope scope(refreshing_);
    // The old value is put back rather than false, since this may be called from within a running
    // rebuild.
    const bool was = rebuildingLayout_;
    rebuildingLayout_ = true;
    try {
        LayoutRebuilder::RunPasses(root.GetGameObject());
    } catch (...) {
        rebuildingLayout_ = was;
        throw;
    }
    rebuildingLayout_ = was;
    // Writes all rects, not just those under `root`. layoutDirty_ is left alone, so a pending full
    // rebuild still takes place.
    SyncAllRects();
}

void UiSystem::SyncAllRects() {
    // Cleared first, so a mark made while the rects are written survives until the next refresh.
    geometryDirty_ = false;
    for (size_t i = 0; i < rects_.size(); ++i)
        if (RectTransform* rect = rects_[i].Get()) rect->WriteLocal();
}

void UiSystem::OnEarlyUpdate() {
    Compact();
    // Must come before the dispatch, so that pointer events meet this frame's layout.
    Refresh(true);
    DispatchPointer();
}

void UiSystem::OnLateUpdate() {
    Refresh(true);
}

// --- raycast -----------------------------------------------------------------------------------

void UiSystem::CollectHits(GameObject& go, Walk& walk, std::vector<RaycastResult>& hits) {
    if (!go.ActiveInHierarchy()) return;
    // Masks and depth are not saved here: the mask stack is cut back to its old length, and the
    // depth count must run on.
    const Walk saved{walk.point, walk.camera, walk.overlay,   walk.cameraDepth,
                     walk.layer, walk.order,  walk.raycaster, walk.blocks,
                     0,          {}};
    const size_t masks = walk.masks.size();

    if (auto* canvas = go.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        auto* raycaster = go.GetComponent<GraphicRaycaster>();
        // A nested canvas does not inherit its parent's raycaster: without an enabled one of its
        // own, nothing below it can be hit.
        walk.raycaster = raycaster && raycaster->Enabled();
        walk.layer = canvas->EffectiveSortingLayer();
        walk.order = canvas->EffectiveSortingOrder();
    }
    for (auto* group : go.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        // A group that ignores its parents starts afresh: under a non-blocking parent, it makes
        // its subtree blocking again if it blocks itself.
        walk.blocks =
            group->IgnoreParentGroups() ? group->BlocksRaycasts() : walk.blocks && group->BlocksRaycasts();
    }
    // Pushed before the object's own graphics are tested, so a mask clips those as well.
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->Enabled())
        if (auto* rect = go.GetComponent<RectTransform>()) walk.masks.push_back(rect);

    for (size_t i = 0; i < go.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&go.ComponentAt(i));
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        // Counted before the hit tests, so the number follows hierarchy order whether or not a
        // graphic can be hit. A parent's graphic gets 0, its first child's 1, the next child's 2,
        // and the highest is on top.
        const int depth = walk.depth++;
        if (!graphic->RaycastTarget() || !walk.blocks || !walk.raycaster) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->GetRectTransform(), walk.point,
                                                                walk.camera))
            continue;
        bool clipped = false;
        for (RectTransform* mask : walk.masks)
            if (!RectTransformUtility::RectangleContainsScreenPoint(*mask, walk.point, walk.camera)) {
                clipped = true;
                break;
            }
        if (clipped || !graphic->IsRaycastLocationValid(walk.point)) continue;
        RaycastResult hit;
        hit.gameObject = &go;
        hit.graphic = graphic;
        hit.screenPosition = walk.point;
        hit.overlay = walk.overlay;
        hit.cameraDepth = walk.cameraDepth;
        hit.sortingLayer = walk.layer;
        hit.sortingOrder = walk.order;
        hit.depth = depth;
        hits.push_back(hit);
    }

    Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) CollectHits(t.GetChild(i).GetGameObject(), walk, hits);

    const int depth = walk.depth;
    walk.camera = saved.camera;
    walk.overlay = saved.overlay;
    walk.cameraDepth = saved.cameraDepth;
    walk.layer = saved.layer;
    walk.order = saved.order;
    walk.raycaster = saved.raycaster;
    walk.blocks = saved.blocks;
    walk.depth = depth;
    walk.masks.resize(masks);
}

std::vector<RaycastResult> UiSystem::RaycastAll(Vector2 screenPoint) {
    Refresh(true);
    std::vector<RaycastResult> hits;
    Walk walk;
    walk.point = screenPoint;
    // A copy, so that code called during the walk cannot change the list being iterated.
    const auto roots = canvases_;
    for (auto& h : roots) {
        Canvas* canvas = h.Get();
        if (!canvas || !canvas->Enabled() || !Running(canvas->GetGameObject()) || !canvas->IsRootCanvas())
            continue;
        walk.camera = canvas->EventCamera();
        walk.overlay = walk.camera == nullptr;
        walk.cameraDepth = walk.camera ? walk.camera->Depth() : 0.0f;
        // Inherited state is reset for each root, but depth is not: between canvases equal in all
        // other keys, the one registered later comes out on top.
        walk.raycaster = false;
        walk.blocks = true;
        walk.masks.clear();
        // Groups above the canvas count too.
        if (Transform* parent = canvas->GetTransform().Parent())
            walk.blocks = CanvasGroup::EffectiveFor(parent->GetGameObject()).blocksRaycasts;
        CollectHits(canvas->GetGameObject(), walk, hits);
    }
    // Depth counts only when all else is equal: a hit of sorting order 1 and depth 2 beats one of
    // order 0 and depth 7.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.overlay != b.overlay) return a.overlay;
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

GameObject* UiSystem::Raycast(Vector2 screenPoint) {
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

// Keeps the hits with their frame and point, so that BeginPress can use the same answer without a
// second raycast.
bool UiSystem::TakesPress(Vector2 screenPoint) {
    decision_.frame = loop_.FrameCount();
    decision_.point = screenPoint;
    decision_.hits = RaycastAll(screenPoint);
    return !decision_.hits.empty();
}

// --- pointer dispatch --------------------------------------------------------------------------

void UiSystem::DispatchPointer() {
    if (!EventSystem::IsUiInputEnabled()) {
        // Ends at the last known position, since the mouse is not read while UI input is off.
        if (pressActive_) EndPress(pointer_.position, false);
        return;
    }
    const Vector3 mouse = Input::MousePosition();
    const Vector2 position{mouse.x, mouse.y};
    if (Input::GetMouseButtonDown(0)) {
        // A new press while one is active means the release was not seen; the old one ends without
        // a click.
        if (pressActive_) EndPress(pointer_.position, false);
        BeginPress(position);
        return;
    }
    if (!pressActive_) return;
    MovePress(position);
    if (!pressActive_) return;
    // If the button is up but no release is reported this frame, as when press and release fell
    // into one earlier frame, the press ends without a click.
    if (Input::GetMouseButtonUp(0))
        EndPress(position, true);
    else if (!Input::GetMouseButton(0))
        EndPress(position, false);
}

void UiSystem::BeginPress(Vector2 position) {
    // The stored hits count only for the same frame and exactly the same point; otherwise the
    // raycast is done again.
    const bool decided = decision_.frame == loop_.FrameCount() && decision_.point == position;
    const std::vector<RaycastResult> hits = decided ? decision_.hits : RaycastAll(position);
    decision_ = PressDecision{};
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.Get();
    if (!hit) return;
    pointer_ = PointerEventData{};
    pointer_.position = position;
    pointer_.pressPosition = position;
    pointer_.pointerCurrentRaycast = hits.front();
    pointer_.pointerPressRaycast = hits.front();
    pointer_.eligibleForClick = true;
    pointer_.clickTime = loop_.UnscaledTime();
    pressActive_ = true;
    // Hover comes before the press, so a handler gets its enter before its pointer-down.
    UpdateHover(hit);
    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hit, &IPointerDownHandler::OnPointerDown, pointer_);
    // With no pointer-down handler, the nearest click handler becomes the pressed object, so it
    // can still be clicked.
    if (!press) press = HandlerOf<IPointerClickHandler>(hit);
    pointer_.pointerPress = press;
    pointer_.rawPointerPress = hit;
    // Looked up separately from the pressed object: pressing a button inside a draggable list
    // presses the button but drags the list.
    GameObject* drag = HandlerOf<IDragHandler>(hit);
    pointer_.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, pointer_);
}

void UiSystem::MovePress(Vector2 position) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    const bool moved = pointer_.delta != Vector2::Zero();
    // Done even when the pointer is still, because the UI may have moved beneath it.
    const auto hits = RaycastAll(position);
    pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    UpdateHover(hits.empty() ? nullptr : hits.front().gameObject.Get());
    if (!pressActive_) return;
    GameObject* drag = pointer_.pointerDrag.Get();
    if (!drag || !moved) return;
    if (!pointer_.dragging) {
        // Measured from the press point, not per frame: with a threshold of 10, three moves of 4
        // pixels in a line begin the drag at the third, at 12.
        const float distance = Vector2::Distance(position, pointer_.pressPosition);
        if (pointer_.useDragThreshold && distance < dragThreshold_) return;
        Execute<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, pointer_);
        pointer_.dragging = true;
    }
    // Once another object is dragged, the pressed one gets its pointer-up and loses the click. If
    // both are the same object, a release over it can still click.
    if (GameObject* press = pointer_.pointerPress.Get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, pointer_);
        pointer_.eligibleForClick = false;
        pointer_.pointerPress.Reset();
    }
    // Fetched again, as the handlers above may have destroyed it. The frame that begins a drag
    // also sends its first OnDrag.
    if ((drag = pointer_.pointerDrag.Get())) Execute<IDragHandler>(drag, &IDragHandler::OnDrag, pointer_);
}

void UiSystem::EndPress(Vector2 position, bool allowClick) {
    // Cleared first, so CurrentPointer already gives null to the handlers below. They run in the
    // order up, click, end of drag, exit.
    pressActive_ = false;
    pointer_.position = position;
    GameObject* press = pointer_.pointerPress.Get();
    if (press) Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, pointer_);
    // Read after OnPointerUp, so that handler can still cancel the click.
    if (allowClick && pointer_.eligibleForClick && (press = pointer_.pointerPress.Get())) {
        const auto hits = RaycastAll(position);
        GameObject* under = hits.empty() ? nullptr : hits.front().gameObject.Get();
        // Compares click handlers, not hit objects: pressing a button's label and releasing on its
        // icon is a click.
        if (HandlerOf<IPointerClickHandler>(under) == press) {
            ++pointer_.clickCount;
            Execute<IPointerClickHandler>(press, &IPointerClickHandler::OnPointerClick, pointer_);
        }
    }
    if (GameObject* drag = pointer_.pointerDrag.Get(); drag && pointer_.dragging)
        Execute<IEndDragHandler>(drag, &IEndDragHandler::OnEndDrag, pointer_);
    pointer_.dragging = false;
    UpdateHover(nullptr);
    pointer_.pointerPress.Reset();
    pointer_.pointerDrag.Reset();
    pointer_.eligibleForClick = false;
}

void UiSystem::UpdateHover(GameObject* target) {
    std::vector<Handle<GameObject>> chain;
    for (Transform* t = target ? &target->GetTransform() : nullptr; t; t = t->Parent())
        chain.emplace_back(&t->GetGameObject());
    // The same innermost object is taken to mean the same chain, so nothing is sent.
    if (!hovered_.empty() && !chain.empty() && hovered_.front() == chain.front()) return;
    auto contains = [](const std::vector<Handle<GameObject>>& list, const Handle<GameObject>& h) {
        return std::find(list.begin(), list.end(), h) != list.end();
    };
    const auto old = hovered_;
    // Replaced before any handler runs, so a nested hover update starts from the new chain.
    hovered_ = chain;
    pointer_.pointerEnter = target;
    // Both loops go upward and stop at the first shared ancestor. From A to its sibling B, A gets
    // an exit and B an enter, while their common parents hear nothing.
    for (auto& h : old) {
        if (contains(chain, h)) break;
        Execute<IPointerExitHandler>(h.Get(), &IPointerExitHandler::OnPointerExit, pointer_);
    }
    for (auto& h : chain) {
        if (contains(old, h)) break;
        Execute<IPointerEnterHandler>(h.Get(), &IPointerEnterHandler::OnPointerEnter, pointer_);
    }
}

}  // namespace Engine::UI
