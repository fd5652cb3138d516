#pragma once
// A sound asset without samples: its name and its length. Clips are shared between the sources
// that play them and never change after creation.
#include <memory>
#include <string>

namespace Engine {

class AudioClip {
public:
    // A length that is negative, infinite or NaN throws ArgumentOutOfRangeException.
    AudioClip(std::string name, float lengthSeconds);
    static std::shared_ptr<const AudioClip> Create(std::string name, float lengthSeconds) {
        return std::make_shared<const AudioClip>(std::move(name), lengthSeconds);
    }

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }

private:
    std::string name_;
    float length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
