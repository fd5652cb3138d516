#pragma once
// The common part of the self-sizing rectangles: a controller of its own UI rectangle that asks
// for a layout pass when enabled, disabled or made dirty, and keeps a size within bounds.
//
// The engine rebuilds every layout of the UI whenever any rectangle's size or any child list
// changes, so the passes follow those changes without hooks of their own.
#include <boost/describe.hpp>

#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Routine.h"
#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/RectTransform.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement {

class SelfSizingElement : public Engine::Component, public Engine::UI::ILayoutSelfController {
public:
    bool fitWidth = false;
    bool fitHeight = false;
    // A component not above 0 means no upper bound on that axis.
    Engine::Vector2 maxValue;
    Engine::Vector2 minValue;

    // Whether the passes may size the rectangle (decided when enabled).
    bool IsValid() const { return isValid; }
    // Asks for a layout pass: now, or at the end of the frame while a pass is running.
    void SetDirty();

    // `value` within [min, max] (min wins over a lower max, as a clamp does), or at least `min`
    // when max is not above 0.
    static float Clamp(float value, float min, float max);

protected:
    SelfSizingElement() = default;
    SelfSizingElement(const SelfSizingElement& other)
        : Component(other),
          fitWidth(other.fitWidth),
          fitHeight(other.fitHeight),
          maxValue(other.maxValue),
          minValue(other.minValue) {}
    bool WantsFrameCalls() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    // Whether the source of the preferred size is set.
    virtual bool HasSource() const = 0;

    // The own rectangle, found on first use.
    Engine::UI::RectTransform* SelfRect();

    bool isValid = false;

private:
    Engine::Routine MarkAtEndOfFrame();

    Engine::Handle<Engine::UI::RectTransform> rectTransform;
    BOOST_DESCRIBE_CLASS(SelfSizingElement, (Engine::Component), (fitWidth, fitHeight, maxValue, minValue),
                         (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement
