#pragma once
#include <boost/describe.hpp>

namespace Lorvane::Panekit::Panekit::Services::Vibration {

// The haptic presets the vibration service plays; None switches feedback off.
enum class VibrationPresetType {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};
BOOST_DESCRIBE_ENUM(VibrationPresetType, None, Selection, Success, Warning, Failure, LightImpact, MediumImpact,
                    HeavyImpact, RigidImpact, SoftImpact)

}  // namespace Lorvane::Panekit::Panekit::Services::Vibration
