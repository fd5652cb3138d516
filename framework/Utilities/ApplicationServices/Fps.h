#pragma once
// The frame-time overlay: a smoothed frame time and, on each drawing pass, a label with the
// milliseconds per frame and the frames per second across the top of the screen.
//
// The engine has no immediate-mode drawing: the drawing pass is this component's LateUpdate,
// which comes after every Update of the frame; it computes the label (text, rectangle, font
// size, alignment, colour) and keeps it for a renderer to draw (Label()).
//
// It hides its own object when it starts; nothing is smoothed or drawn until something
// activates the object again.
#include <optional>
#include <string>

#include "engine/Math/Color.h"
#include "engine/Math/Rect.h"
#include "engine/Scene/Component.h"
#include "engine/UI/UiTypes.h"

namespace Grundwerk::Scripts::Utilities::Extension {

// What one drawing pass draws. The rectangle is in GUI space: origin at the top left, y down.
struct FpsLabel {
    Engine::Rect rect;
    int fontSize = 0;
    Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::UpperLeft;
    Engine::Color color;
    std::string text;
};

class Fps final : public Engine::Component {
public:
    // Smoothing factor of the frame time.
    static constexpr float kSmoothing = 0.1f;

    // Seconds, smoothed; 0 until the first frame is counted.
    float DeltaTime() const { return deltaTime; }
    const Engine::Color& TextColor() const { return c; }
    // The label of the last drawing pass; none before the first one.
    const std::optional<FpsLabel>& Label() const { return label; }

    // The label's text for a smoothed frame time: "16.7 ms (60 fps)".
    static std::string LabelText(float smoothedDeltaTime);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    float deltaTime = 0.0f;
    Engine::Color c{1.0f, 0.0f, 0.0f, 1.0f};
    std::optional<FpsLabel> label;
};

}  // namespace Grundwerk::Scripts::Utilities::Extension
