/*
 * Turns an object's children into sizes and positions, one axis at a time (0 horizontal, 1
 * vertical). CalculateLayoutInputHorizontal gathers the children that take part, and later steps
 * reuse that list, so it must run first. For a row or column, CalcAlongAxis then stores the totals
 * of an axis, and SetChildrenAlongAxis reads them to share out the size the group really has.
 * Changing a setting only marks the layout dirty and moves nothing at once.
 */
#include "engine/UI/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Mathf.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/LayoutUtility.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiSystem.h"

namespace Engine::UI {

// --- LayoutGroup -------------------------------------------------------------------------------

void LayoutGroup::OnAttached() {
    RequireRectTransform(GetGameObject());
}
void LayoutGroup::OnEnable() {
    MarkDirty();
}
void LayoutGroup::OnDisable() {
    MarkDirty();
}

void LayoutGroup::MarkDirty() {
    Runtime::Current().Ui().MarkLayoutDirty();
}

RectTransform& LayoutGroup::SelfRect() const {
    return RequireRectTransform(GetGameObject());
}

void LayoutGroup::SetPadding(const RectOffset& padding) {
    if (padding == padding_) return;
    padding_ = padding;
    MarkDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (alignment == childAlignment_) return;
    childAlignment_ = alignment;
    MarkDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Rebuilt from scratch in child order, which is also the order of placement. Inactive
    // children, those without a RectTransform and those that ignore layout take up no room.
    children_.clear();
    Transform& self = GetTransform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        Transform& child = self.GetChild(i);
        if (!child.GetGameObject().ActiveInHierarchy()) continue;
        auto* rect = child.GetComponent<RectTransform>();
        if (!rect || LayoutUtility::IgnoresLayout(*rect)) continue;
        children_.emplace_back(rect);
    }
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (auto& h : children_)
        if (auto* r = h.Get()) out.push_back(r);
    return out;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    // Reads the anchor as a 3 by 3 table in row order, giving 0, 0.5 or 1 from the left or top.
    // Value 5 gives 5 % 3 = 2, so 1 across, and 5 / 3 = 1, so 0.5 down.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const {
    const float padding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float available = SelfRect().GetRect().Size()[axis];
    // `required` must exclude the padding, which is added here. With size 400, padding 10 left and
    // 30 right, and 300 required, 60 is left over; centred content starts at 10 + 30 = 40. A
    // negative surplus moves centred or end-aligned content back past the padding.
    const float surplus = available - (required + padding);
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position,
                                    std::optional<float> size) {
    // Without a size the child keeps its current length and is only moved. Positions count from
    // the left or top edge, so larger vertical positions lie lower.
    const float length = size ? *size : child.GetRect().Size()[axis];
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                        position, length);
}

// --- HorizontalOrVerticalLayoutGroup -----------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    // Negative spacing is accepted here and makes neighbours overlap.
    if (!std::isfinite(spacing))
        throw ArgumentOutOfRangeException("spacing", std::to_string(spacing), "The spacing must be finite.");
    if (spacing == spacing_) return;
    spacing_ = spacing;
    MarkDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool value) {
    if (value == forceExpand_[0]) return;
    forceExpand_[0] = value;
    MarkDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool value) {
    if (value == forceExpand_[1]) return;
    forceExpand_[1] = value;
    MarkDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool value) {
    if (value == controlSize_[0]) return;
    controlSize_[0] = value;
    MarkDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool value) {
    if (value == controlSize_[1]) return;
    controlSize_[1] = value;
    MarkDirty();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    if (controlSize_[axis]) {
        min = LayoutUtility::GetMinSize(child, a);
        preferred = LayoutUtility::GetPreferredSize(child, a);
        flexible = LayoutUtility::GetFlexibleSize(child, a);
    } else {
        // A child whose size is not controlled cannot shrink or grow, so its current length serves
        // as both minimum and preferred.
        min = preferred = child.GetRect().Size()[axis];
        flexible = 0.0f;
    }
    // Forced expansion gives a child a weight of at least 1 but keeps a larger one, so a weight of
    // 3 still gets three times the share.
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    // True when the axis is the one the children are not stacked along: horizontal for a vertical
    // group, vertical for a horizontal one. The largest child then decides the total; along the
    // stack the children add up.
    const bool across = vertical_ != (axis == 1);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    int count = 0;
    for (auto& h : children_) {
        RectTransform* child = h.Get();
        if (!child) continue;
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (across) {
            totalMin = std::max(totalMin, min + padding);
            totalPreferred = std::max(totalPreferred, preferred + padding);
            totalFlexible = std::max(totalFlexible, flexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
        ++count;
    }
    if (!across && count > 0) {
        // The loop adds a gap after each child, so the last one is removed. Three children of 50
        // with spacing 10 and padding 20 give 20 + 180 - 10 = 190. With no children there is no
        // gap to remove and the total is the padding.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // A child may prefer less than its minimum, so the preferred total is raised to the minimum
    // total, which keeps the interpolation range in SetChildrenAlongAxis from being negative.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = SelfRect().GetRect().Size()[axis];
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const float alignment = AlignmentOnAxis(axis);
    const bool across = vertical_ != (axis == 1);
    if (across) {
        const float inner = size - padding;
        for (auto& h : children_) {
            RectTransform* child = h.Get();
            if (!child) continue;
            float min, preferred, flexible;
            ChildSizes(*child, axis, min, preferred, flexible);
            // A flexible child fills the inner room and another stops at its preferred size, but
            // neither goes below its minimum. With size 200 and padding 20, a preferred 120 stays
            // 120, a flexible child gets 180, and a minimum of 190 overflows.
            const float required = std::max(min, std::min(inner, flexible > 0.0f ? size : preferred));
            const float start = StartOffset(axis, required);
            if (controlSize_[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float offset = (required - child->GetRect().Size()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offset, std::nullopt);
            }
        }
        return;
    }
    // When there is no surplus the stack starts at the leading padding, so anything that does not
    // fit runs out at the far end.
    float position = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float perFlexible = 0.0f;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0.0f) {
        // With nobody to take the spare room, the whole stack is aligned in it. Otherwise it is
        // divided by weight: 100 spare over weights 1 and 3 is 25 per unit, so 25 and 75.
        if (TotalFlexible(axis) == 0.0f)
            position = StartOffset(axis, TotalPreferred(axis) - padding);
        else
            perFlexible = surplus / TotalFlexible(axis);
    }
    float towardPreferred = 0.0f;
    // Equal totals would divide by zero, and the minimum is then already the right size. For a
    // size of 250 between 200 and 300 the factor is 0.5, so a child with minimum 50 and preferred
    // 100 gets 75.
    if (TotalMin(axis) != TotalPreferred(axis))
        towardPreferred = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    for (auto& h : children_) {
        RectTransform* child = h.Get();
        if (!child) continue;
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        const float childSize = min + (preferred - min) * towardPreferred + flexible * perFlexible;
        if (controlSize_[axis]) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            // childSize is the slot here, not the child's length. A child of 100 in a slot of 150
            // is moved by 25 when centred, and the next position still advances by the full slot.
            const float offset = (childSize - child->GetRect().Size()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, position + offset, std::nullopt);
        }
        position += childSize + spacing_;
    }
}

}  // namespace Engine::UI
