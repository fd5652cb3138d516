#include "framework/Utilities/SequenceUtils/CustomSequence/Slider/SliderTrack.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"

#include "engine/Sequence/SequenceTrackTypes.h"
#include "engine/UI/Slider.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::Slider {

void SliderBehaviour::ReadFields(const Engine::Json::Value& /*fields*/) {
    for (float value : {startValue, endValue, curve})
        if (!std::isfinite(value))
            throw Engine::FormatException("A slider clip's values are finite numbers.");
}

void SliderBehaviour::ProcessFrame(const Engine::ClipFrame& frame) {
    auto* slider = dynamic_cast<Engine::UI::Slider*>(frame.binding);
    if (!slider) return;
    curve = detail::CurveAt(frame, curve);
    const auto progress =
        static_cast<float>(detail::Progress(curveType, curve, frame.localTime, frame.duration));
    slider->SetValue(startValue + (endValue - startValue) * progress);
}

void SliderTrack::Register(Engine::SequenceTrackTypes& types) {
    if (!types.Contains(kTypeName))
        types.Register<SliderBehaviour, SliderMixerBehaviour>(std::string(kTypeName));
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::Slider
