/*
 * Checks when coroutine routines start, what resumes them and what ends them. Worker's coroutines
 * append notes tagged with the current frame number, so one list comparison verifies both order
 * and timing. A test hands a coroutine to StartRoutine, advances frames with a chosen step and
 * reads the notes; whatever runs before the first frame is tagged @0. The later tests tie a
 * routine's life to its object: stopping, deactivation, destruction, and release of the
 * coroutine's memory.
 */
#include "engine/Scene/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Kernel/Tasks.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"
#include "tests/engine/Scene/Probe.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Testing::Probe;
using Lines = std::vector<std::string>;

// A component whose routines note what they reach, by frame number.
class Worker : public Component {
public:
    std::vector<std::string> notes;

    void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(Time::FrameCount())); }

    Routine Seconds(double s, TimeKind clock) {
        Note("begin");
        co_await Wait::Seconds(s, clock);
        Note("end");
    }
    Routine Frames(int n) {
        co_await Wait::Frames(n);
        Note("frames");
    }
    // Has no end of its own, so it stops only through StopRoutine, StopAllRoutines or its object.
    Routine Blink() {
        while (true) {
            co_await Wait::Frame();
            Note("tick");
        }
    }
    Routine Inner(bool fail) {
        Note("inner");
        co_await Wait::Frame();
        // Throws after the wait, so the error arises on resumption and has to travel through the
        // co_await in Outer rather than out of the StartRoutine call.
        if (fail) throw std::runtime_error("inner failed");
        Note("inner done");
    }
    Routine Outer(bool fail) {
        Note("outer");
        try {
            co_await Inner(fail);
        } catch (const std::runtime_error& e) {
            Note(std::string("caught ") + e.what());
        }
        Note("outer done");
    }
    Routine Failing() {
        co_await Wait::Frame();
        throw std::runtime_error("routine failed");
    }
    // Both the parameter and the lambda hold a reference, so the caller's flag must outlive the
    // routine.
    Routine UntilFlag(const bool& flag) {
        co_await Wait::Until([&flag] { return flag; });
        Note("flag");
    }
    Routine AwaitTask(Task<int> task) {
        const int value = co_await task;
        Note("task " + std::to_string(value));
    }
    Routine EndOfFrame() {
        co_await Wait::EndOfFrame();
        Note("end of frame");
    }
    Routine Fixed() {
        co_await Wait::FixedUpdate();
        Note(std::string("fixed in step ") + (Runtime::Current().Loop().InFixedStep() ? "yes" : "no"));
    }
    Routine DestroysItselfAtOnce() {
        Object::DestroyImmediate(GetGameObject());
        Note("still running");  // the memory lives until the routine yields
        // The object is already gone here, so this wait is where the routine ends; nothing resumes
        // it.
        co_await Wait::Frame();
        Note("never");
    }
    // Unlike DestroysItselfAtOnce, this waits first, so the destruction happens while a frame is
    // resuming the routine.
    Routine DestroysItsObject() {
        co_await Wait::Frame();
        Object::DestroyImmediate(GetGameObject());
        co_await Wait::Frame();
        Note("never");
    }
};

class RoutineTest : public Testing::RuntimeFixture {
protected:
    // The base fixture is constructed before this member, so the runtime is available when the
    // object is created.
    Worker& worker = GameObject::Create("worker").AddComponent<Worker>();
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenByTheClock) {
    worker.StartRoutine(worker.Seconds(0.05, TimeKind::Scaled));
    EXPECT_EQ(worker.notes, (Lines{"begin@0"}));
    // Steps of 0.02 reach 0.02, 0.04 and 0.06 seconds; the third is the first to pass 0.05, hence
    // end@3.
    Frames(3, 0.02);
    EXPECT_EQ(worker.notes, (Lines{"begin@0", "end@3"}));
}

TEST_F(RoutineTest, ScaledWaitsStopWithTheTimeScaleUnscaledOnesDoNot) {
    Loop().SetTimeScale(0.0f);
    // A second worker keeps the two sets of notes apart. With the scale at 0 the scaled clock
    // stands still for all ten frames, while the unscaled one reaches 0.1 after five steps of
    // 0.02.
    auto& other = GameObject::Create("other").AddComponent<Worker>();
    worker.StartRoutine(worker.Seconds(0.1, TimeKind::Scaled));
    other.StartRoutine(other.Seconds(0.1, TimeKind::Unscaled));
    Frames(10, 0.02);
    EXPECT_EQ(worker.notes, (Lines{"begin@0"}));
    EXPECT_EQ(other.notes, (Lines{"begin@0", "end@5"}));
}

TEST_F(RoutineTest, FrameWaitsNeverEndInTheirOwnFrame) {
    worker.StartRoutine(worker.Frames(1));
    worker.StartRoutine(worker.Frames(3));
    // A wait of zero seconds still yields until the next frame. Within frame 1 the routines resume
    // in the order they were started, so frames@1 comes before end@1.
    auto zeroSeconds = worker.StartRoutine(worker.Seconds(0, TimeKind::Scaled));
    Frames(3);
    EXPECT_EQ(worker.notes, (Lines{"begin@0", "frames@1", "end@1", "frames@3"}));
    EXPECT_FALSE(zeroSeconds.IsRunning());
    // The argument is checked when the wait is created, so no routine is needed to see the
    // exception.
    EXPECT_THROW(Wait::Frames(0), ArgumentOutOfRangeException);
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndPassTheirErrorsUp) {
    worker.StartRoutine(worker.Outer(false));
    Frames(1);
    // Inner's first note has the same frame number as Outer's, and Outer goes on in the very frame
    // Inner finishes, so nesting costs no extra frame.
    EXPECT_EQ(worker.notes, (Lines{"outer@0", "inner@0", "inner done@1", "outer done@1"}));
    worker.notes.clear();
    worker.StartRoutine(worker.Outer(true));
    Frames(1);
    EXPECT_EQ(worker.notes, (Lines{"outer@1", "inner@1", "caught inner failed@2", "outer done@2"}));
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineAndIsLogged) {
    auto r = worker.StartRoutine(worker.Failing());
    Frames(2);
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(log.Contains(LogType::Exception, "routine failed"));
    // The failed routine is also removed from the scheduler, not merely marked as stopped.
    EXPECT_EQ(Runtime::Current().Routines().Count(), 0u);
}

TEST_F(RoutineTest, ConditionsTasksEndOfFrameAndPhysicsSteps) {
    bool flag = false;
    TaskCompletionSource<int> tcs;
    worker.StartRoutine(worker.UntilFlag(flag));
    worker.StartRoutine(worker.AwaitTask(tcs.GetTask()));
    worker.StartRoutine(worker.EndOfFrame());
    worker.StartRoutine(worker.Fixed());
    Frames(1, 0.02);
    // Both are changed between frames, after frame 1. The notes read @2, which shows that the
    // condition and the task resume their routines in the next frame and not inside SetResult.
    flag = true;
    tcs.SetResult(7);
    Frames(1, 0.02);
    EXPECT_EQ(worker.notes, (Lines{"fixed in step yes@1", "end of frame@1", "flag@2", "task 7@2"}));
    // A completed task continues at once.
    worker.StartRoutine(worker.AwaitTask(FromResult(3)));
    EXPECT_EQ(worker.notes.back(), "task 3@2");
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutines) {
    auto a = worker.StartRoutine(worker.Blink());
    auto b = worker.StartRoutine(worker.Frames(5));
    Frames(1);
    worker.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    worker.StopAllRoutines();
    // Six frames go past the five that b was waiting for, so the absence of "frames@5" proves it
    // was stopped rather than still pending.
    Frames(6);
    EXPECT_EQ(worker.notes, (Lines{"tick@1"}));
}

TEST_F(RoutineTest, RoutinesStopWhenTheObjectGoesInactiveNotWhenTheComponentIsDisabled) {
    auto r = worker.StartRoutine(worker.Blink());
    worker.SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(r.IsRunning());
    // The routine ends within this call, before another frame runs. Reactivation does not restart
    // it, so the single tick is the one from the frame when only the component was disabled.
    worker.GetGameObject().SetActive(false);
    EXPECT_FALSE(r.IsRunning());
    worker.GetGameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(worker.notes, (Lines{"tick@1"}));
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
    worker.GetGameObject().SetActive(false);
    // A refused start logs an error and returns a handle that is not running; it does not throw.
    // Objects created as templates are refused in the same way.
    auto r = worker.StartRoutine(worker.Blink());
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
    auto& t = GameObject::CreateTemplate("t").AddComponent<Worker>();
    EXPECT_FALSE(t.StartRoutine(t.Blink()).IsRunning());
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnObjectEndsCleanly) {
    Handle<Worker> w = &worker;
    auto r = worker.StartRoutine(worker.DestroysItsObject());
    Frames(3);
    // The notes die with the worker, so the outcome is read from the handle and the scheduler's
    // count; the worker reference must not be used after the frames above.
    EXPECT_FALSE(w);
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(Runtime::Current().Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedOutsideAFrameMayDestroyItsObjectAtOnce) {
    Handle<Worker> w = &worker;
    auto r = worker.StartRoutine(worker.DestroysItselfAtOnce());
    // The object is gone as soon as StartRoutine returns, without a frame having run, because the
    // routine reached the destruction on its first stretch.
    EXPECT_FALSE(w);
    EXPECT_FALSE(r.IsRunning());
    Frames(1);
    EXPECT_EQ(Runtime::Current().Routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheObjectDestroysItsSuspendedRoutines) {
    // The frame of a suspended routine holds this; it must be released when the object dies.
    auto marker = std::make_shared<int>(0);
    struct Holder : Component {
        Routine Hold(std::shared_ptr<int> m) {
            while (true) co_await Wait::Frame();
            (void)m;
        }
    };
    auto& holder = GameObject::Create("h").AddComponent<Holder>();
    holder.StartRoutine(holder.Hold(marker));
    // One reference is the local marker, the other is the parameter copy held in the coroutine
    // frame.
    EXPECT_EQ(marker.use_count(), 2);
    Object::Destroy(holder.GetGameObject());
    // Destroy is deferred, so a frame must run before the object, its routine and the held copy
    // are released.
    Frames(1);
    EXPECT_EQ(marker.use_count(), 1);
}

TEST_F(RoutineTest, ARoutineNeverStartedIsReleased) {
    auto marker = std::make_shared<int>(0);
    {
        struct Holder : Component {
            Routine Hold(std::shared_ptr<int> m) {
                co_await Wait::Frame();
                (void)m;
            }
        } h;
        // Creating the coroutine already copies the marker into its frame, hence the count of 2.
        // The routine is declared after h, so it is destroyed first, and its destructor frees the
        // frame without StartRoutine ever being called.
        Routine r = h.Hold(marker);
        EXPECT_TRUE(r.IsValid());
        EXPECT_EQ(marker.use_count(), 2);
    }
    EXPECT_EQ(marker.use_count(), 1);
}

}  // namespace
}  // namespace Engine
