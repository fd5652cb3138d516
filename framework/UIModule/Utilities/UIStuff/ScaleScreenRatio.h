#pragma once
// Chooses, once when created, what the canvas scaler beside it matches: the height on screens at
// least as wide (for their orientation) as the standard ratio, the width on narrower ones.
#include "engine/Scene/Component.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff {

class ScaleScreenRatio final : public Engine::Component {
public:
    // Width divided by height.
    static constexpr float LandscapeStandardScreenRatio = 1.8f;
    static constexpr float PortraitStandardScreenRatio = 0.56f;

    // 1 (match height) or 0 (match width) for a screen of this size.
    static float MatchFor(int width, int height);

protected:
    bool WantsFrameCalls() const override { return false; }
    void Awake() override;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff
