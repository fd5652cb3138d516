/*
 * Arranges children in equal cells and, separately, lets an object take the size its own content
 * asks for. The grid first reports how much room it wants on an axis, then places its children in
 * the size it was given. Its vertical request depends on the columns that fit the current width,
 * so the horizontal pass must be finished before the vertical one starts. Setters store a value
 * and mark the layout dirty, leaving the work to a later pass.
 */
#include "engine/UI/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/UI/LayoutUtility.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiSystem.h"

namespace Engine::UI {

namespace {
void CheckSize(Vector2 v, const char* name) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || v.x < 0.0f || v.y < 0.0f)
        throw ArgumentOutOfRangeException(name, v.ToString(),
                                          "Both components must be finite and not negative.");
}
// Rounds up for lines that are partly filled: 7 children at 3 per line give (7 + 2) / 3 = 3 lines,
// and 0 children give 0.
int CeilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}
}  // namespace

void GridLayoutGroup::SetCellSize(Vector2 size) {
    CheckSize(size, "cellSize");
    if (size == cellSize_) return;
    cellSize_ = size;
    MarkDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    CheckSize(spacing, "spacing");
    if (spacing == spacing_) return;
    spacing_ = spacing;
    MarkDirty();
}
void GridLayoutGroup::SetStartCorner(Corner corner) {
    if (corner == startCorner_) return;
    startCorner_ = corner;
    MarkDirty();
}
void GridLayoutGroup::SetStartAxis(StartAxis axis) {
    if (axis == startAxis_) return;
    startAxis_ = axis;
    MarkDirty();
}
void GridLayoutGroup::SetConstraint(Constraint constraint) {
    if (constraint == constraint_) return;
    constraint_ = constraint;
    MarkDirty();
}
void GridLayoutGroup::SetConstraintCount(int count) {
    if (count < 1)
        throw ArgumentOutOfRangeException("count", std::to_string(count),
                                          "The constraint count must be at least 1.");
    if (count == constraintCount_) return;
    constraintCount_ = count;
    MarkDirty();
}

int GridLayoutGroup::FittingCells(int axis) const {
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const float step = cellSize_[axis] + spacing_[axis];
    // Cells and spacing that are both zero would divide by zero below, so a very large count puts
    // the children on one line.
    if (step <= 0.0f) return 1 << 20;
    // n cells need n - 1 gaps, so one extra spacing makes the room a multiple of the step. A width
    // of 320 with cells of 100, spacing 10 and no padding gives 330 / 110 = 3. The small addition
    // keeps a rounding loss from dropping a cell that fits exactly.
    const float room = SelfRect().GetRect().Size()[axis] - padding + spacing_[axis] + 0.001f;
    const float fit = std::floor(room / step);
    // At least one cell is reported even when none fits, which also keeps later divisions valid.
    // The upper cap comes before the cast because converting a float too large for int is
    // undefined.
    return fit < 1.0f ? 1 : (fit > 1.0e6f ? 1000000 : static_cast<int>(fit));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call fills children_, which the counts here and the three later steps rely on.
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(children_.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, constraintCount_);
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square block: 7 children
        // ask for ceil(2.65) = 3 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    }
    const float padding = static_cast<float>(Padding().Horizontal());
    const float step = cellSize_.x + spacing_.x;
    // Each column is counted with a gap, so one spacing is taken back. Three columns of 100 with
    // spacing 10 and no padding ask for 330 - 10 = 320. The negative flexible value makes no claim
    // on spare room.
    SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - spacing_.x,
                          padding + step * static_cast<float>(preferredColumns) - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(children_.size());
    int rows = 0;
    if (constraint_ == Constraint::FixedColumnCount)
        rows = CeilDiv(n, constraintCount_);
    else if (constraint_ == Constraint::FixedRowCount)
        rows = constraintCount_;
    else
        rows = CeilDiv(n, FittingCells(0));
    const float space = static_cast<float>(Padding().Vertical()) +
                        (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    for (auto& h : children_)
        if (RectTransform* child = h.Get()) {
            // Widths now; positions with the vertical pass, which knows the rows.
            SetChildAlongAxis(*child, 0, 0.0f, cellSize_.x);
        }
}

void GridLayoutGroup::SetLayoutVertical() {
    const int n = static_cast<int>(children_.size());
    if (n == 0) return;
    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        cellsY = CeilDiv(n, cellsX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = FittingCells(0);
        cellsY = FittingCells(1);
    }
    // Relies on the order of Corner: the remainder tells right from left and the quotient lower
    // from upper. LowerLeft is 2, giving cornerX 0 and cornerY 1.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis_ == StartAxis::Horizontal) {
        perMainAxis = cellsX;
        // Capped by the number of children, so that alignment works on cells in use. Two children
        // in a five-column grid count as 2 columns, not 5.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
    }
    const Vector2 required{
        static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
        static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
    // StartOffset adds the padding itself, so the required size holds only cells and the gaps
    // between them.
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        RectTransform* child = children_[static_cast<size_t>(i)].Get();
        // The index still advances past a child that is gone, so its cell stays empty and the
        // others keep their places until the list is rebuilt.
        if (!child) continue;
        int x, y;
        if (startAxis_ == StartAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the column for a right-hand start: of 3 columns, 0 becomes 2. Rows are mirrored
        // in the same way for a lower start.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                          cellSize_.x);
        SetChildAlongAxis(*child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                          cellSize_.y);
    }
}

// --- ContentSizeFitter -------------------------------------------------------------------------

void ContentSizeFitter::OnAttached() {
    RequireRectTransform(GetGameObject());
}
void ContentSizeFitter::OnEnable() {
    Runtime::Current().Ui().MarkLayoutDirty();
}
void ContentSizeFitter::OnDisable() {
    Runtime::Current().Ui().MarkLayoutDirty();
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (mode == fit_[0]) return;
    fit_[0] = mode;
    Runtime::Current().Ui().MarkLayoutDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (mode == fit_[1]) return;
    fit_[1] = mode;
    Runtime::Current().Ui().MarkLayoutDirty();
}

void ContentSizeFitter::Fit(int axis) {
    // An unconstrained axis is left alone, so its size stays with whatever else sets it.
    if (fit_[axis] == FitMode::Unconstrained) return;
    RectTransform& rect = RequireRectTransform(GetGameObject());
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    const float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, a)
                                                      : LayoutUtility::GetPreferredSize(rect, a);
    rect.SetSizeWithCurrentAnchors(a, size);
}

}  // namespace Engine::UI
