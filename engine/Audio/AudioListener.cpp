/*
 * Forwards the global pause and volume to the current runtime's mixer, which holds the state, so
 * values last as long as that mixer and not any component.
 */
#include "engine/Audio/AudioListener.h"

#include "engine/Audio/AudioMixer.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

bool AudioListener::Pause() {
    return Runtime::Current().Mixer().ListenerPaused();
}

void AudioListener::SetPause(bool paused) {
    Runtime::Current().Mixer().SetListenerPaused(paused);
}

float AudioListener::Volume() {
    return Runtime::Current().Mixer().ListenerVolume();
}

void AudioListener::SetVolume(float volume) {
    Runtime::Current().Mixer().SetListenerVolume(volume);
}

}  // namespace Engine
