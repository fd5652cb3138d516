#include "tests/support/RuntimeFixture.h"

#include "engine/Audio/AudioMixer.h"
#include "engine/Device/DeviceServices.h"
#include "engine/Kernel/Guid.h"
#include "engine/Kernel/Random.h"
#include "engine/Kernel/WallClock.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine::Testing {

namespace {
// Process-wide state a test may have replaced goes back to its default. Objects go first: their
// routines and tasks may wait on the loop.
void ResetRuntime() {
    SceneSystem::Main().Reset();
    AudioMixer::Main().Reset();
    ResetDeviceServices();
    FrameLoop::Main().Reset();
    WallClock::Set(nullptr);
    Guid::SetSource(nullptr);
    Random::SetSource(nullptr);
    Random::InitState(5489u);
}
}  // namespace

RuntimeFixture::RuntimeFixture() {
    ResetRuntime();
}

RuntimeFixture::~RuntimeFixture() {
    ResetRuntime();
}

}  // namespace Engine::Testing
