#include "engine/Audio/AudioListener.h"

#include "engine/Audio/AudioMixer.h"

namespace Engine {

bool AudioListener::Pause() {
    return AudioMixer::Main().ListenerPaused();
}

void AudioListener::SetPause(bool paused) {
    AudioMixer::Main().SetListenerPaused(paused);
}

float AudioListener::Volume() {
    return AudioMixer::Main().ListenerVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioMixer::Main().SetListenerVolume(volume);
}

}  // namespace Engine
