#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/Runtime/Runtime.h"

namespace {

// Every test runs in a runtime of its own, made before the test's fixture and ended after it, so
// nothing one test leaves behind (objects, waits, tweens, stored values, replaced sources)
// reaches the next.
class FreshRuntimePerTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        Engine::Runtime::Options options;
        // Tests read the log through captures; echo it only when asked.
        options.echoLog = std::getenv("SNAPFOLK_LOG") != nullptr;
        runtime_ = std::make_unique<Engine::Runtime>(options);
    }
    void OnTestEnd(const testing::TestInfo&) override { runtime_.reset(); }

private:
    std::unique_ptr<Engine::Runtime> runtime_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntimePerTest);
    return RUN_ALL_TESTS();
}
