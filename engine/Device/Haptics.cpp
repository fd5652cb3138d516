/*
 * Turns haptic requests into log entries. Each play call checks its arguments first, fills only
 * the HapticEvent fields its kind uses and passes the event to Record, which stamps the time and
 * frame and appends it. A rejected call throws before Record, so the log and a running repeat stay
 * as they were. Only the pattern overload can leave repeating_ true.
 */
#include "engine/Device/Haptics.h"

#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"

namespace Engine {

namespace {
void CheckUnit(float value, const char* name) {
    // Written as a negated range test because NaN fails both comparisons and so is rejected too;
    // `value < 0 || value > 1` would let it through.
    if (!(value >= 0.0f && value <= 1.0f))
        throw ArgumentOutOfRangeException(name, std::to_string(value), "The value is 0 to 1.");
}
}  // namespace

const char* ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::None:
            return "None";
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    return "?";
}

void Haptics::PlayPreset(HapticPreset preset) {
    const int value = static_cast<int>(preset);
    if (value < -1 || value > 8)
        throw ArgumentOutOfRangeException("preset", std::to_string(value),
                                          "No haptic preset has this value.");
    // None returns before Record, so it adds no log entry and does not end a repeating pattern.
    if (preset == HapticPreset::None) return;
    HapticEvent e;
    e.kind = HapticKind::Preset;
    e.preset = preset;
    Record(std::move(e));
}

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    CheckUnit(amplitude, "amplitude");
    CheckUnit(frequency, "frequency");
    HapticEvent e;
    e.kind = HapticKind::Emphasis;
    e.amplitude = amplitude;
    e.frequency = frequency;
    Record(std::move(e));
}

void Haptics::PlayConstant(float amplitude, float frequency, float duration) {
    CheckUnit(amplitude, "amplitude");
    CheckUnit(frequency, "frequency");
    // NaN fails the first test; positive infinity passes it and is caught by isfinite.
    if (!(duration >= 0.0f) || !std::isfinite(duration))
        throw ArgumentOutOfRangeException("duration", std::to_string(duration),
                                          "A duration is a finite number of seconds, 0 or more.");
    HapticEvent e;
    e.kind = HapticKind::Constant;
    e.amplitude = amplitude;
    e.frequency = frequency;
    e.duration = duration;
    Record(std::move(e));
}

void Haptics::Vibrate(int64_t milliseconds) {
    if (milliseconds < 0)
        throw ArgumentOutOfRangeException("milliseconds", std::to_string(milliseconds),
                                          "A vibration lasts 0 milliseconds or more.");
    HapticEvent e;
    e.kind = HapticKind::Vibrate;
    // Events hold seconds: 400 milliseconds become 0.4. The division is done in double, and only
    // the result is narrowed.
    e.duration = static_cast<float>(static_cast<double>(milliseconds) / 1000.0);
    Record(std::move(e));
}

void Haptics::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    for (int64_t step : pattern)
        if (step < 0)
            throw ArgumentOutOfRangeException("pattern", std::to_string(step),
                                              "Pattern times are 0 milliseconds or more.");
    // The sign is tested before the cast to size_t. A pattern of 4 times takes -1 to 3; an empty
    // one takes only -1, since 0 >= 0 already throws.
    if (repeat < -1 || (repeat >= 0 && static_cast<size_t>(repeat) >= pattern.size()))
        throw ArgumentOutOfRangeException("repeat", std::to_string(repeat),
                                          "The repeat index is -1 or an index of the pattern.");
    HapticEvent e;
    e.kind = HapticKind::Pattern;
    e.pattern = pattern;
    e.repeat = repeat;
    Record(std::move(e));
    // Must follow Record, which clears the flag for every request.
    repeating_ = repeat >= 0;
}

void Haptics::Cancel() {
    HapticEvent e;
    e.kind = HapticKind::Cancel;
    Record(std::move(e));
    repeating_ = false;
}

void Haptics::Reset() {
    log_.clear();
    repeating_ = false;
}

void Haptics::Record(HapticEvent e) {
    const FrameLoop& loop = loop_;
    e.time = loop.UnscaledTimeAsDouble();
    e.frame = loop.FrameCount();
    log_.push_back(std::move(e));
    // The motor does one thing at a time: anything new ends a repeating pattern.
    repeating_ = false;
}

}  // namespace Engine
