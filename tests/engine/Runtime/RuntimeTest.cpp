/*
 * Checks that a Runtime owns the engine's state, so that ending it takes objects, routines,
 * tweens, handlers, sources and unsaved values with it. Static calls such as GameObject::Create,
 * Random and WallClock act on the current runtime: making one puts it in front, and ending it
 * brings back the one before. The tests therefore use block scopes to decide when a runtime ends,
 * and keep what they inspect afterwards outside the block.
 */
#include "engine/Runtime/Runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Guid.h"
#include "engine/Kernel/KeyValueStore.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Paths.h"
#include "engine/Kernel/Random.h"
#include "engine/Kernel/WallClock.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RoutineScheduler.h"
#include "engine/Scene/Scene.h"
#include "engine/Tween/Tweens.h"
#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;

class Ticker : public Component {
public:
    // Shared, so that the test can still read the count after the component is gone.
    std::shared_ptr<int> steps = std::make_shared<int>(0);
    Routine Count() {
        while (true) {
            // The wait comes before the count, so a step is counted only once a frame has passed.
            co_await Wait::Frame();
            ++*steps;
        }
    }
};

// What a test leaves in its runtime must not reach the next one: each test of every program gets
// a runtime of its own from the test main, made and ended like these two.
TEST(RuntimeTest, ASecondRuntimeSeesNothingOfTheFirst) {
    // The store gets a temporary data folder. The path is set before either runtime exists and is
    // put back by hand at the end of the test.
    Testing::TempFolder data;
    Paths::SetPersistentDataPath(data.Path());
    Handle<GameObject> first;
    std::shared_ptr<int> routineSteps;
    int handlerCalls = 0, loadedCalls = 0;
    float tweened = 0.0f;
    // An optional lets the capture start inside the first runtime and still be read after that
    // runtime has ended.
    std::optional<LogCapture> firstLog;
    {
        Runtime a;
        first = &GameObject::Create("first");
        Ticker& ticker = first->AddComponent<Ticker>();
        routineSteps = ticker.steps;
        ticker.StartRoutine(ticker.Count());
        // Ten seconds is far longer than the three frames run here, so the tween is still in
        // flight when its runtime ends.
        Tweens::To<float>([&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, 10.0);
        a.Loop().Add(FramePhase::Update, [&] { ++handlerCalls; });
        // No scene is loaded in this block; the handler is there to stay silent when the second
        // runtime loads one.
        SceneManager::SceneLoaded().Add([&](Scene, LoadSceneMode) { ++loadedCalls; });
        a.Store().SetString("who", "first");
        Random::SetSource(std::make_shared<SeededRandomSource>(7));
        Guid::SetSource(std::make_shared<SeededGuidSource>(7));
        WallClock::Set(std::make_shared<ManualWallClock>(DateTime(2001, 1, 1, 0, 0, 0, DateTimeKind::Utc)));
        firstLog.emplace();
        Debug::Log("from the first");
        a.Loop().StepFrames(3);
        ASSERT_EQ(handlerCalls, 3);
        ASSERT_EQ(*routineSteps, 3);
    }
    EXPECT_FALSE(first.IsAlive()) << "objects end with their runtime";

    Runtime b;
    SceneManager::RegisterScene("Next", [](Scene) {});
    SceneManager::LoadScene("Next");
    b.Loop().StepFrames(3);
    EXPECT_EQ(handlerCalls, 3) << "frame handlers stay with their loop";
    EXPECT_EQ(loadedCalls, 0) << "scene events too";
    EXPECT_EQ(*routineSteps, 3) << "and routines";
    EXPECT_EQ(b.Routines().Count(), 0u);
    EXPECT_EQ(GameObject::Find("first"), nullptr);
    // The value is compared with itself two frames later, not with a fixed number, since how far
    // the tween got depends on the frame time.
    const float before = tweened;
    b.Loop().StepFrames(2);
    EXPECT_EQ(tweened, before) << "tweens end with their runtime";
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_FALSE(b.Store().HasKey("who")) << "unsaved values stay with their store";

    LogCapture secondLog;
    Debug::Log("from the second");
    EXPECT_FALSE(secondLog.Contains(LogType::Log, "from the first"));
    // The first capture is still open while the second message is logged, so this shows that it
    // listens to its own runtime only.
    EXPECT_FALSE(firstLog->Contains(LogType::Log, "from the second"));

    SeededRandomSource fresh;
    // The first draw must match that of a new source with the default seed. So the source with
    // seed 7 is gone, and nothing in the second runtime has drawn a number before this line. The
    // wide range makes a match by chance very unlikely.
    EXPECT_EQ(Random::Range(0, 1 << 30), fresh.Range(0, 1 << 30)) << "the seeded source starts again";
    // Had the source with seed 7 been carried over unused, the new id would equal the first one it
    // produces.
    EXPECT_NE(Guid::NewGuid(), SeededGuidSource(7).Next());
    EXPECT_NE(WallClock::Current()->UtcNow().Year(), 2001);
    Paths::Reset();
}

TEST(RuntimeTest, ARuntimeMadeInsideAnotherIsCurrentUntilItEnds) {
    // The outer runtime is the one made for this test. Its frame count stays at 0 because stepping
    // the inner loop must not move it.
    Runtime& outer = Runtime::Current();
    {
        Runtime inner;
        EXPECT_EQ(&Runtime::Current(), &inner);
        GameObject::Create("inner");
        inner.Loop().Step();
        EXPECT_EQ(outer.Loop().FrameCount(), 0);
    }
    EXPECT_EQ(&Runtime::Current(), &outer);
    EXPECT_EQ(GameObject::Find("inner"), nullptr);
}

// Higher layers keep per-runtime state in slots, and publish objects they own elsewhere.
TEST(RuntimeTest, SlotsAreMadeOnceAndEndLatestFirstWhileTheSystemsStillRun) {
    struct Order {
        std::vector<std::string> ended;
    };
    // The slots share ownership of the record, so their destructors can still write to it and the
    // test can read it after the runtime is gone.
    auto order = std::make_shared<Order>();
    struct First {
        std::shared_ptr<Order> order;
        ~First() { order->ended.push_back("first"); }
    };
    struct Second {
        std::shared_ptr<Order> order;
        // Reading the frame count here requires the runtime to be current and its loop alive while
        // slots are being destroyed.
        ~Second() {
            // The engine's systems outlive the slots.
            order->ended.push_back("second at frame " +
                                   std::to_string(Runtime::Current().Loop().FrameCount()));
        }
    };
    {
        Runtime runtime;
        // FindSlot only looks and gives null, while Slot makes the object on first use. The order
        // of the two Slot calls below sets the order of destruction, which is the reverse.
        EXPECT_EQ(runtime.FindSlot<First>(), nullptr);
        runtime.Slot<First>().order = order;
        runtime.Slot<Second>().order = order;
        EXPECT_EQ(&runtime.Slot<First>(), runtime.FindSlot<First>()) << "made once";
        runtime.Loop().StepFrames(2);
    }
    EXPECT_THAT(order->ended, ElementsAre("second at frame 2", "first"));
}

TEST(RuntimeTest, APublishedObjectIsReachableUntilItsPublicationEnds) {
    struct Service {
        int id = 0;
    };
    Runtime& runtime = Runtime::Current();
    Service a{1}, b{2};
    EXPECT_EQ(runtime.Get<Service>(), nullptr);
    // Publishing does not copy: Get returns the address of the object itself, so that object has
    // to outlive its publication. The subscription marks how long it is visible, and ending the
    // later one uncovers the earlier.
    Subscription first = runtime.Publish(a);
    Subscription second = runtime.Publish(b);
    EXPECT_EQ(runtime.Get<Service>(), &b) << "the latest wins";
    second.Dispose();
    EXPECT_EQ(runtime.Get<Service>(), &a);
    first.Dispose();
    EXPECT_EQ(runtime.Get<Service>(), nullptr);

    // Declared outside the block so that it is still held when its runtime has ended.
    Subscription outlives;
    {
        Runtime inner;
        outlives = inner.Publish(a);
        EXPECT_EQ(inner.Get<Service>(), &a);
        EXPECT_EQ(runtime.Get<Service>(), nullptr) << "each runtime has its own";
    }
    outlives.Dispose();  // after its runtime: nothing happens
}

}  // namespace
}  // namespace Engine
