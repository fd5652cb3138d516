#pragma once
// How a counter or slider clip moves from its start value to its end value, and the steps the
// counter and slider behaviours share.
#include <cstdint>

#include <boost/describe/enum.hpp>

#include "engine/Sequence/SequenceBehaviour.h"

namespace Engine::UI {
class Text;
}

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence {

// Linear: progress follows the clip's local time. Custom: progress is the behaviour's `curve`,
// which the author animates over the clip (its curve "curve" in the asset).
enum class SequenceCurve : uint8_t { Linear = 0, Custom = 1 };
BOOST_DESCRIBE_ENUM(SequenceCurve, Linear, Custom)

namespace detail {

// `elapsed` over `duration`; a clip of no length is already at its end (1), not a division by 0.
double LinearProgress(double elapsed, double duration);
// The clip's authored "curve" at its local time, or `value` when the clip has none.
float CurveAt(const Engine::ClipFrame& frame, float value);
// Progress by the curve type: `curve` for Custom, else `elapsed` over the clip's duration.
double Progress(SequenceCurve type, float curve, double elapsed, double duration);
// The nearest integer, ties to even; values past the int range stay at its ends, NaN gives 0.
int RoundToInt(float value);
// Rounded to 3 decimals, ties to even (values too large for decimals stay as they are).
float RoundTo3Decimals(float value);

// One frame of a text counter: the label the clip is bound to, and the value from `start` to
// `end` at the clip's progress, half a frame ahead ((t + dt / 2) / d for Linear), in float
// arithmetic. No label (and `curve` untouched) when the clip is bound to anything else.
struct CounterFrame {
    Engine::UI::Text* label = nullptr;
    float value = 0.0f;
};
CounterFrame CountOnLabel(const Engine::ClipFrame& frame, SequenceCurve type, float& curve, float start,
                          float end);

}  // namespace detail

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence
