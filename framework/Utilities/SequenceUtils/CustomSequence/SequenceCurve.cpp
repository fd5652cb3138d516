/*
 * Works out the value a counter clip shows at a given moment, with rounding helpers for turning
 * such values into display numbers. CountOnLabel handles one frame: it checks the binding,
 * refreshes the caller's curve value, picks linear or authored progress, and interpolates from
 * start to end.
 */
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceCurve.h"

#include <cmath>
#include <limits>

#include "engine/Kernel/FrameLoop.h"
#include "engine/UI/Text.h"
#include "engine/Runtime/Runtime.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::detail {

double LinearProgress(double elapsed, double duration) {
    // The negated test also sends a NaN duration to the end.
    if (!(duration > 0.0)) return 1.0;
    return elapsed / duration;
}

float CurveAt(const Engine::ClipFrame& frame, float value) {
    if (const Engine::AnimationCurve* curve = frame.Curve("curve"))
        return curve->Evaluate(static_cast<float>(frame.localTime));
    return value;
}

double Progress(SequenceCurve type, float curve, double elapsed, double duration) {
    return type == SequenceCurve::Custom ? static_cast<double>(curve) : LinearProgress(elapsed, duration);
}

int RoundToInt(float value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(static_cast<double>(value));
    // Both limits are compared as doubles, which hold them exactly; casting an out-of-range value
    // to int would be undefined. In range, 2.5 gives 2 and 3.5 gives 4.
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

CounterFrame CountOnLabel(const Engine::ClipFrame& frame, SequenceCurve type, float& curve, float start,
                          float end) {
    auto* label = dynamic_cast<Engine::UI::Text*>(frame.binding);
    if (!label) return {};
    curve = CurveAt(frame, curve);
    // With start 10, end 20, a 2 s clip, local time 0.98 and a 0.04 s frame, progress is (0.98 +
    // 0.02) / 2 = 0.5 and the value 15.
    const double halfFrame = Engine::Runtime::Current().Loop().Delta(Engine::TimeKind::Scaled) * 0.5;
    const auto progress =
        static_cast<float>(Progress(type, curve, frame.localTime + halfFrame, frame.duration));
    return {label, start + (end - start) * progress};
}

float RoundTo3Decimals(float value) {
    // Past 1e9 a float has no decimals left to round.
    if (!(std::fabs(value) < 1e9f)) return value;
    // For example, 0.0625 becomes 62.5, rounds to the even 62 and gives 0.062.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 1000.0) / 1000.0);
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::detail
