#include "tests/support/RuntimeFixture.h"

namespace Engine::Testing {

RuntimeFixture::RuntimeFixture() {
    FrameLoop::Main().Reset();
}

RuntimeFixture::~RuntimeFixture() {
    FrameLoop::Main().Reset();
}

}  // namespace Engine::Testing
