#pragma once
// The template's sound keys for win, lose and click, and sounds and music played through the
// framework's audio service. A game changes the keys by binding a subclass.
#include <memory>
#include <string>

#include "framework/Utilities/IAudioService.h"

namespace Lorvane::Panekit::Panekit::Services {

class PanekitSoundServices {
public:
    explicit PanekitSoundServices(std::shared_ptr<Grundwerk::Scripts::Utilities::IAudioService> audioService);
    virtual ~PanekitSoundServices() = default;
    PanekitSoundServices(const PanekitSoundServices&) = delete;
    PanekitSoundServices& operator=(const PanekitSoundServices&) = delete;

    virtual std::string KeySoundWin() const { return "victory"; }
    virtual std::string KeySoundLose() const { return "lose"; }
    virtual std::string KeySoundClick() const { return "click_button"; }
    virtual void PlaySoundWin();
    virtual void PlaySoundLose();
    virtual void PlaySoundClick();

    // Once, not looped, at full volume, with a 1 s fade.
    void PlaySound(const std::string& key);
    // Stops every playing sound, looping or not; the key is not used and the music plays on.
    void StopSound(const std::string& key);
    // Starts the play list (not random, full volume, 1 s fade, not kept across scenes) and
    // remembers it.
    void PlayMusic(const std::string& playList);

    // The last play list started through PlayMusic; empty until then.
    const std::string& CurrentPlayList() const { return currentPlayList; }

private:
    std::shared_ptr<Grundwerk::Scripts::Utilities::IAudioService> audioService;
    std::string currentPlayList;
};

}  // namespace Lorvane::Panekit::Panekit::Services
