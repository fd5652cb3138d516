/*
 * Records who hears pause, resume and quit, and in which order. Each listener appends its name and
 * the event to a trace shared with the test, so entries survive the listener. The loop delivers
 * the calls at once from SetPaused and Quit, without a frame, and in these tests listeners hear
 * them in the order they were created.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using Lines = std::vector<std::string>;

class Listener : public Component {
public:
    Listener(std::shared_ptr<Lines> t, std::string n) : trace(std::move(t)), name(std::move(n)) {}
    std::shared_ptr<Lines> trace;
    std::string name;
    std::function<void()> onPause;

protected:
    void OnApplicationPause(bool paused) override {
        trace->push_back(name + (paused ? ".pause" : ".resume"));
        // Runs after the line is recorded, so a listener that throws or destroys others still
        // shows up in the trace. It is called on resume as well as on pause.
        if (onPause) onPause();
    }
    void OnApplicationQuit() override { trace->push_back(name + ".quit"); }
};

class ApplicationCallbacksTest : public Testing::RuntimeFixture {
protected:
    std::shared_ptr<Lines> trace = std::make_shared<Lines>();
};

TEST_F(ApplicationCallbacksTest, ActiveEnabledComponentsHearPauseResumeAndQuitOnce) {
    auto& a = GameObject::Create("a").AddComponent<Listener>(trace, "a");
    // An inactive object and a disabled component are the two ways to be left out; neither name
    // may appear in the trace.
    auto& hidden = GameObject::Create("hidden");
    hidden.AddComponent<Listener>(trace, "hidden");
    hidden.SetActive(false);
    GameObject::Create("off").AddComponent<Listener>(trace, "off").SetEnabled(false);
    // Not started yet: pausing before the first frame must still reach it.
    Loop().SetPaused(true);
    EXPECT_EQ(*trace, (Lines{"a.pause"}));

    Frames(1);
    // Created while the loop is paused, so it hears the resume without ever having heard a pause.
    auto& b = GameObject::Create("b").AddComponent<Listener>(trace, "b");
    // One throws: the error is logged and the others still hear it.
    a.onPause = [] { throw std::runtime_error("listener bug"); };
    trace->clear();
    Loop().SetPaused(false);
    Loop().Quit();
    EXPECT_EQ(*trace, (Lines{"a.resume", "b.resume", "a.quit", "b.quit"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "listener bug"));
    static_cast<void>(b);
}

TEST_F(ApplicationCallbacksTest, AListenerMayDestroyOrAddListenersWhileItHears) {
    auto& a = GameObject::Create("a").AddComponent<Listener>(trace, "a");
    auto& b = GameObject::Create("b").AddComponent<Listener>(trace, "b");
    // b is next in line when it is destroyed, so the delivery has to notice that it is gone. The
    // new listener must not join the round already under way.
    a.onPause = [&] {
        Object::DestroyImmediate(b.GetGameObject());
        GameObject::Create("c").AddComponent<Listener>(trace, "c");
    };
    Loop().SetPaused(true);
    EXPECT_EQ(*trace, (Lines{"a.pause"})) << "the destroyed one is skipped, the new one waits";
    // Cleared because the resume would call it again, and its reference to b is no longer valid.
    a.onPause = nullptr;
    trace->clear();
    Loop().SetPaused(false);
    EXPECT_EQ(*trace, (Lines{"a.resume", "c.resume"}));
}

TEST_F(ApplicationCallbacksTest, EachRuntimeTellsOnlyItsOwnComponents) {
    GameObject::Create("outer").AddComponent<Listener>(trace, "outer");
    {
        Runtime inner;
        GameObject::Create("inner").AddComponent<Listener>(trace, "inner");
        inner.Loop().SetPaused(true);
    }
    // The inner runtime has ended by now and left no quit line: ending a runtime is not the same
    // as quitting its loop.
    EXPECT_EQ(*trace, (Lines{"inner.pause"}));
    Loop().SetPaused(true);
    EXPECT_EQ(*trace, (Lines{"inner.pause", "outer.pause"}));
}

}  // namespace
}  // namespace Engine
