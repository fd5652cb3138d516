#pragma once
// Children in a grid of equal cells, filled from a start corner along a start axis. The cells
// per row (or column) come from the constraint, or, when flexible, from as many as fit in the
// group's width (height) less the padding. The block of cells is placed by the child alignment.
// Every child gets the cell size.
#include "engine/Math/Vector2.h"
#include "engine/UI/LayoutGroup.h"

namespace Engine::UI {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    // Finite, not negative (ArgumentOutOfRangeException).
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner);
    StartAxis GetStartAxis() const { return startAxis_; }
    void SetStartAxis(StartAxis axis);
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint constraint);
    // At least 1 (ArgumentOutOfRangeException).
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    int FittingCells(int axis) const;

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Corner startCorner_ = Corner::UpperLeft;
    StartAxis startAxis_ = StartAxis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its own rectangle to what its layout elements ask (minimum or preferred), per axis.
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace Engine::UI
