/*
 * Compares file hashes with known MD5 digests, then checks paths that cannot be read. Test files
 * are written to a temporary folder, and the fixture's log shows whether an exception was recorded
 * on the way.
 */
#include "framework/Utilities/Extension/MD5Utils.h"

#include <gtest/gtest.h>

#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

class MD5UtilsTest : public Engine::Testing::RuntimeFixture {
protected:
    Engine::Testing::TempFolder folder;
};

TEST_F(MD5UtilsTest, TheDigestOfAFileIsItsMd5InUpperCaseHex) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* digest;
    };
    // The explicit length of 3 keeps the binary sample whole; without it the string would end at
    // its leading zero byte and repeat the empty case.
    const Case cases[] = {
        {"empty", "", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"binary bytes", std::string("\0\xff\n", 3), "DAABAD9DE4C13765BEB6E0A4EA14F25F"},
        // Read in several blocks.
        {"a million a", std::string(1000000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = folder / c.name;
        Engine::Testing::TempFolder::Write(file, c.bytes);
        EXPECT_EQ(MD5Utils::GetMD5HashFromFile(file), c.digest);
    }
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
}

TEST_F(MD5UtilsTest, AFileThatCannotBeReadGivesTheEmptyTextAndLogsWhy) {
    // One path does not exist and the other is a folder. Neither failure reaches the caller as an
    // exception, and each adds one log entry, hence the count of 2.
    EXPECT_EQ(MD5Utils::GetMD5HashFromFile(folder / "missing"), "");
    EXPECT_EQ(MD5Utils::GetMD5HashFromFile(folder.Path()), "");
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "missing"));
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
