#pragma once
// Conveniences over the runtime the test main makes for every test: its loop at frame 0, nothing
// pending, one empty scene, the log captured.
#include <gtest/gtest.h>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"

namespace Engine::Testing {

class RuntimeFixture : public ::testing::Test {
protected:
    Runtime& CurrentRuntime() { return Runtime::Current(); }
    FrameLoop& Loop() { return Runtime::Current().Loop(); }
    void Frames(int n, double dt = FrameLoop::kDefaultFrame) { Loop().StepFrames(n, dt); }

    LogCapture log;
};

}  // namespace Engine::Testing
