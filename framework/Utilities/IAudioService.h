#pragma once
// Sound effects and background music by asset key. The play operations return at once and do
// their work once the clip and the source have arrived; a failure of that work is logged, not
// reported to the caller.
#include <string>

namespace Engine {
class AudioSource;
}

namespace Grundwerk::Scripts::Utilities {

class IAudioService {
public:
    virtual ~IAudioService() = default;

    // Plays the clip once on the caller's own source.
    virtual void PlaySound(const std::string& name, Engine::AudioSource& sender) = 0;
    // Plays the clip on a pooled source: once (the source goes back to its pool after the clip's
    // length), or looping until StopAllSound. A name that loops already is not started twice.
    virtual void PlaySound(const std::string& name, bool isLoop = false, float volumeScale = 1.0f,
                           float fadeSeconds = 1.0f) = 0;
    virtual void StopAllSound() = 0;
    virtual void StopAll() = 0;
    // The background music; the latest request wins over one still loading.
    virtual void PlayPlayList(const std::string& musicName, bool random = false, float volumeScale = 1.0f,
                              float fadeSeconds = 1.0f, bool persist = false) = 0;
    virtual void StopPlayList() = 0;
    virtual void SetPlayListTime(float time) = 0;
    virtual void SetPlayListPitch(float pitch) = 0;
    virtual void PausePlayList() = 0;
    virtual void ResumePlayList() = 0;
    virtual void StopAllPlayList() = 0;
    virtual void PauseEverything() = 0;
    virtual void ResumeEverything() = 0;
};

}  // namespace Grundwerk::Scripts::Utilities
