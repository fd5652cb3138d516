#pragma once
// Sizes an object asks of its parent's layout group. A negative value (the default) leaves the
// size to the object's other layout elements (text, image, nested groups). Priority 1, above
// those (0).
#include "engine/Scene/Component.h"
#include "engine/UI/LayoutInterfaces.h"

namespace Engine::UI {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);
    float MinWidth() const override { return minWidth_; }
    void SetMinWidth(float value);
    float MinHeight() const override { return minHeight_; }
    void SetMinHeight(float value);
    float PreferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value);
    float PreferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value);
    float FlexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value);
    float FlexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value);
    int LayoutPriority() const override { return priority_; }
    void SetLayoutPriority(int priority);

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(float& field, float value, const char* name);

    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f, minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f, preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f, flexibleHeight_ = -1.0f;
    int priority_ = 1;
};

}  // namespace Engine::UI
