#pragma once
// A fresh engine runtime per test: the main loop at frame 0, nothing pending, one empty scene,
// the log captured.
#include <gtest/gtest.h>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"

namespace Engine::Testing {

class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture();
    ~RuntimeFixture() override;

    FrameLoop& Loop() { return FrameLoop::Main(); }
    void Frames(int n, double dt = FrameLoop::kDefaultFrame) { Loop().StepFrames(n, dt); }

    LogCapture log;
};

}  // namespace Engine::Testing
