#pragma once
// Keeps its UI rectangle inside the screen's safe area (away from notches and rounded corners):
// the rectangle's anchors follow the safe area, on each axis only when asked (conformX,
// conformY). Checked every frame; applied again only when the safe area or the screen's size
// changed. An object without a UI rectangle is reported and destroyed.
#include <boost/describe.hpp>

#include "engine/Math/Rect.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/RectTransform.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff {

class SafeArea final : public Engine::Component {
public:
    bool conformX = true;
    bool conformY = true;

    // The screen's safe area, in pixels.
    static Engine::Rect GetSafeArea();
    // The safe area last applied ((0, 0, 0, 0) before the first).
    const Engine::Rect& LastSafeArea() const { return lastSafeArea; }
    Engine::UI::RectTransform* Panel() const { return panel.Get(); }

    void Refresh();
    void ApplySafeArea(Engine::Rect r);

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Rect lastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};
    // The anchors are fractions of the screen: a new screen size needs them again.
    int lastScreenWidth = 0;
    int lastScreenHeight = 0;
    Engine::Handle<Engine::UI::RectTransform> panel;
    BOOST_DESCRIBE_CLASS(SafeArea, (Engine::Component), (conformX, conformY), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff
