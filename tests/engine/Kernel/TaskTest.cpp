/*
 * Covers coroutine tasks that run on the frame loop: when they start, suspend and resume, and how
 * results, failures and cancellation reach whoever awaits them. A task runs inside the call that
 * creates it until its first real wait; after that, stepping the loop or completing a source
 * carries it on. Further tests check that long loops and chains do not use up the stack, that
 * worker results return to the main thread, and that waits which can no longer finish are
 * destroyed along with what they hold.
 */
#include "engine/Kernel/Task.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Kernel/Tasks.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using TaskTest = Testing::RuntimeFixture;

Task<int> Immediate(int v) {
    co_return v;
}

Task<int> SumOfImmediates(int n) {
    int sum = 0;
    // Each awaited task is already complete, so the loop has to go on without nesting a resume
    // inside the last one; 100000 nested resumes could overflow the stack.
    for (int i = 0; i < n; ++i) sum += co_await Immediate(1);
    co_return sum;
}

TEST_F(TaskTest, RunsSynchronouslyToItsFirstSuspension) {
    std::vector<std::string> trace;
    auto body = [&]() -> Task<> {
        trace.push_back("start");
        co_await NextFrame();
        trace.push_back("after frame");
    };
    auto t = body();
    // The call itself ran the body up to NextFrame, before any frame was stepped.
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    EXPECT_FALSE(t.IsCompleted());
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "after frame"}));
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ManyAwaitsOfCompletedTasksDoNotGrowTheStack) {
    auto t = SumOfImmediates(100000);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 100000);
}

// Taking the task by value keeps it in this coroutine's frame for as long as the wait lasts.
Task<int> AddOne(Task<int> inner) {
    co_return 1 + co_await inner;
}

TEST_F(TaskTest, ALongChainOfWaitingTasksCompletesWithoutRecursion) {
    TaskCompletionSource<int> source;
    Task<int> last = source.GetTask();
    // Each link waits for the one before it, which builds a chain of 100000 suspended coroutines
    // behind a single source.
    for (int i = 0; i < 100000; ++i) last = AddOne(last);
    EXPECT_FALSE(last.IsCompleted());
    // The whole chain finishes inside this call, each link adding 1 to the source's 0. Resuming
    // the links from within one another would need a stack as deep as the chain.
    source.SetResult(0);
    ASSERT_TRUE(last.IsCompleted());
    EXPECT_EQ(last.Result(), 100000);
}

TEST_F(TaskTest, AnAbandonedChainIsDestroyedWithoutLeaks) {
    Task<int> last;
    {
        TaskCompletionSource<int> source;
        last = source.GetTask();
        // Once the block ends and the source goes, the whole chain has to be torn down, again
        // without one level of recursion for each link.
        for (int i = 0; i < 100000; ++i) last = AddOne(last);
    }
    // The source is gone: nothing can complete the chain; its frames were destroyed.
    EXPECT_FALSE(last.IsCompleted());
}

TEST_F(TaskTest, FailuresTravelAsExceptions) {
    auto failing = []() -> Task<int> {
        co_await NextFrame();
        throw InvalidOperationException("boom");
    };
    auto outer = [&]() -> Task<std::string> {
        try {
            // The exception thrown after the frame is stored in the inner task and comes out again
            // here, where an ordinary catch can handle it.
            co_await failing();
        } catch (const InvalidOperationException& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return std::string("not caught");
    };
    auto t = outer();
    Frames(1);
    EXPECT_EQ(t.Result(), "caught boom");
}

TEST_F(TaskTest, ForgetLogsAFailure) {
    auto failing = []() -> Task<> {
        co_await NextFrame();
        throw ArgumentException("bad", "x");
    };
    // Nobody awaits this task, so Forget is what brings its failure to the log.
    failing().Forget();
    Frames(1);
    EXPECT_TRUE(log.Contains(LogType::Exception, "ArgumentException: bad (Parameter 'x')"));
}

TEST_F(TaskTest, ContinuationsOfACompletionSourceRunBeforeSetResultReturns) {
    TaskCompletionSource<int> tcs;
    std::vector<std::string> trace;
    auto waiter = [&]() -> Task<> {
        int v = co_await tcs.GetTask();
        trace.push_back("waiter " + std::to_string(v));
    };
    auto w = waiter();
    auto setter = [&]() -> Task<> {
        co_await NextFrame();
        // The waiter resumes inside this call, so its entry comes before "after set". State that a
        // waiter may touch must be ready before the result is set.
        tcs.SetResult(7);
        trace.push_back("after set");
    };
    auto s = setter();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"waiter 7", "after set"}));
    EXPECT_THROW(tcs.SetResult(8), InvalidOperationException);
}

TEST_F(TaskTest, DelayRespectsItsClock) {
    struct Case {
        const char* name;
        TimeKind kind;
        float timeScale;
        int framesToComplete;  // at 0.1 s a frame
    };
    const Case cases[] = {
        {"scaled at normal speed", TimeKind::Scaled, 1.0f, 5},
        {"scaled at half speed", TimeKind::Scaled, 0.5f, 10},
        {"unscaled ignores the scale", TimeKind::Unscaled, 0.0f, 5},
        {"realtime ignores the scale", TimeKind::Realtime, 0.0f, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime fresh;
        fresh.Loop().SetTimeScale(c.timeScale);
        auto t = Delay(0.5, c.kind);
        int frames = 0;
        // The cap of 100 frames ends the loop if a delay does not finish. At half speed a frame of
        // 0.1 s adds only 0.05 s, so 0.5 s takes ten frames.
        while (!t.IsCompleted() && frames < 100) {
            fresh.Loop().Step(0.1);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToComplete);
    }
}

TEST_F(TaskTest, ScaledDelayNeverCompletesWhileTimeIsStopped) {
    Loop().SetTimeScale(0);
    auto t = Delay(0.1);
    Frames(100);
    EXPECT_FALSE(t.IsCompleted());
    Loop().SetTimeScale(1);
    // The delay of 0.1 s needs six frames of 1/60 s, and the seventh leaves room for rounding. The
    // 100 stopped frames contributed nothing.
    Frames(7);
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(TaskTest, CancellationEndsAWaitWithACanceledStatus) {
    CancellationTokenSource cts;
    bool reachedEnd = false;
    bool canceled = false;
    auto body = [&]() -> Task<> {
        try {
            co_await Delay(10, TimeKind::Scaled, cts.Token());
            reachedEnd = true;
        } catch (const OperationCanceledException&) {
            canceled = true;
            // Passing the exception on is what gives the task its canceled status; swallowing it
            // here would end the task as successful.
            throw;
        }
    };
    auto t = body();
    Frames(3);
    cts.Cancel();
    EXPECT_TRUE(canceled);
    EXPECT_FALSE(reachedEnd);
    EXPECT_TRUE(t.IsCanceled());
    // With a token that is already canceled, the delay comes back canceled without waiting for a
    // frame.
    EXPECT_TRUE(Delay(1, TimeKind::Scaled, cts.Token()).IsCanceled());
}

TEST_F(TaskTest, WhenAllFailsWithTheFirstErrorAndCollectsValues) {
    TaskCompletionSource<int> a, b;
    auto all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
    // The second task finishes first, yet the collected values follow the order of the input,
    // giving 1 and then 2.
    b.SetResult(2);
    EXPECT_FALSE(all.IsCompleted());
    a.SetResult(1);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));

    TaskCompletionSource<> c, d;
    auto failing = WhenAll(std::vector<Task<>>{c.GetTask(), d.GetTask()});
    d.SetException(std::make_exception_ptr(KeyNotFoundException("missing")));
    // One failure completes the combined task at once, although the other source is still pending.
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), KeyNotFoundException);

    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());

    auto pair = WhenAll(Immediate(3), FromResult(std::string("x")));
    EXPECT_EQ(std::get<0>(pair.Result()), 3);
    EXPECT_EQ(std::get<1>(pair.Result()), "x");
}

TEST_F(TaskTest, WorkerResultsComeBackOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id workerId;
    std::thread::id resumedOn;
    auto body = [&]() -> Task<int> {
        int v = co_await RunOnWorker([&] {
            workerId = std::this_thread::get_id();
            return 41;
        });
        resumedOn = std::this_thread::get_id();
        co_return v + 1;
    };
    auto t = body();
    // The body resumes on this thread, so the loop has to keep running until the worker's result
    // has come back.
    ASSERT_TRUE(Loop().RunUntil([&] { return t.IsCompleted(); }, 100000, 0.001));
    EXPECT_EQ(t.Result(), 42);
    EXPECT_NE(workerId, mainId);
    EXPECT_EQ(resumedOn, mainId);
}

TEST_F(TaskTest, SwitchToMainThreadFromAWorker) {
    std::thread::id resumedOn;
    auto body = [&]() -> Task<> {
        co_await RunOnWorker([] {});
        resumedOn = std::this_thread::get_id();
        co_await SwitchToMainThread(Loop().MainQueue());  // already there: no suspension
    };
    auto t = body();
    ASSERT_TRUE(Loop().RunUntil([&] { return t.IsCompleted(); }, 100000, 0.001));
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, SemaphoreLetsOneCallerInAtATime) {
    SemaphoreSlim gate(1, 1);
    std::vector<std::string> trace;
    auto worker = [&](std::string name) -> Task<> {
        co_await gate.WaitAsync();
        trace.push_back(name + " in");
        co_await NextFrame();
        trace.push_back(name + " out");
        gate.Release();
    };
    auto a = worker("a");
    // The first worker holds the only slot across its frame wait, so this one stops at the gate
    // and enters after the first has released it.
    auto b = worker("b");
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a in", "a out", "b in", "b out"}));
    EXPECT_EQ(gate.CurrentCount(), 1);
    // The count is back at its maximum of 1, so one more release than there were entries is
    // refused.
    EXPECT_THROW(gate.Release(), InvalidOperationException);
}

TEST_F(TaskTest, PendingWaitsAreDestroyedWhenTheRuntimeEnds) {
    struct Flag {
        bool* destroyed;
        // The flag lives in the coroutine's frame, so this destructor shows when that frame is
        // destroyed.
        ~Flag() { *destroyed = true; }
    };
    bool destroyed = false;
    // The pointer is passed as a parameter, which is copied into the coroutine's frame, so the
    // body does not depend on the lambda object.
    auto body = [](bool* d) -> Task<> {
        Flag f{d};
        co_await Delay(100);
    };
    std::optional<Task<>> t;
    {
        Runtime ending;
        t = body(&destroyed);
        EXPECT_FALSE(destroyed);
    }
    // Ending the runtime destroyed the suspended coroutine and its locals. The handle outside is
    // still usable and reports a task that did not complete.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(t->IsCompleted());
}

}  // namespace
}  // namespace Engine
