/*
 * Sets the canvas scaler's match value once, in Awake, from the screen's size at that moment.
 */
#include "framework/UIModule/Utilities/UIStuff/ScaleScreenRatio.h"

#include "engine/Kernel/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Screen.h"
#include "engine/UI/CanvasScaler.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff {

float ScaleScreenRatio::MatchFor(int width, int height) {
    // A square screen is judged by the portrait standard.
    const float standard = width > height ? LandscapeStandardScreenRatio : PortraitStandardScreenRatio;
    // The screen's sides are positive (Screen::SetResolution refuses others).
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    // 1920 x 1080 gives about 1.78, under 1.8, so 0; 1080 x 1920 gives 0.5625, not under 0.56, so
    // 1.
    return ratio >= standard ? 1.0f : 0.0f;
}

void ScaleScreenRatio::Awake() {
    auto* scaler = GetComponent<Engine::UI::CanvasScaler>();
    if (!scaler) {
        Engine::Debug::LogError("Cannot scale by the screen ratio - no CanvasScaler found on " +
                                GetGameObject().Name());
        return;
    }
    scaler->SetMatchWidthOrHeight(MatchFor(Engine::Screen::Width(), Engine::Screen::Height()));
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff
