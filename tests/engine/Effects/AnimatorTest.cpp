/*
 * Checks the Animator: the time of its current state, its typed parameters, the controllers it
 * accepts and what a copy keeps. Doctor builds a fresh controller for each use, so a test can
 * spoil one without touching the one in play. The tests step frames of fixed length and compare
 * normalized time, which is elapsed time divided by the state's length. Misuse by name ends in a
 * logged warning, while invalid numbers and malformed controllers throw.
 */
#include "engine/Effects/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

constexpr double kFrame = 0.125;

// Each parameter row carries a float, an int and a bool default, and the type picks the one that
// counts: "Speed" starts at 1.5 and "Stage" at 2. No default state is named, so the first one is
// used.
std::shared_ptr<AnimatorController> Doctor() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Doctor";
    c->states = {{"Idle_01", 2.0f, true}, {"Fau_thuat", 1.0f, false}};
    c->parameters = {{"Play", AnimatorParameterType::Bool, 0.0f, 0, false},
                     {"Speed", AnimatorParameterType::Float, 1.5f, 0, false},
                     {"Stage", AnimatorParameterType::Int, 0.0f, 2, false},
                     {"Hit", AnimatorParameterType::Trigger, 0.0f, 0, false}};
    return c;
}

class AnimatorTest : public Testing::RuntimeFixture {
protected:
    AnimatorTest() : animator(GameObject::Create("doctor").AddComponent<Animator>()) {
        animator.SetController(Doctor());
    }
    void Step(int frames = 1) { Frames(frames, kFrame); }
    float Normalized() const { return animator.GetCurrentStateInfo().normalizedTime; }
    Animator& animator;
};

TEST_F(AnimatorTest, PlaysStatesByNameAndMovesTheirTimeWhileEnabled) {
    EXPECT_EQ(animator.CurrentState(), "Idle_01") << "the first state is the default";
    Step(4);
    // Four frames are 0.5 seconds, a quarter of the two second "Idle_01".
    EXPECT_FLOAT_EQ(Normalized(), 0.25f);

    animator.Play("Fau_thuat");
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Fau_thuat");
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    Step(10);
    // Ten frames are 1.25 seconds of a one second state that does not loop; the value is not
    // clamped to 1.
    EXPECT_FLOAT_EQ(Normalized(), 1.25f) << "a state goes on past its end until another plays";
    animator.Play("Fau_thuat");
    EXPECT_FLOAT_EQ(Normalized(), 1.25f) << "playing the current state again does not restart it";
    // An explicit start time does move the state that is already current, unlike the plain Play
    // above.
    animator.Play("Fau_thuat", 0.5f);
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);

    animator.SetSpeed(2.0f);
    Step();
    // One frame at speed 2 adds 0.25 to the 0.5 set before.
    EXPECT_FLOAT_EQ(Normalized(), 0.75f);
    animator.SetEnabled(false);
    Step(4);
    EXPECT_FLOAT_EQ(Normalized(), 0.75f);
    animator.SetEnabled(true);
    // With a time scale of zero, scaled time stands still while frames go on, so only the update
    // mode decides whether the state moves.
    Loop().SetTimeScale(0.0f);
    Step(4);
    EXPECT_FLOAT_EQ(Normalized(), 0.75f) << "normal mode follows scaled time";
    animator.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Step();
    EXPECT_FLOAT_EQ(Normalized(), 1.0f);
    animator.SetSpeed(-100.0f);
    Step();
    // One frame at speed -100 asks for a step of -12.5 from 1.0, and the result is held at 0.
    EXPECT_FLOAT_EQ(Normalized(), 0.0f) << "playing backward stops at the start";

    animator.Play("Missing");
    // An unknown name leaves the current state as it was.
    EXPECT_EQ(animator.CurrentState(), "Fau_thuat");
    EXPECT_TRUE(log.Contains(LogType::Warning, "Animator.GotoState: State could not be found"));
    EXPECT_THROW(animator.SetSpeed(std::numeric_limits<float>::infinity()), ArgumentException);
}

TEST_F(AnimatorTest, ParametersKeepTheirTypeAndUnknownOnesAreWarnings) {
    EXPECT_FALSE(animator.GetBool("Play"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.5f) << "parameters start at their defaults";
    EXPECT_EQ(animator.GetInteger("Stage"), 2);
    animator.SetBool("Play", true);
    animator.SetFloat("Speed", 0.25f);
    animator.SetInteger("Stage", 7);
    animator.SetTrigger("Hit");
    EXPECT_TRUE(animator.GetBool("Play"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f);
    EXPECT_EQ(animator.GetInteger("Stage"), 7);
    EXPECT_TRUE(animator.IsTriggerSet("Hit"));
    Step(3);
    EXPECT_TRUE(animator.IsTriggerSet("Hit")) << "nothing consumes a trigger";
    animator.ResetTrigger("Hit");
    EXPECT_FALSE(animator.IsTriggerSet("Hit"));
    // The count must still be zero here, because the check after the misuse below expects exactly
    // three warnings.
    EXPECT_EQ(log.Count(LogType::Warning), 0u);

    // Three calls warn in this block: a bool write to a float parameter, a write to an unknown one
    // and a read of it, which gives false.
    animator.SetBool("Speed", true);
    animator.SetBool("Missing", true);
    EXPECT_FALSE(animator.GetBool("Missing"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f) << "a bool write does not reach a float";
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Parameter 'Missing' does not exist."));
    EXPECT_THROW(animator.SetFloat("Speed", std::nanf("")), ArgumentException);

    // The new controller has the same content as the old one, and the parameters still go back to
    // their defaults.
    animator.SetController(Doctor());
    EXPECT_FALSE(animator.GetBool("Play")) << "a new controller starts from its defaults";
    // A null controller is accepted. Play and SetBool then warn instead of throwing, and the
    // current state's name is empty.
    animator.SetController(nullptr);
    animator.Play("Idle_01");
    animator.SetBool("Play", true);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Animator is not playing an AnimatorController"));
    EXPECT_TRUE(animator.CurrentState().empty());
}

TEST_F(AnimatorTest, ABrokenControllerIsRefused) {
    auto duplicateState = Doctor();
    duplicateState->states.push_back({"Idle_01", 1.0f, false});
    EXPECT_THROW(animator.SetController(duplicateState), DuplicateKeyException);
    auto duplicateParameter = Doctor();
    duplicateParameter->parameters.push_back({"Hit", AnimatorParameterType::Bool, 0.0f, 0, false});
    EXPECT_THROW(animator.SetController(duplicateParameter), DuplicateKeyException);
    auto badDefault = Doctor();
    badDefault->defaultState = "Dance";
    EXPECT_THROW(animator.SetController(badDefault), ArgumentException);
    auto badLength = Doctor();
    badLength->states[0].length = -1.0f;
    EXPECT_THROW(animator.SetController(badLength), ArgumentException);
    // All four refusals leave the controller from the fixture's constructor in use, so checking
    // must come before any change to the animator.
    EXPECT_EQ(animator.CurrentState(), "Idle_01") << "a refused controller changes nothing";

    auto chosen = Doctor();
    chosen->defaultState = "Fau_thuat";
    animator.SetController(chosen);
    EXPECT_EQ(animator.CurrentState(), "Fau_thuat");
}

TEST_F(AnimatorTest, ACopyStartsInTheDefaultStateWithDefaultParameters) {
    animator.Play("Fau_thuat");
    animator.SetBool("Play", true);
    animator.SetSpeed(2.0f);
    Step(2);
    // The copy keeps the speed and shares the same controller object, but the current state, its
    // time and the parameter values start afresh.
    auto& copy = Object::Instantiate(animator);
    EXPECT_EQ(copy.CurrentState(), "Idle_01");
    EXPECT_FLOAT_EQ(copy.GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_FALSE(copy.GetBool("Play"));
    EXPECT_FLOAT_EQ(copy.Speed(), 2.0f);
    EXPECT_EQ(copy.Controller(), animator.Controller());
}

}  // namespace
}  // namespace Engine
