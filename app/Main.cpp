#include <cstdio>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"

int main() {
    Engine::Debug::Log("snapfolk starting");
    auto& loop = Engine::FrameLoop::Main();
    loop.StepFrames(60);
    Engine::Debug::Log("snapfolk done");
    return 0;
}
