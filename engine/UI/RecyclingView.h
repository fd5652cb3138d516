#pragma once
// A scroll view over a count of items that keeps scene objects only for the items in view: a
// list (RecyclingListView, each item its own length) or a grid (RecyclingGridView, equal cells
// in lines). It is the base of the list and grid adapters.
//
// Cells are created from the item template (or by CreateItemView / `createCell`) under the
// content, and bound to an item (BindItemView / `bindCell`) each time they come into view. An
// item comes into view when it overlaps the viewport, widened by the visibility margin on both
// ends; a cell that leaves it is deactivated and kept for reuse (when CanReuseItemView agrees).
// The content is anchored to the viewport's start edge (the top, or the left) and its length
// follows the items; the scroll position is the distance scrolled from that edge.
//
// Nothing is shown before the view has started (IsInitialized, the frame after it became
// active); a count given earlier waits for it. Scrolling to an item places it at the start of
// the viewport (offsets adjust that), kept within the content. Smooth scrolls run in LateUpdate
// on unscaled time, at constant speed; dragging, StopMovement or a new scroll ends them
// (their callback gets false).
//
// RefreshItemIfVisible and the other re-binding calls are refused (InvalidOperationException)
// while the view is in its visibility pass or creating or binding a cell.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/ScrollRect.h"

namespace Engine::UI {

class RectTransform;

// One cell: its root object and the item it shows (-1 while it waits for reuse).
class CellHolder {
public:
    CellHolder() = default;
    explicit CellHolder(GameObject& root) : root_(&root) {}
    virtual ~CellHolder() = default;

    int ItemIndex() const { return itemIndex_; }
    GameObject* Root() const { return root_.Get(); }
    RectTransform* RootRect() const;
    void SetRoot(GameObject& root) { root_ = &root; }

private:
    friend class RecyclingView;
    int itemIndex_ = -1;
    Handle<GameObject> root_;
};

class RecyclingView : public ScrollRect {
public:
    enum class Orientation { Vertical, Horizontal };

    // Parameters; changing them after the start takes effect at the next ResetItems.
    Orientation GetOrientation() const { return orientation_; }
    void SetOrientation(Orientation orientation);
    GameObject* ItemTemplate() const { return itemTemplate_.Get(); }
    void SetItemTemplate(GameObject* templateObject) { itemTemplate_ = templateObject; }
    // Empty room before the first and after the last item; finite, not negative
    // (ArgumentOutOfRangeException), like the margin.
    float PaddingStart() const { return paddingStart_; }
    void SetPaddingStart(float padding);
    float PaddingEnd() const { return paddingEnd_; }
    void SetPaddingEnd(float padding);
    float VisibilityMargin() const { return margin_; }
    void SetVisibilityMargin(float margin);

    std::function<std::unique_ptr<CellHolder>(int index)> createCell;
    std::function<void(CellHolder& cell)> bindCell;
    std::function<bool(const CellHolder& cell, int index)> canReuseCell;

    bool IsInitialized() const { return initialized_; }
    int ItemCount() const { return count_; }
    // Sets the number of items and binds the cells in view again; the scroll position is kept
    // within the new content, the velocity only when asked. A negative count throws
    // ArgumentOutOfRangeException.
    void ResetItems(int count, bool keepVelocity = false);
    void RefreshVisibleItems();
    bool RefreshItemIfVisible(int index);
    CellHolder* GetItemViewIfVisible(int index) const;
    // The cells in view, by item index.
    std::vector<CellHolder*> VisibleItems() const;
    int VisibleItemCount() const { return static_cast<int>(visible_.size()); }
    // Cells made so far (in view and waiting for reuse).
    int CreatedCellCount() const { return static_cast<int>(holders_.size()); }

    float ScrollPosition() const;
    void SetScrollPosition(float position);
    float MaxScrollPosition() const;
    float ViewportLength() const;
    float ContentLength() const { return ItemsLength(); }

    // Scrolls so that the point `itemPivot` (0 start .. 1 end) of the item stands
    // `viewportOffset` (0 start .. 1 end) into the viewport. The index must be an item
    // (ArgumentOutOfRangeException).
    void ScrollTo(int index, float viewportOffset = 0.0f, float itemPivot = 0.0f);
    // The same over `duration` seconds (at once when not positive); `onDone` gets true when the
    // scroll arrived, false when it was stopped.
    void SmoothScrollTo(int index, float duration, std::function<void(bool)> onDone = {},
                        float viewportOffset = 0.0f, float itemPivot = 0.0f);
    bool IsSmoothScrolling() const { return smooth_.active; }
    void StopMovement() override;

    void OnBeginDrag(PointerEventData& eventData) override;

protected:
    RecyclingView() = default;
    RecyclingView(const RecyclingView& other);
    void Start() override;
    void LateUpdate() override;
    void OnContentMoved() override;

    virtual std::unique_ptr<CellHolder> CreateItemView(int index);
    virtual void BindItemView(CellHolder& cell);
    virtual bool CanReuseItemView(const CellHolder& cell, int index);

    // Geometry along the scroll axis, from the content's start edge.
    virtual float ItemStart(int index) const = 0;
    virtual float ItemLength(int index) const = 0;
    virtual float ItemsLength() const = 0;
    // The items that overlap [from, to); none gives last < first.
    virtual void VisibleRange(float from, float to, int& first, int& last) const = 0;
    // Sizes and places a cell for its item.
    virtual void PlaceCell(CellHolder& cell) = 0;
    virtual void OnCountChanged() {}

    // Re-lays the content and the cells in view (after a change of sizes).
    void Relayout();
    void UpdateVisibleItems();
    void CheckNotBusy(const char* operation) const;
    bool IsVerticalScroll() const { return orientation_ == Orientation::Vertical; }

private:
    struct Busy;
    struct SmoothScroll {
        bool active = false;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
        std::function<void(bool)> onDone;
    };
    void ConfigureContent();
    void ApplyContentLength();
    void Recycle(CellHolder& cell);
    void Bind(CellHolder& cell);
    float TargetFor(int index, float viewportOffset, float itemPivot) const;
    void EndSmooth(bool arrived);

    Orientation orientation_ = Orientation::Vertical;
    Handle<GameObject> itemTemplate_;
    float paddingStart_ = 0.0f;
    float paddingEnd_ = 0.0f;
    float margin_ = 0.0f;
    int count_ = 0;
    bool initialized_ = false;
    int busy_ = 0;
    bool passAgain_ = false;
    float lastViewportLength_ = -1.0f;
    std::vector<std::unique_ptr<CellHolder>> holders_;
    std::map<int, CellHolder*> visible_;
    SmoothScroll smooth_;
};

// A list: items one after another along the axis, each `DefaultItemSize` long unless set
// (SetItemSize), `spacing` apart; cells stretch across the content.
class RecyclingListView : public RecyclingView {
public:
    float DefaultItemSize() const { return defaultSize_; }
    // Finite, not negative (ArgumentOutOfRangeException); applies to items added later.
    void SetDefaultItemSize(float size);
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    // Index within the items (ArgumentOutOfRangeException).
    float ItemSize(int index) const;
    void SetItemSize(int index, float size);

protected:
    float ItemStart(int index) const override;
    float ItemLength(int index) const override { return ItemSize(index); }
    float ItemsLength() const override;
    void VisibleRange(float from, float to, int& first, int& last) const override;
    void PlaceCell(CellHolder& cell) override;
    void OnCountChanged() override;

private:
    void Rebuild() const;

    float defaultSize_ = 100.0f;
    float spacing_ = 0.0f;
    std::vector<float> sizes_;
    mutable std::vector<double> starts_;
    mutable std::vector<double> ends_;
    mutable bool dirty_ = true;
};

// A grid: equal cells, `CellsPerLine` across (0: as many as fit across the viewport), filled
// line by line along the scroll axis.
class RecyclingGridView : public RecyclingView {
public:
    // Width and height; finite, not negative (ArgumentOutOfRangeException), like the spacing.
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    int CellsPerLine() const { return cellsPerLine_; }
    // 0 or more (ArgumentOutOfRangeException).
    void SetCellsPerLine(int cells);
    // The cells across the content now.
    int Lanes() const;

protected:
    float ItemStart(int index) const override;
    float ItemLength(int /*index*/) const override { return Along(cellSize_); }
    float ItemsLength() const override;
    void VisibleRange(float from, float to, int& first, int& last) const override;
    void PlaceCell(CellHolder& cell) override;

private:
    float Along(Vector2 v) const { return IsVerticalScroll() ? v.y : v.x; }
    float Across(Vector2 v) const { return IsVerticalScroll() ? v.x : v.y; }
    int Lines() const;

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    int cellsPerLine_ = 0;
};

}  // namespace Engine::UI
