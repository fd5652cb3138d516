/*
 * Turns the progress of a tween into eased progress and converts eases to and from their names.
 * Evaluate settles the ends and the default parameter, then Shape picks the formula, working in
 * double until the final cast. The formulas count on progress strictly between 0 and 1, and some
 * of them do not land exactly on 0 or 1 by themselves. Back and elastic results may leave the 0 to
 * 1 range and are not clamped.
 */
#include "engine/Tween/Ease.h"

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>

#include <cmath>
#include <numbers>

namespace Engine::Easing {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Four parabolas with one curvature, each touching 1 where it meets the next, since n equals d
// squared. The added constants are the low points of the later arcs. For t = 0.5 the second arc
// applies: t becomes about -0.045 and the result is 0.765625.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Amplitude below 1 cannot reach the end; it is raised to 1.
void ElasticShape(double& amplitude, double period, double& shift) {
    if (amplitude < 1.0) {
        amplitude = 1.0;
        shift = period / 4.0;
    } else {
        // Chosen so that amplitude times the sine of the shift's phase is exactly 1, which makes
        // the wave meet its end value. Amplitude 2 with period 0.3 gives a shift of 0.025;
        // amplitude 1 gives a quarter period, as in the branch above.
        shift = period / kTwoPi * std::asin(1.0 / amplitude);
    }
}

double InElastic(double t, double a, double p) {
    // A period of zero or less selects the default, which also keeps the division below valid.
    if (p <= 0.0) p = 0.3;
    double s;
    ElasticShape(a, p, s);
    t -= 1.0;
    return -(a * std::pow(2.0, 10.0 * t) * std::sin((t - s) * kTwoPi / p));
}

double OutElastic(double t, double a, double p) {
    if (p <= 0.0) p = 0.3;
    double s;
    ElasticShape(a, p, s);
    return a * std::pow(2.0, -10.0 * t) * std::sin((t - s) * kTwoPi / p) + 1.0;
}

double InOutElastic(double t, double a, double p) {
    if (p <= 0.0) p = 0.45;
    double s;
    ElasticShape(a, p, s);
    // Progress now runs from -1 to 1, so the period is measured on a span of 2: 0.45 covers 0.225
    // of the whole ease. Both halves give 0.5 at the middle.
    t = t * 2.0 - 1.0;
    if (t < 0.0) return -0.5 * (a * std::pow(2.0, 10.0 * t) * std::sin((t - s) * kTwoPi / p));
    return a * std::pow(2.0, -10.0 * t) * std::sin((t - s) * kTwoPi / p) * 0.5 + 1.0;
}

// `s` is the amplitude for elastic eases and the overshoot for back eases; `p` matters to elastic
// ones only.
double Shape(Ease ease, double t, double s, double p) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5 * (std::cos(kPi * t) - 1.0);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first: 0.25 gives 0.125 and 0.75 gives 0.875. The other
            // power eases join their halves the same way.
            return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0 - std::pow(1.0 - t, 3.0);
        case Ease::InOutCubic:
            return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0 - std::pow(1.0 - t, 4.0);
        case Ease::InOutQuart:
            return t < 0.5 ? 8.0 * std::pow(t, 4.0) : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
        case Ease::InQuint:
            return std::pow(t, 5.0);
        case Ease::OutQuint:
            return 1.0 - std::pow(1.0 - t, 5.0);
        case Ease::InOutQuint:
            return t < 0.5 ? 16.0 * std::pow(t, 5.0) : 1.0 - std::pow(-2.0 * t + 2.0, 5.0) / 2.0;
        case Ease::InExpo:
            return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
        case Ease::InElastic:
            return InElastic(t, s, p);
        case Ease::OutElastic:
            return OutElastic(t, s, p);
        case Ease::InOutElastic:
            return InOutElastic(t, s, p);
        case Ease::InBack:
            // Negative while t is below s / (s + 1): with s = 1, t = 0.25 gives -0.03125. An
            // overshoot of 0 leaves a plain cubic.
            return t * t * ((s + 1.0) * t - s);
        case Ease::OutBack: {
            const double u = t - 1.0;
            return u * u * ((s + 1.0) * u + s) + 1.0;
        }
        case Ease::InOutBack: {
            const double k = s * 1.525;
            double u = t * 2.0;
            if (u < 1.0) return 0.5 * (u * u * ((k + 1.0) * u - k));
            u -= 2.0;
            return 0.5 * (u * u * ((k + 1.0) * u + k) + 2.0);
        }
        case Ease::InBounce:
            return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs OutBounce over its full range at half height, the first one reversed:
            // t = 0.25 gives (1 - 0.765625) / 2, about 0.117.
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached by an ease value with no case above, which then acts as linear.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // NaN progress counts as the start.
    if (!(t > 0.0f)) return 0.0f;
    // Ends are returned exactly: InExpo would give about 0.001 at 0, and OutExpo about 0.999 at 1.
    if (t >= 1.0f) return 1.0f;
    const bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    double parameter = overshootOrAmplitude;
    // NaN asks for the default parameter; zero is kept as a real value.
    if (std::isnan(parameter)) parameter = elastic ? 1.0 : kDefaultOvershoot;
    return static_cast<float>(Shape(ease, t, parameter, period));
}

std::optional<Ease> FromName(std::string_view name) {
    Ease ease{};
    // The copy supplies the terminating null that a string_view does not promise.
    if (boost::describe::enum_from_string(std::string(name).c_str(), ease)) return ease;
    return std::nullopt;
}

std::string NameOf(Ease ease) {
    // A value without a described name gives "?", which FromName does not turn back into an ease.
    return boost::describe::enum_to_string(ease, "?");
}

}  // namespace Engine::Easing
