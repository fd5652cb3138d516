#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Kernel/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through captures; echo it only when asked.
    Engine::LogConsole::Instance().SetEcho(std::getenv("SNAPFOLK_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
