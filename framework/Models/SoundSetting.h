#pragma once
// The player's sound settings, a saved record. Each value is reactive: the audio service follows
// MusicValue and SoundValue once the saved user data is loaded; the settings screen changes them.
#include <boost/describe.hpp>

#include "engine/Kernel/ReactiveProperty.h"
#include "framework/Utilities/UserData/ILocalData.h"

namespace Grundwerk::Scripts::Models {

class SoundSetting final : public Interfaces::ILocalData {
public:
    Engine::ReactiveProperty<bool> MasterVolume{true};
    Engine::ReactiveProperty<bool> MuteMusic{false};
    Engine::ReactiveProperty<bool> MuteSound{false};
    // 0..1.
    Engine::ReactiveProperty<float> MusicValue{1.0f};
    Engine::ReactiveProperty<float> SoundValue{1.0f};

    SoundSetting() = default;
    SoundSetting(const SoundSetting&) = default;
    SoundSetting& operator=(const SoundSetting&) = default;

    // The first-run values are those of the constructor.
    void Init() override {}

    BOOST_DESCRIBE_CLASS(SoundSetting, (Interfaces::ILocalData),
                         (MasterVolume, MuteMusic, MuteSound, MusicValue, SoundValue), (), ())
};

}  // namespace Grundwerk::Scripts::Models
