/*
 * Checks the length once at construction, which lets users of a clip rely on a finite length that
 * is not negative; zero is allowed.
 */
#include "engine/Audio/AudioClip.h"

#include <cmath>

#include "engine/Kernel/Errors.h"

namespace Engine {

AudioClip::AudioClip(std::string name, float lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.0f)
        throw ArgumentOutOfRangeException("lengthSeconds", std::to_string(lengthSeconds),
                                          "A clip's length is a finite number of seconds, 0 or more.");
}

}  // namespace Engine
