#pragma once
// An on/off switch. A click flips it; in a toggle group, turning one on turns the others off,
// and unless the group allows switching off, a click cannot turn off the toggle that is on.
#include <vector>

#include "engine/Scene/Handle.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/UiEvent.h"

namespace Engine::UI {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Changes the value (and the group's other toggles); onValueChanged runs when it changed.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* Group() const;
    // Joins a group (none leaves it); a toggle that is on turns the group's others off.
    void SetGroup(ToggleGroup* group);

    // Flips the toggle as a click does, when it can react; says whether it did.
    bool Click();
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

    // The members that are on (active and enabled ones).
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    // Turns every member off, with or without their callbacks.
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns every member but `toggle` off (a toggle that turned on calls it).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    std::vector<Toggle*> Toggles() const;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);

    bool allowSwitchOff_ = false;
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace Engine::UI
