#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the
// change it has made. The standard curves of animation work (sine, quad, cubic, quart, quint,
// expo, circ, elastic, back and bounce, each in, out and in-out), and custom functions.
//
// Tweens ease with OutQuad unless told otherwise (kDefaultEase); tween sequences map their time
// linearly. The back curves take an overshoot (how far they pull back or past the end, 1.70158
// by default); the elastic curves take an amplitude (1 by default, at least 1) and a period (0
// picks 0.3, or 0.45 for in-out). kCurveDefault asks for the curve's own default.
#include <boost/describe/enum.hpp>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
BOOST_DESCRIBE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
                    InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo,
                    InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack,
                    OutBack, InOutBack, InBounce, OutBounce, InOutBounce)

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kCurveDefault = std::numeric_limits<float>::quiet_NaN();

// A custom curve: progress in, eased share out (it may leave 0..1).
using EaseFunction = std::function<float(float)>;

namespace Easing {

// The eased share at progress `t`. Progress is clamped to 0..1, and the ends are exact: 0 gives
// 0 and 1 gives 1 for every curve.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kCurveDefault, float period = 0.0f);

// "OutQuad" -> Ease::OutQuad; none for an unknown name.
std::optional<Ease> FromName(std::string_view name);
std::string NameOf(Ease ease);

}  // namespace Easing
}  // namespace Engine
