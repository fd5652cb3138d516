/*
 * Holds explicit size requests for one object and asks for a new layout whenever one of them
 * really changes. The six size setters share Set for checking and storing. Enabling or disabling
 * the component also requests layout, since its requests then start or stop counting.
 */
#include "engine/UI/LayoutElement.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiSystem.h"

namespace Engine::UI {

void LayoutElement::OnAttached() {
    RequireRectTransform(GetGameObject());
}
void LayoutElement::OnEnable() {
    Runtime::Current().Ui().MarkLayoutDirty();
}
void LayoutElement::OnDisable() {
    Runtime::Current().Ui().MarkLayoutDirty();
}

void LayoutElement::Set(float& field, float value, const char* name) {
    // Negative values pass on purpose, since they mean no request: -1 withdraws an earlier size,
    // whereas 0 is a size of its own. NaN and infinities are refused before they can spread
    // through the sums of a layout group.
    if (!std::isfinite(value))
        throw ArgumentOutOfRangeException(name, std::to_string(value), "The size must be finite.");
    if (field == value) return;
    field = value;
    Runtime::Current().Ui().MarkLayoutDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (value == ignoreLayout_) return;
    // A layout group tests this while gathering its children, so the change shows after its next
    // horizontal calculation.
    ignoreLayout_ = value;
    Runtime::Current().Ui().MarkLayoutDirty();
}
void LayoutElement::SetMinWidth(float value) {
    Set(minWidth_, value, "minWidth");
}
void LayoutElement::SetMinHeight(float value) {
    Set(minHeight_, value, "minHeight");
}
void LayoutElement::SetPreferredWidth(float value) {
    Set(preferredWidth_, value, "preferredWidth");
}
void LayoutElement::SetPreferredHeight(float value) {
    Set(preferredHeight_, value, "preferredHeight");
}
void LayoutElement::SetFlexibleWidth(float value) {
    Set(flexibleWidth_, value, "flexibleWidth");
}
void LayoutElement::SetFlexibleHeight(float value) {
    Set(flexibleHeight_, value, "flexibleHeight");
}
void LayoutElement::SetLayoutPriority(int priority) {
    if (priority == priority_) return;
    priority_ = priority;
    Runtime::Current().Ui().MarkLayoutDirty();
}

}  // namespace Engine::UI
