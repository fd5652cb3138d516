/*
 * Keeps an on/off value and, through a group, makes toggles exclusive. Clicks and setters end in
 * Toggle::Set, which tells the group when an enabled toggle turns on; the group then calls
 * Set(false) on the other members. Both sides refer to each other by handles, and joining,
 * enabling and destruction keep the group's list current.
 */
#include "engine/UI/Toggle.h"

#include <algorithm>

namespace Engine::UI {

void Toggle::Set(bool value, bool notify) {
    if (value == isOn_) return;
    isOn_ = value;
    // Only turning on informs the group, so the Set(false) calls it makes do not come back to it.
    // Switching from A to B runs A's callback first, then B's.
    if (ToggleGroup* group = group_.Get(); group && isOn_ && IsActiveAndEnabled())
        group->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

ToggleGroup* Toggle::Group() const {
    return group_.Get();
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = group;
    if (group) {
        group->Register(*this);
        if (isOn_ && IsActiveAndEnabled()) group->NotifyToggleOn(*this);
    }
}

bool Toggle::Click() {
    if (!CanReact()) return false;
    ToggleGroup* group = group_.Get();
    // Only clicks obey this rule; SetIsOn(false) can still leave the group with none on.
    if (isOn_ && group && !group->AllowSwitchOff()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
    Click();
}

// Set skips the group while the toggle is disabled, so one turned on meanwhile claims its place
// here.
void Toggle::OnEnable() {
    if (ToggleGroup* group = group_.Get()) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.Get()) group->Unregister(*this);
}

void ToggleGroup::Register(Toggle& toggle) {
    Handle<Toggle> h(&toggle);
    // Registering is repeated on each enable, so duplicates are filtered.
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    Handle<Toggle> h(&toggle);
    std::erase(toggles_, h);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.Get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->IsOn() && t->IsActiveAndEnabled()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allow = allowSwitchOff_;
    allowSwitchOff_ = true;
    // Toggles() returns a separate vector, so callbacks that change membership do not disturb this
    // loop.
    for (Toggle* t : Toggles()) t->Set(false, sendCallback);
    allowSwitchOff_ = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (Toggle* t : Toggles())
        if (t != &toggle) t->Set(false, sendCallback);
}

}  // namespace Engine::UI
