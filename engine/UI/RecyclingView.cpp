/*
 * Shows a long list or grid with few objects by giving cells only to the items near the viewport
 * and reusing the cells that scroll out. Content movement leads to UpdateVisibleItems, which asks
 * the subclass for the index range, recycles cells outside it, then finds or creates, places and
 * binds cells for the rest. The list and grid classes supply the geometry: item starts, total
 * length, visible range and cell placement. holders_ owns the cells, while visible_ maps item
 * indices to raw pointers into it. Until Start has run, counts are stored but no cells are made. A
 * busy counter keeps callbacks from re-entering a pass.
 */
#include "engine/UI/RecyclingView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Object.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {

namespace {
void CheckLength(float value, const char* name) {
    if (!std::isfinite(value) || value < 0.0f)
        throw ArgumentOutOfRangeException(name, std::to_string(value),
                                          "The length must be finite and not negative.");
}
void CheckLength(Vector2 v, const char* name) {
    CheckLength(v.x, name);
    CheckLength(v.y, name);
}
// Clamps before the cast, because converting a double outside the range of int is undefined
// behaviour. NaN gives low.
int ToIndex(double value, int low, int high) {
    if (std::isnan(value) || value < low) return low;
    if (value > high) return high;
    return static_cast<int>(value);
}
}  // namespace

// Returns null once the cell's object is gone, so callers have to check the result.
RectTransform* CellHolder::RootRect() const {
    GameObject* root = root_.Get();
    return root ? root->GetComponent<RectTransform>() : nullptr;
}

// Scope guard around code that runs callbacks. It is a counter rather than a flag so that guards
// can nest, and the destructor lowers it even when a callback throws.
struct RecyclingView::Busy {
    explicit Busy(RecyclingView& v) : view(v) { ++view.busy_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    ~Busy() { --view.busy_; }
    RecyclingView& view;
};

// A copy takes the parameters only: it starts without cells.
RecyclingView::RecyclingView(const RecyclingView& other)
    : ScrollRect(other),
      createCell(other.createCell),
      bindCell(other.bindCell),
      canReuseCell(other.canReuseCell),
      orientation_(other.orientation_),
      itemTemplate_(other.itemTemplate_),
      paddingStart_(other.paddingStart_),
      paddingEnd_(other.paddingEnd_),
      margin_(other.margin_),
      count_(other.count_) {}

void RecyclingView::SetOrientation(Orientation orientation) {
    orientation_ = orientation;
}

void RecyclingView::SetPaddingStart(float padding) {
    CheckLength(padding, "padding");
    paddingStart_ = padding;
}

void RecyclingView::SetPaddingEnd(float padding) {
    CheckLength(padding, "padding");
    paddingEnd_ = padding;
}

void RecyclingView::SetVisibilityMargin(float margin) {
    CheckLength(margin, "margin");
    margin_ = margin;
}

// Guards operations that would recycle or rebind cells while a pass or a bind is still working
// with them.
void RecyclingView::CheckNotBusy(const char* operation) const {
    if (busy_ > 0)
        throw InvalidOperationException(
            std::string(operation) +
            " is not allowed during a visibility pass or while a cell is created or bound.");
}

// Pins the content to the edge where scrolling starts, top or left, with the pivot on that edge.
// The anchored position along the scroll axis then directly gives the scroll position. Across the
// axis the anchors stretch over the whole parent.
void RecyclingView::ConfigureContent() {
    RectTransform* content = Content();
    if (!content) throw InvalidOperationException("The recycling view '" + Name() + "' has no content.");
    SetHorizontal(!IsVerticalScroll());
    SetVertical(IsVerticalScroll());
    if (IsVerticalScroll()) {
        content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
    } else {
        content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        content->SetPivot({0.0f, 0.5f});
    }
    ApplyContentLength();
}

void RecyclingView::ApplyContentLength() {
    RectTransform* content = Content();
    if (!content) return;
    const float length = ItemsLength();
    // On the scroll axis both anchors coincide, so the size delta is the full length. Across it, 0
    // means exactly as wide as the anchors' span.
    content->SetSizeDelta(IsVerticalScroll() ? Vector2(0.0f, length) : Vector2(length, 0.0f));
}

void RecyclingView::Start() {
    ConfigureContent();
    // Has to be set before Relayout, which does nothing without it. If the content is missing,
    // ConfigureContent throws and the view stays uninitialized.
    initialized_ = true;
    OnCountChanged();
    Relayout();
}

float RecyclingView::ViewportLength() const {
    const Vector2 size = Viewport().GetRect().Size();
    return IsVerticalScroll() ? size.y : size.x;
}

// The position grows towards the end of the items. Vertical content moves up, so y is used as it
// is; horizontal content moves left, so x is negated: an anchored x of -250 is position 250.
float RecyclingView::ScrollPosition() const {
    RectTransform* content = Content();
    if (!content) return 0.0f;
    const Vector2 p = content->AnchoredPosition();
    return IsVerticalScroll() ? p.y : -p.x;
}

void RecyclingView::SetScrollPosition(float position) {
    if (!std::isfinite(position))
        throw ArgumentOutOfRangeException("position", std::to_string(position),
                                          "The position must be finite.");
    RectTransform* content = Content();
    if (!content) return;
    Vector2 p = content->AnchoredPosition();
    if (IsVerticalScroll())
        p.y = position;
    else
        p.x = -position;
    SetContentAnchoredPosition(p);
}

float RecyclingView::MaxScrollPosition() const {
    // Content shorter than the viewport cannot scroll, so the result never falls below 0.
    return std::max(0.0f, ItemsLength() - ViewportLength());
}

void RecyclingView::OnContentMoved() {
    UpdateVisibleItems();
}

// createCell takes precedence, and the template is needed only without it. The copy is activated
// explicitly because the template itself may be inactive.
std::unique_ptr<CellHolder> RecyclingView::CreateItemView(int index) {
    if (createCell) return createCell(index);
    GameObject* prototype = itemTemplate_.Get();
    if (!prototype)
        throw InvalidOperationException("The recycling view '" + Name() + "' has no item template.");
    GameObject& copy = Object::Instantiate(*prototype, &Content()->GetTransform());
    copy.SetActive(true);
    return std::make_unique<CellHolder>(copy);
}

void RecyclingView::BindItemView(CellHolder& cell) {
    if (bindCell) bindCell(cell);
}

bool RecyclingView::CanReuseItemView(const CellHolder& cell, int index) {
    return canReuseCell ? canReuseCell(cell, index) : true;
}

// An index of -1 marks the cell as free. The holder stays in holders_ with its object deactivated,
// ready for a later item.
void RecyclingView::Recycle(CellHolder& cell) {
    cell.itemIndex_ = -1;
    if (GameObject* root = cell.Root()) root->SetActive(false);
}

// For binding outside a visibility pass. The pass calls BindItemView directly because it already
// holds a guard.
void RecyclingView::Bind(CellHolder& cell) {
    Busy busy(*this);
    BindItemView(cell);
}

void RecyclingView::UpdateVisibleItems() {
    if (!initialized_ || !Content()) return;
    if (busy_ > 0) {
        // A callback moved the content: run again once the current pass is over.
        passAgain_ = true;
        return;
    }
    // Each round is a full pass, repeated only if a callback moved the content. The limit of 8
    // stops a callback that moves the content on every bind from looping forever.
    for (int round = 0; round < 8; ++round) {
        passAgain_ = false;
        Busy busy(*this);
        // Cells whose object went away are forgotten.
        for (auto it = visible_.begin(); it != visible_.end();)
            it = it->second->Root() ? std::next(it) : visible_.erase(it);
        // Comes after the cleanup of visible_, whose raw pointers would otherwise refer to deleted
        // holders while they are being checked.
        std::erase_if(holders_, [](const std::unique_ptr<CellHolder>& h) { return h->Root() == nullptr; });

        const float position = ScrollPosition();
        // 0 to -1 is the empty range; with no items it recycles every visible cell and creates
        // none.
        int first = 0, last = -1;
        lastViewportLength_ = ViewportLength();
        // The margin widens the range on both sides: position 200, viewport 600 and margin 50 ask
        // for the items between 150 and 850.
        if (count_ > 0)
            VisibleRange(position - margin_, position + lastViewportLength_ + margin_, first, last);
        // Recycling comes before creation so that cells freed here can serve new items in the same
        // pass. When the range moves from 5..9 to 6..10, the cell of item 5 can become the cell of
        // item 10.
        for (auto it = visible_.begin(); it != visible_.end();) {
            if (it->first < first || it->first > last) {
                Recycle(*it->second);
                it = visible_.erase(it);
            } else {
                ++it;
            }
        }
        for (int index = first; index <= last; ++index) {
            if (visible_.count(index)) continue;
            CellHolder* cell = nullptr;
            // The first free cell that the reuse check accepts is taken. Without a check any free
            // cell will do.
            for (auto& h : holders_)
                if (h->itemIndex_ < 0 && CanReuseItemView(*h, index)) {
                    cell = h.get();
                    break;
                }
            if (!cell) {
                auto made = CreateItemView(index);
                if (!made || !made->Root())
                    throw InvalidOperationException("The cell for item " + std::to_string(index) +
                                                    " has no object.");
                cell = made.get();
                // Moving the unique_ptr does not move the holder, so the raw pointer taken above
                // stays valid, also when the vector grows.
                holders_.push_back(std::move(made));
            }
            // The index comes first because PlaceCell reads it. Binding comes last, so the
            // callback sees a cell that is placed, active and already found by
            // GetItemViewIfVisible.
            cell->itemIndex_ = index;
            PlaceCell(*cell);
            if (GameObject* root = cell->Root()) root->SetActive(true);
            visible_[index] = cell;
            BindItemView(*cell);
        }
        if (!passAgain_) break;
    }
}

void RecyclingView::Relayout() {
    if (!initialized_) return;
    ApplyContentLength();
    // Visible cells are moved but not bound again; their items are the same, only starts or sizes
    // may differ.
    for (auto& [index, cell] : visible_) PlaceCell(*cell);
    UpdateVisibleItems();
}

// Before Start this stores only the count. Afterwards all visible cells are released, so every
// item shown is bound again, even one that keeps its index.
void RecyclingView::ResetItems(int count, bool keepVelocity) {
    if (count < 0)
        throw ArgumentOutOfRangeException("count", std::to_string(count),
                                          "The item count must be 0 or more.");
    CheckNotBusy("ResetItems");
    count_ = count;
    if (!keepVelocity) SetVelocity(Vector2::Zero());
    if (!initialized_) return;
    for (auto& [index, cell] : visible_) Recycle(*cell);
    visible_.clear();
    // The subclass updates its per-item data first, since the content length and the scroll limit
    // below are computed from it.
    OnCountChanged();
    ApplyContentLength();
    const float position = ScrollPosition();
    // A shorter list can leave the old position past the end. At position 900, with 700 of content
    // and a viewport of 600, it is pulled back to 100.
    const float clamped = std::clamp(position, 0.0f, MaxScrollPosition());
    if (clamped != position) SetScrollPosition(clamped);
    UpdateVisibleItems();
}

void RecyclingView::RefreshVisibleItems() {
    CheckNotBusy("RefreshVisibleItems");
    std::vector<CellHolder*> cells;
    for (auto& [index, cell] : visible_) cells.push_back(cell);
    for (CellHolder* cell : cells)
        if (cell->Root()) Bind(*cell);
}

bool RecyclingView::RefreshItemIfVisible(int index) {
    CheckNotBusy("RefreshItemIfVisible");
    auto it = visible_.find(index);
    if (it == visible_.end() || !it->second->Root()) return false;
    Bind(*it->second);
    return true;
}

// Cells within the visibility margin count as visible too. The view keeps ownership, and the same
// holder may later stand for another item.
CellHolder* RecyclingView::GetItemViewIfVisible(int index) const {
    auto it = visible_.find(index);
    return it == visible_.end() || !it->second->Root() ? nullptr : it->second;
}

std::vector<CellHolder*> RecyclingView::VisibleItems() const {
    std::vector<CellHolder*> out;
    for (auto& [index, cell] : visible_)
        if (cell->Root()) out.push_back(cell);
    return out;
}

// Brings the point itemPivot of the item to the point viewportOffset of the viewport, both as
// fractions from the start. An item at 1000 with length 100, centred with 0.5 and 0.5 in a
// viewport of 600, gives 1000 + 50 - 300 = 750. The result is clamped to the scrollable range.
float RecyclingView::TargetFor(int index, float viewportOffset, float itemPivot) const {
    if (index < 0 || index >= count_)
        throw ArgumentOutOfRangeException("index", std::to_string(index), "The index must be an item.");
    if (!std::isfinite(viewportOffset) || !std::isfinite(itemPivot))
        throw ArgumentOutOfRangeException("viewportOffset", std::to_string(viewportOffset),
                                          "The offsets must be finite.");
    const float target = ItemStart(index) + itemPivot * ItemLength(index) - viewportOffset * ViewportLength();
    return std::clamp(target, 0.0f, MaxScrollPosition());
}

void RecyclingView::ScrollTo(int index, float viewportOffset, float itemPivot) {
    // Computed before anything is stopped, so an invalid argument throws and leaves a running
    // smooth scroll untouched.
    const float target = TargetFor(index, viewportOffset, itemPivot);
    EndSmooth(false);
    ScrollRect::StopMovement();
    SetScrollPosition(target);
}

void RecyclingView::SmoothScrollTo(int index, float duration, std::function<void(bool)> onDone,
                                   float viewportOffset, float itemPivot) {
    if (std::isnan(duration))
        throw ArgumentOutOfRangeException("duration", "NaN", "The duration must be a number.");
    const float target = TargetFor(index, viewportOffset, itemPivot);
    EndSmooth(false);
    ScrollRect::StopMovement();
    // A zero or negative duration jumps at once and reports arrival before returning.
    if (!(duration > 0.0f)) {
        SetScrollPosition(target);
        if (onDone) onDone(true);
        return;
    }
    smooth_.active = true;
    smooth_.from = ScrollPosition();
    smooth_.to = target;
    smooth_.duration = duration;
    smooth_.elapsed = 0.0f;
    smooth_.onDone = std::move(onDone);
}

// Ends the scroll and reports whether it arrived; without an active scroll it does nothing. The
// state is cleared before the callback runs, so the callback can start another smooth scroll
// without having it wiped here.
void RecyclingView::EndSmooth(bool arrived) {
    if (!smooth_.active) return;
    auto done = std::move(smooth_.onDone);
    smooth_ = SmoothScroll{};
    if (done) done(arrived);
}

void RecyclingView::StopMovement() {
    EndSmooth(false);
    ScrollRect::StopMovement();
}

// The user's drag takes over from a smooth scroll, whose callback receives false.
void RecyclingView::OnBeginDrag(PointerEventData& eventData) {
    EndSmooth(false);
    ScrollRect::OnBeginDrag(eventData);
}

void RecyclingView::LateUpdate() {
    if (smooth_.active) {
        // The base version is called on purpose: this class's StopMovement would end the smooth
        // scroll. It keeps leftover velocity from working against the animation.
        ScrollRect::StopMovement();
        // Unscaled time keeps the scroll running while game time is slowed or paused.
        smooth_.elapsed += Runtime::Current().Loop().UnscaledDeltaTime();
        const float t = std::min(1.0f, smooth_.elapsed / smooth_.duration);
        // Linear interpolation: from 0 to 400 over 0.5 seconds, after 0.2 seconds t is 0.4 and the
        // position 160.
        SetScrollPosition(smooth_.from + (smooth_.to - smooth_.from) * t);
        if (t >= 1.0f) EndSmooth(true);
    }
    ScrollRect::LateUpdate();
    // A viewport that changed length since the last pass may need more or fewer cells, even though
    // the content did not move.
    if (initialized_ && ViewportLength() != lastViewportLength_) Relayout();
}

// --- list ------------------------------------------------------------------------------------

void RecyclingListView::SetDefaultItemSize(float size) {
    CheckLength(size, "size");
    defaultSize_ = size;
}

void RecyclingListView::SetSpacing(float spacing) {
    if (!std::isfinite(spacing))
        throw ArgumentOutOfRangeException("spacing", std::to_string(spacing), "The spacing must be finite.");
    spacing_ = spacing;
    dirty_ = true;
}

void RecyclingListView::OnCountChanged() {
    // Items that remain keep their sizes by index, and only added ones get the default. Changing
    // the default later therefore does not touch existing entries.
    sizes_.resize(static_cast<size_t>(ItemCount()), defaultSize_);
    dirty_ = true;
}

float RecyclingListView::ItemSize(int index) const {
    if (index < 0 || index >= ItemCount())
        throw ArgumentOutOfRangeException("index", std::to_string(index), "The index must be an item.");
    const size_t i = static_cast<size_t>(index);
    // sizes_ can be shorter than the count before Start, because ResetItems then returns before
    // OnCountChanged.
    return i < sizes_.size() ? sizes_[i] : defaultSize_;
}

void RecyclingListView::SetItemSize(int index, float size) {
    CheckLength(size, "size");
    if (index < 0 || index >= ItemCount())
        throw ArgumentOutOfRangeException("index", std::to_string(index), "The index must be an item.");
    if (sizes_.size() < static_cast<size_t>(ItemCount()))
        sizes_.resize(static_cast<size_t>(ItemCount()), defaultSize_);
    sizes_[static_cast<size_t>(index)] = size;
    dirty_ = true;
    Relayout();
}

// Recomputes the start and end of each item only after a change, so repeated queries are cheap.
// The sums run in double to limit rounding error over long lists.
void RecyclingListView::Rebuild() const {
    if (!dirty_) return;
    const size_t n = static_cast<size_t>(ItemCount());
    starts_.resize(n);
    ends_.resize(n);
    double at = PaddingStart();
    for (size_t i = 0; i < n; ++i) {
        const double size = i < sizes_.size() ? sizes_[i] : defaultSize_;
        starts_[i] = at;
        ends_[i] = at + size;
        at += size + spacing_;
    }
    dirty_ = false;
}

float RecyclingListView::ItemStart(int index) const {
    Rebuild();
    if (index < 0 || static_cast<size_t>(index) >= starts_.size())
        throw ArgumentOutOfRangeException("index", std::to_string(index), "The index must be an item.");
    return static_cast<float>(starts_[static_cast<size_t>(index)]);
}

float RecyclingListView::ItemsLength() const {
    Rebuild();
    if (ends_.empty()) return PaddingStart() + PaddingEnd();
    // The last end already contains the start padding, and no spacing follows the last item.
    return static_cast<float>(ends_.back()) + PaddingEnd();
}

// The first item is the first one ending after from, the last is the last one starting before to.
// With sizes of 100 and spacing 10, the range 100 to 330 gives items 1 and 2; items merely
// touching a limit are left out. The binary searches need ascending starts and ends, so no size
// plus spacing may be negative.
void RecyclingListView::VisibleRange(float from, float to, int& first, int& last) const {
    Rebuild();
    first = static_cast<int>(std::upper_bound(ends_.begin(), ends_.end(), static_cast<double>(from)) -
                             ends_.begin());
    last = static_cast<int>(std::lower_bound(starts_.begin(), starts_.end(), static_cast<double>(to)) -
                            starts_.begin()) -
           1;
}

void RecyclingListView::PlaceCell(CellHolder& cell) {
    RectTransform* rect = cell.RootRect();
    if (!rect) return;
    const float start = ItemStart(cell.ItemIndex());
    const float size = ItemSize(cell.ItemIndex());
    if (IsVerticalScroll()) {
        rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta({0.0f, size});
        // The start is negated because y points up while the items run down from the top.
        rect->SetAnchoredPosition({0.0f, -start});
    } else {
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        rect->SetPivot({0.0f, 0.5f});
        rect->SetSizeDelta({size, 0.0f});
        rect->SetAnchoredPosition({start, 0.0f});
    }
}

// --- grid ------------------------------------------------------------------------------------

void RecyclingGridView::SetCellSize(Vector2 size) {
    CheckLength(size, "cellSize");
    cellSize_ = size;
}

void RecyclingGridView::SetSpacing(Vector2 spacing) {
    CheckLength(spacing, "spacing");
    spacing_ = spacing;
}

void RecyclingGridView::SetCellsPerLine(int cells) {
    if (cells < 0)
        throw ArgumentOutOfRangeException("cells", std::to_string(cells), "The count must be 0 or more.");
    cellsPerLine_ = cells;
}

// A fixed count wins; otherwise as many cells as fit, at least one. The spacing is added to the
// available width because the last cell needs none after it: 320 wide with cells of 100 and
// spacing 10 gives 330 / 110 = 3.
int RecyclingGridView::Lanes() const {
    if (cellsPerLine_ > 0) return cellsPerLine_;
    const Vector2 size = Viewport().GetRect().Size();
    const float across = IsVerticalScroll() ? size.x : size.y;
    const float step = Across(cellSize_) + Across(spacing_);
    if (!(step > 0.0f)) return 1;
    return std::max(1, ToIndex(std::floor((across + Across(spacing_)) / step), 1, 1 << 20));
}

int RecyclingGridView::Lines() const {
    const int lanes = Lanes();
    // Rounds up so that a partly filled line counts: 10 items in 3 lanes make 4 lines.
    return (ItemCount() + lanes - 1) / lanes;
}

float RecyclingGridView::ItemStart(int index) const {
    const int line = index / Lanes();
    return PaddingStart() + static_cast<float>(line) * (Along(cellSize_) + Along(spacing_));
}

float RecyclingGridView::ItemsLength() const {
    const int lines = Lines();
    if (lines == 0) return PaddingStart() + PaddingEnd();
    return PaddingStart() + PaddingEnd() + static_cast<float>(lines) * Along(cellSize_) +
           static_cast<float>(lines - 1) * Along(spacing_);
}

void RecyclingGridView::VisibleRange(float from, float to, int& first, int& last) const {
    const int lines = Lines();
    const int lanes = Lanes();
    const double step = static_cast<double>(Along(cellSize_)) + Along(spacing_);
    const double cell = Along(cellSize_);
    const double start = PaddingStart();
    if (lines == 0) {
        first = 0;
        last = -1;
        return;
    }
    // These defaults cover all lines and remain when the step is 0, where dividing by it is
    // impossible.
    int firstLine = 0, lastLine = lines - 1;
    if (step > 0.0) {
        // Line L covers [start + L * step, start + L * step + cell).
        firstLine = ToIndex(std::floor((from - start - cell) / step) + 1.0, 0, lines);
        lastLine = ToIndex(std::ceil((to - start) / step) - 1.0, -1, lines - 1);
    }
    first = firstLine * lanes;
    // The last line may be only partly filled, so the index is cut off at the final item.
    last = std::min(ItemCount() - 1, (lastLine + 1) * lanes - 1);
}

void RecyclingGridView::PlaceCell(CellHolder& cell) {
    RectTransform* rect = cell.RootRect();
    if (!rect) return;
    const int lanes = Lanes();
    const int lane = cell.ItemIndex() % lanes;
    const float along = ItemStart(cell.ItemIndex());
    const float across = static_cast<float>(lane) * (Across(cellSize_) + Across(spacing_));
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect->SetPivot({0.0f, 1.0f});
    rect->SetSizeDelta(cellSize_);
    rect->SetAnchoredPosition(IsVerticalScroll() ? Vector2(across, -along) : Vector2(along, -across));
}

}  // namespace Engine::UI
