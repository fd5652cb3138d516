#include "framework/Utilities/ApplicationServices/Fps.h"

#include <cstdint>
#include <limits>

#include "engine/Kernel/Format.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Screen.h"

namespace Grundwerk::Scripts::Utilities::Extension {

std::string Fps::LabelText(float smoothedDeltaTime) {
    const float msec = smoothedDeltaTime * 1000.0f;
    // No frame counted yet (or a stopped clock): infinitely many per second, not a division by 0.
    const float fps =
        smoothedDeltaTime > 0.0f ? 1.0f / smoothedDeltaTime : std::numeric_limits<float>::infinity();
    return Engine::Format("{0:0.0} ms ({1:0.} fps)", msec, fps);
}

void Fps::Start() {
    GetGameObject().SetActive(false);
}

void Fps::Update() {
    deltaTime += (Engine::Time::DeltaTime() - deltaTime) * kSmoothing;
}

void Fps::LateUpdate() {
    const int w = Engine::Screen::Width();
    const int h = Engine::Screen::Height();
    // Whole pixels, as integer arithmetic gives them (1920 -> 38); wide enough for any height.
    const int size = static_cast<int>(int64_t{h} * 2 / 100);
    FpsLabel next;
    next.rect = Engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(size));
    next.fontSize = size;
    next.alignment = Engine::UI::TextAnchor::UpperLeft;
    next.color = c;
    next.text = LabelText(deltaTime);
    label = std::move(next);
}

}  // namespace Grundwerk::Scripts::Utilities::Extension
