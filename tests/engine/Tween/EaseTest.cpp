/*
 * Checks easing, which maps progress from 0 to 1 onto a curve, and keyed curves that interpolate
 * between points. A table of single points pins down the shapes, and a walk over the whole
 * enumeration holds each ease to the same rules at both ends, for NaN and for its name. The tests
 * pass values in and compare results, with no runtime or frames.
 */
#include "engine/Tween/Ease.h"

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include <cmath>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Tween/AnimationCurve.h"

namespace Engine {
namespace {

struct EaseCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchesTheCurve) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << c.name;
}

// InOutQuad shows how the points are worked out: at 0.25 it is 2 * 0.25 * 0.25 = 0.125, and at
// 0.75 the mirror image, 1 - 0.125 = 0.875. The last two cases lie outside 0 to 1, where even a
// back curve stays at its end value.
INSTANTIATE_TEST_SUITE_P(Curves, EaseValues,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.25f, 0.25f},
                                           EaseCase{"InQuad", Ease::InQuad, 0.5f, 0.25f},
                                           EaseCase{"OutQuad", Ease::OutQuad, 0.5f, 0.75f},
                                           EaseCase{"InOutQuadFirstHalf", Ease::InOutQuad, 0.25f, 0.125f},
                                           EaseCase{"InOutQuadSecondHalf", Ease::InOutQuad, 0.75f, 0.875f},
                                           EaseCase{"InCubic", Ease::InCubic, 0.5f, 0.125f},
                                           EaseCase{"OutCubic", Ease::OutCubic, 0.5f, 0.875f},
                                           EaseCase{"InCirc", Ease::InCirc, 0.5f, 0.1339746f},
                                           EaseCase{"OutCirc", Ease::OutCirc, 0.5f, 0.8660254f},
                                           // The back curves pull behind the start and overshoot the end.
                                           EaseCase{"InBack", Ease::InBack, 0.5f, -0.0876975f},
                                           EaseCase{"OutBack", Ease::OutBack, 0.5f, 1.0876975f},
                                           EaseCase{"InOutBackOvershoots", Ease::InOutBack, 0.9f, 1.0375186f},
                                           EaseCase{"InOutQuart", Ease::InOutQuart, 0.25f, 0.03125f},
                                           EaseCase{"OutBounceSecondArc", Ease::OutBounce, 0.5f, 0.765625f},
                                           EaseCase{"OutBounceFirstArc", Ease::OutBounce, 0.2f, 0.3025f},
                                           EaseCase{"InOutSine", Ease::InOutSine, 0.25f, 0.1464466f},
                                           EaseCase{"OutElasticOvershoots", Ease::OutElastic, 0.1f, 1.25f},
                                           EaseCase{"ProgressBelowZeroIsTheStart", Ease::OutBack, -0.5f,
                                                    0.0f},
                                           EaseCase{"ProgressPastOneIsTheEnd", Ease::InBack, 1.5f, 1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Walks the described enumerators, so a new ease that is described is covered without a change
    // here. The comparison is exact because a rounding error at 1 would leave a tween beside its
    // target.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Ease>>([](auto D) {
        EXPECT_EQ(Easing::Evaluate(D.value, 0.0f), 0.0f) << D.name;
        EXPECT_EQ(Easing::Evaluate(D.value, 1.0f), 1.0f) << D.name;
        // NaN counts as the start and does not spread into the result.
        EXPECT_EQ(Easing::Evaluate(D.value, std::nanf("")), 0.0f) << D.name;
        // Names read back.
        EXPECT_EQ(Easing::FromName(Easing::NameOf(D.value)), D.value);
    });
    EXPECT_EQ(Easing::FromName("Wobbly"), std::nullopt);
}

TEST(Ease, BackOvershootIsAdjustable) {
    // With no overshoot the back curve becomes the cubic one, 0.875 at the middle.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), Easing::Evaluate(Ease::OutCubic, 0.5f), 1e-6f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.5f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.5f));
}

TEST(AnimationCurve, InterpolatesBetweenKeysAndHoldsOutsideThem) {
    // Keys may come in any order; sorted, the values are 0, 10 and 0 at times 0, 1 and 2. At 1.75
    // three quarters of the fall from 10 are done, which leaves 2.5.
    AnimationCurve curve{{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}};
    EXPECT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.75f), 2.5f);
    EXPECT_EQ(curve.Evaluate(3.0f), 0.0f);
    curve.AddKey(1.0f, 4.0f);  // replaces the key at that time
    EXPECT_EQ(curve.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 4.0f);
    // A curve without keys gives 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_THROW(curve.AddKey(std::nanf(""), 1.0f), ArgumentException);
}

}  // namespace
}  // namespace Engine
