#pragma once
// Grows or shrinks its own UI rectangle by as much as a layout group's preferred size exceeds a
// reference rectangle (usually the group's own), on the axes asked for, within bounds. Works
// inside the engine's layout passes; without its target it does nothing.
#include <boost/describe.hpp>

#include "engine/Scene/Handle.h"
#include "engine/UI/LayoutGroup.h"
#include "engine/UI/RectTransform.h"
#include "framework/UIModule/Utilities/UILayoutElement/SelfSizingElement.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement {

class FollowLayoutElementPreferredSize final : public SelfSizingElement {
public:
    Engine::Handle<Engine::UI::LayoutGroup> target;
    Engine::Handle<Engine::UI::RectTransform> targetRect;

    Engine::UI::RectTransform* TargetRect() const { return targetRect.Get(); }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    bool HasSource() const override { return target.Get() != nullptr; }

private:
    BOOST_DESCRIBE_CLASS(FollowLayoutElementPreferredSize, (SelfSizingElement), (target, targetRect), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement
