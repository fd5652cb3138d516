#pragma once
// The device's vibration motor, headless: every request is checked and written to a log that
// tests read; nothing moves.
//
// Presets are those of the haptics library the game's vibration service plays (same names and
// numbers); emphasis and constant haptics take an amplitude and a frequency of 0..1; plain
// vibrations take milliseconds, or an Android-style pattern of alternating off and on times.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class FrameLoop;

enum class HapticPreset {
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

const char* ToString(HapticPreset preset);

enum class HapticKind { Preset, Emphasis, Constant, Vibrate, Pattern, Cancel };

struct HapticEvent {
    HapticKind kind = HapticKind::Preset;
    HapticPreset preset = HapticPreset::None;
    float amplitude = 0.0f;
    float frequency = 0.0f;
    float duration = 0.0f;         // seconds: a constant haptic, a plain vibration
    std::vector<int64_t> pattern;  // milliseconds, off / on / off / on ...
    int repeat = -1;               // the pattern index to repeat from, -1 for none
    double time = 0.0;             // the main loop's unscaled time
    int64_t frame = 0;
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    // None plays nothing; a value that is no preset throws ArgumentOutOfRangeException.
    virtual void PlayPreset(HapticPreset preset) = 0;
    // A short emphasis; amplitude and frequency outside 0..1 (or NaN) throw
    // ArgumentOutOfRangeException.
    virtual void PlayEmphasis(float amplitude, float frequency) = 0;
    // A constant haptic for `duration` seconds (finite, 0 or more).
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
    // The default short vibration of the device.
    virtual void Vibrate() = 0;
    virtual void Vibrate(int64_t milliseconds) = 0;
    // Waits and vibrations in milliseconds, starting with a wait; `repeat` is -1 (play once) or
    // the index the pattern loops back to. Negative times or a bad index throw
    // ArgumentOutOfRangeException.
    virtual void Vibrate(const std::vector<int64_t>& pattern, int repeat = -1) = 0;
    // Ends whatever vibrates (a repeating pattern too).
    virtual void Cancel() = 0;
};

class Haptics : public IHaptics {
public:
    // Times its records on `loop`.
    explicit Haptics(FrameLoop& loop) : loop_(loop) {}
    // The default vibration of Vibrate() without arguments.
    static constexpr int64_t kDefaultVibrationMilliseconds = 400;

    void PlayPreset(HapticPreset preset) override;
    void PlayEmphasis(float amplitude, float frequency) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
    void Vibrate() override { Vibrate(kDefaultVibrationMilliseconds); }
    void Vibrate(int64_t milliseconds) override;
    void Vibrate(const std::vector<int64_t>& pattern, int repeat = -1) override;
    void Cancel() override;

    const std::vector<HapticEvent>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // A pattern that repeats runs until Cancel or the next request.
    bool IsRepeating() const { return repeating_; }
    void Reset();

private:
    void Record(HapticEvent e);

    std::vector<HapticEvent> log_;
    bool repeating_ = false;
    FrameLoop& loop_;
};

}  // namespace Engine
