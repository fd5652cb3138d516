/*
 * Puts the build text into the label found on its own object, then deactivates that object, and
 * reports a missing label last.
 */
#include "framework/Utilities/ApplicationServices/GameInfoLabel.h"

#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"
#include "framework/Utilities/ApplicationServices/GameVersion.h"

namespace Grundwerk::Scripts::Utilities {

void GameInfoLabel::Start() {
    gameInfoText = GetComponent<Engine::UI::Text>();
    if (Engine::UI::Text* text = gameInfoText.Get())
        text->SetText(std::string(BuildScripts::Runtime::GameVersion::FullInfo()));
    // Hiding comes before the check below, so the throw cannot leave the object visible.
    GetGameObject().SetActive(false);
    if (!gameInfoText)
        throw Engine::InvalidOperationException("GameInfoLabel on '" + Name() +
                                                "' has no Text label on its object.");
}

}  // namespace Grundwerk::Scripts::Utilities
