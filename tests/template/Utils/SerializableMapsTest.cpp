// The editable maps as members of a configuration asset: stored as ordered JSON objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Kernel/Json.h"
#include "template/Scripts/Utils/SerializableMaps.h"

namespace Lorvane::Panekit::Panekit::Utils {
namespace {

struct ProbeConfig {
    StringToIntDictionary RewardValue;
    IntToBooleanMap preReceiveConfig;
};
// The member names are the JSON keys, and their order here is the order in which they are written.
BOOST_DESCRIBE_STRUCT(ProbeConfig, (), (RewardValue, preReceiveConfig))

TEST(SerializableMapsTest, AnAssetReadsAndWritesThemInTheirOrder) {
    // Gem stands before Coin and 2 before 1, so a map that sorted its keys would fail both the
    // pair check and the round trip.
    const std::string text =
        R"({"RewardValue":{"Gem":5,"Coin":100},"preReceiveConfig":{"2":true,"1":false}})";
    auto config = Engine::Json::Deserialize<ProbeConfig>(text);
    std::vector<std::pair<std::string, int>> rewards(config.RewardValue.begin(), config.RewardValue.end());
    EXPECT_THAT(rewards, testing::ElementsAre(std::pair<std::string, int>("Gem", 5),
                                              std::pair<std::string, int>("Coin", 100)));
    // The JSON keys are strings; "2" has to arrive as the integer 2.
    EXPECT_TRUE(config.preReceiveConfig.at(2));
    EXPECT_FALSE(config.preReceiveConfig.at(1));
    EXPECT_EQ(Engine::Json::Serialize(config), text);
    // Empty maps are written as empty objects, not left out.
    EXPECT_EQ(Engine::Json::Serialize(ProbeConfig()), R"({"RewardValue":{},"preReceiveConfig":{}})");
}

TEST(SerializableMapsTest, ValuesThatDoNotFitAreFormatErrors) {
    // Near misses count as errors too: 1 is not taken for true, 1.5 is not truncated to 1, and
    // 1e20, though whole, is far beyond what an int holds.
    const char* const bad[] = {
        R"({"preReceiveConfig":{"day2":true}})",  // not a day number
        R"({"preReceiveConfig":{"2":1}})",        // not a switch
        R"({"RewardValue":{"Coin":1.5}})",        // not a whole number
        R"({"RewardValue":{"Coin":1e20}})",       // out of range
        R"({"RewardValue":[1,2]})",               // not a map
    };
    for (const char* text : bad)
        EXPECT_THROW(Engine::Json::Deserialize<ProbeConfig>(text), Engine::FormatException) << text;
}

}  // namespace
}  // namespace Lorvane::Panekit::Panekit::Utils
