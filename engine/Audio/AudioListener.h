#pragma once
// The ears of the scene. Its static operations are the global audio switches of the mixer
// (AudioMixer.h): a pause that holds every voice, and a volume that scales everything heard.
// Headless, a scene needs no listener component for the mixer to run.
#include "engine/Scene/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    static bool Pause();
    static void SetPause(bool paused);
    // 0..1, clamped; NaN throws ArgumentException.
    static float Volume();
    static void SetVolume(float volume);

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Engine
