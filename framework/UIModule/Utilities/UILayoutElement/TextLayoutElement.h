#pragma once
// Sizes its own UI rectangle to a text's preferred size on the axes asked for, within bounds.
// Works inside the engine's layout passes; without its text it does nothing.
#include <boost/describe.hpp>

#include "engine/Scene/Handle.h"
#include "engine/UI/Text.h"
#include "framework/UIModule/Utilities/UILayoutElement/SelfSizingElement.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement {

class TextLayoutElement final : public SelfSizingElement {
public:
    Engine::Handle<Engine::UI::Text> text;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    bool HasSource() const override { return text.Get() != nullptr; }

private:
    BOOST_DESCRIBE_CLASS(TextLayoutElement, (SelfSizingElement), (text), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UILayoutElement
