#pragma once
// The build-information label: when it starts it writes the build text into the rich-text label
// on its own object and hides the object.
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/Text.h"

namespace Grundwerk::Scripts::Utilities {

class GameInfoLabel final : public Engine::Component {
public:
    // The label found at start; empty before it and when the object has none.
    const Engine::Handle<Engine::UI::Text>& GameInfoText() const { return gameInfoText; }

protected:
    // An object without a label is hidden all the same, and the missing label is an error
    // (InvalidOperationException, logged by the engine).
    void Start() override;

private:
    Engine::Handle<Engine::UI::Text> gameInfoText;
};

}  // namespace Grundwerk::Scripts::Utilities
