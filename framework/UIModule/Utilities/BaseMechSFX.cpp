/*
 * Plays a sound effect by name through the shared audio service, and can take that name from a
 * clip. An empty name or an absent service ends in an error log entry instead of a sound.
 */
#include "framework/UIModule/Utilities/BaseMechSFX.h"

#include "engine/Kernel/Log.h"
#include "engine/Scene/GameObject.h"
#include "framework/Utilities/AudioService.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

void BaseMechSFX::OnPlaySfx() {
    if (sfxName.empty()) {
        Engine::Debug::LogError(GetGameObject().Name() + " missing sfx");
        return;
    }
    if (auto* audio = Grundwerk::Scripts::Utilities::AudioService::Instance()) {
        audio->PlaySound(sfxName);
    } else {
        Engine::Debug::LogError("No audio service to play " + sfxName + " for " + GetGameObject().Name());
    }
}

void BaseMechSFX::ConvertClipToString() {
    if (!sfxClip) return;
    sfxName = sfxClip->Name();
    sfxClip.reset();
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities
