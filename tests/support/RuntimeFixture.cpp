#include "tests/support/RuntimeFixture.h"

#include "engine/Scene/SceneSystem.h"

namespace Engine::Testing {

RuntimeFixture::RuntimeFixture() {
    FrameLoop::Main().Reset();
    SceneSystem::Main().Reset();
}

RuntimeFixture::~RuntimeFixture() {
    // Objects go first: their routines and tasks may wait on the loop.
    SceneSystem::Main().Reset();
    FrameLoop::Main().Reset();
}

}  // namespace Engine::Testing
