#pragma once
// A component that plays one sound effect, by its name in the audio service, through the shared
// audio service (AudioService::Instance(): these components are placed in scenes without
// injection). A missing name is reported in the engine's error log only.
#include <boost/describe.hpp>

#include <memory>
#include <string>

#include "engine/Audio/AudioClip.h"
#include "engine/Scene/Component.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

class BaseMechSFX : public Engine::Component {
public:
    std::string sfxName;
    // Editor-time help: a clip whose name ConvertClipToString copies into sfxName.
    std::shared_ptr<const Engine::AudioClip> sfxClip;

    // Plays sfxName once (not looped, volume scale 1, fade 1 second), or logs
    // "<object name> missing sfx" when it is empty.
    void OnPlaySfx();
    // When a clip is set: sfxName becomes its name and the clip is cleared.
    void ConvertClipToString();

protected:
    BaseMechSFX() = default;
    BaseMechSFX(const BaseMechSFX&) = default;
    bool WantsFrameCalls() const override { return false; }

    BOOST_DESCRIBE_CLASS(BaseMechSFX, (Engine::Component), (sfxName), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities
