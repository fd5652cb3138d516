#pragma once
// The base of layout groups: they size and place their children (the active ones with a rect
// transform that do not ignore layout, in sibling order) inside their own rectangle less the
// padding, and report the size they need as a layout element (priority 0).
//
// Children are anchored to the group's top-left corner on each axis the group places. Child
// alignment decides where children sit when they take less room than there is.
#include <optional>
#include <vector>

#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/UiTypes.h"

namespace Engine::UI {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& padding);
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }
    int LayoutPriority() const override { return 0; }

    // The children the group lays out, as of the last layout pass.
    std::vector<RectTransform*> RectChildren() const;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

    void MarkDirty();
    RectTransform& SelfRect() const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMin(int axis) const { return totalMin_[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
    // 0, 0.5 or 1: where on the axis the alignment puts content.
    float AlignmentOnAxis(int axis) const;
    // The start of content that needs `required` (without padding), after alignment.
    float StartOffset(int axis, float required) const;
    // Anchors the child to the top or left edge, `position` from it, with `size` (or its own).
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, std::optional<float> size);

    std::vector<Handle<RectTransform>> children_;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    float totalMin_[2] = {0.0f, 0.0f};
    float totalPreferred_[2] = {0.0f, 0.0f};
    float totalFlexible_[2] = {0.0f, 0.0f};
};

// Children in a row (horizontal) or a column (vertical), `spacing` apart.
//
// On the main axis each child gets its minimum, its preferred size once there is room for every
// preferred size (in between, all move from minimum toward preferred together), and a share of
// the remaining room by its flexible size; when nothing is flexible, the row keeps its preferred
// length and is placed by the alignment. Across, a child fills the inner size (within its minimum
// and, unless flexible, its preferred size). With control-child-size off on an axis, the group
// leaves the child's size as it is and only places it; force-expand makes every child at least
// flexible 1 on that axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool value);
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool value);
    bool ChildControlWidth() const { return controlSize_[0]; }
    void SetChildControlWidth(bool value);
    bool ChildControlHeight() const { return controlSize_[1]; }
    void SetChildControlHeight(bool value);

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

private:
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

    bool vertical_;
    float spacing_ = 0.0f;
    bool forceExpand_[2] = {true, true};
    bool controlSize_[2] = {true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
};

}  // namespace Engine::UI
