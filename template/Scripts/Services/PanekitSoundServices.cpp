/*
 * Turns win, lose and click cues, caller-chosen sound keys and play lists into calls on one shared
 * audio service. The three cue methods ask the virtual key getters on each call and pass the
 * answer to PlaySound, so a subclass that overrides only a getter changes what is heard.
 */
#include "template/Scripts/Services/PanekitSoundServices.h"

#include "engine/Kernel/Errors.h"

namespace Lorvane::Panekit::Panekit::Services {

PanekitSoundServices::PanekitSoundServices(
    std::shared_ptr<Grundwerk::Scripts::Utilities::IAudioService> audioService_)
    : audioService(std::move(audioService_)) {
    if (!audioService) throw Engine::ArgumentNullException("audioService");
}

void PanekitSoundServices::PlaySoundWin() {
    PlaySound(KeySoundWin());
}

void PanekitSoundServices::PlaySoundLose() {
    PlaySound(KeySoundLose());
}

void PanekitSoundServices::PlaySoundClick() {
    PlaySound(KeySoundClick());
}

void PanekitSoundServices::PlaySound(const std::string& key) {
    audioService->PlaySound(key, false, 1.0f, 1.0f);
}

void PanekitSoundServices::StopSound(const std::string&) {
    audioService->StopAllSound();
}

void PanekitSoundServices::PlayMusic(const std::string& playList) {
    audioService->PlayPlayList(playList, false, 1.0f, 1.0f, false);
    // Recorded after the service call, so a play list whose start throws does not become the
    // current one.
    currentPlayList = playList;
}

}  // namespace Lorvane::Panekit::Panekit::Services
