/*
 * Checks that text resources are found by a path without extension below one root folder, and that
 * nothing outside it is. The fixture builds a real folder, points the shared resources path at it
 * and undoes both afterwards.
 */
#include "engine/Kernel/Paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Engine {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() / ("snapfolk-res-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "GameConfigs");
        std::ofstream(root_ / "GameConfigs" / "VMXConfig.json") << R"({"gameName":"x"})";
        std::ofstream(root_ / "Plain") << "raw";
        Paths::SetResourcesPath(root_);
    }
    void TearDown() override {
        Paths::Reset();
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path root_;
};

TEST_F(ResourcesTest, FindsAResourceByPathWithoutExtension) {
    EXPECT_EQ(Resources::ReadText("GameConfigs/VMXConfig"), R"({"gameName":"x"})");
    EXPECT_EQ(Resources::ReadText("Plain"), "raw");
    EXPECT_FALSE(Resources::ReadText("GameConfigs/Missing").has_value());
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheFolder) {
    // The file has to exist, or the lookup below would fail even without the folder check.
    std::ofstream(root_.parent_path() / "outside.json") << "{}";
    EXPECT_FALSE(Resources::Exists("../outside"));
    EXPECT_FALSE(Resources::Exists((root_ / "Plain").string()));
    EXPECT_FALSE(Resources::Exists(""));
    std::filesystem::remove(root_.parent_path() / "outside.json");
}

}  // namespace
}  // namespace Engine
