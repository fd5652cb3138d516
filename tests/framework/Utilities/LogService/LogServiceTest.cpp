/*
 * Runs the log service against the fixture's recording log and checks what each call leaves there.
 * A call passes through the service to the engine log, and the tests read back the entries with
 * their type and text, in the order written. Covered are the routing of levels, the refusal of
 * unknown levels, colour tags and exceptions.
 */
#include "framework/Utilities/LogService/LogService.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts::Utilities::LogService {
namespace {

using Engine::LogType;

class LogServiceTest : public Engine::Testing::RuntimeFixture {
protected:
    LogService service;
};

TEST_F(LogServiceTest, EachLevelGoesToItsChannelAndExceptionLevelWritesNothing) {
    service.Log("plain");
    service.Log("warned", LogLevel::WARNING);
    service.Log("failed", LogLevel::ERROR);
    // This level is accepted without an error but writes nothing, so the seven calls here leave
    // six entries and the indices below move up by one from this point.
    service.Log("dropped", LogLevel::EXCEPTION);
    service.Warning("warning");
    service.Error("error");
    service.Init();
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].Type, LogType::Log);
    EXPECT_EQ(entries[0].Message, "plain");
    EXPECT_EQ(entries[1].Type, LogType::Warning);
    EXPECT_EQ(entries[2].Type, LogType::Error);
    EXPECT_EQ(entries[2].Message, "failed");
    EXPECT_EQ(entries[3].Type, LogType::Warning);
    EXPECT_EQ(entries[3].Message, "warning");
    EXPECT_EQ(entries[4].Type, LogType::Error);
    EXPECT_EQ(entries[5].Type, LogType::Log);
    EXPECT_EQ(entries[5].Message, "--Init Log service!--");
}

TEST_F(LogServiceTest, ALevelOutsideOneToFourFailsAndWritesNothing) {
    for (int level : {0, 5, -1}) {
        SCOPED_TRACE(level);
        try {
            service.Log("x", static_cast<LogLevel>(level));
            // Reached only if the call did not throw. It records the failure and lets the loop go
            // on to the next level.
            ADD_FAILURE() << "no error";
        } catch (const Engine::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "logLevel");
            // The error carries the number as text, for example "-1", since these values have no
            // enumerator to name.
            EXPECT_EQ(e.ActualValue(), std::to_string(level));
        }
    }
    EXPECT_TRUE(log.Entries().empty());
}

// `digits` holds the expected red, green and blue bytes in that order, two hex digits each.
struct ColorCase {
    const char* name;
    std::optional<Engine::Color> color;
    const char* digits;
};

TEST_F(LogServiceTest, ColoursBecomeTruncatedHexBytes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each channel is multiplied by 255 and cut to an integer: 0.5 gives 127.5, then 127, which is
    // 7F. In the last case -8421504 * 255 is -2147483520, or 0x80000080, so its low byte is 80
    // like that of the positive value.
    const ColorCase cases[] = {
        {"no colour is white", std::nullopt, "FFFFFF"},
        {"green", Engine::Color::Green(), "00FF00"},
        {"a half truncates to 127", Engine::Color{1.0f, 0.5f, 0.0f, 1.0f}, "FF7F00"},
        {"alpha is not used", Engine::Color{0.0f, 0.0f, 1.0f, 0.0f}, "0000FF"},
        // Past one byte only the low 8 bits stay: 2 * 255 = 510 = 0x1FE, -1 / 255 * 255 = -1.
        {"out of range keeps the low byte", Engine::Color{2.0f, -1.0f / 255.0f, 0.0f, 1.0f}, "FEFF00"},
        {"no integer value gives 0", Engine::Color{nan, std::numeric_limits<float>::infinity(), 1e30f, 1.0f},
         "000000"},
        // 8421504 * 255 = 2147483520 (0x7FFFFF80) still has a 32-bit integer, 8421505 * 255 not.
        {"the 32-bit range ends where it should", Engine::Color{8421504.0f, 8421505.0f, -8421504.0f, 1.0f},
         "800080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the messages of earlier cases would pile up and the count of one below
        // would fail.
        log.Clear();
        service.LogWithColor("text", c.color);
        auto plain = log.Messages(LogType::Log);
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(plain[0], std::string("<color=#") + c.digits + ">text</color>");
    }
}

TEST_F(LogServiceTest, AnExceptionWithAMessageWritesTheErrorLineFirst) {
    std::runtime_error error("disk gone");
    // With a message, one call writes two entries; the call after it, without one, adds only the
    // exception entry. That makes three.
    service.Exception(error, "while saving");
    service.Exception(error);
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Type, LogType::Error);
    EXPECT_EQ(entries[0].Message, "while saving");
    EXPECT_EQ(entries[1].Type, LogType::Exception);
    // Only searched for, as the entry may hold more than the exception's own text.
    EXPECT_NE(entries[1].Message.find("disk gone"), std::string::npos);
    EXPECT_EQ(entries[2].Type, LogType::Exception);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::LogService
