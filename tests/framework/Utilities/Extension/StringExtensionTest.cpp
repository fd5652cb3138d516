/*
 * Checks the conversion of names to snake case and the JSON text of described records. The probe
 * types form a small record whose list holds objects through a base pointer, so the writer has to
 * look at the runtime type to find the members.
 */
#include "framework/Utilities/Extension/StringExtension.h"

#include <gtest/gtest.h>

#include "framework/Utilities/Extension/ExtensionMethod.h"

namespace StringProbe {
struct IReward {
    virtual ~IReward() = default;
};
BOOST_DESCRIBE_STRUCT(IReward, (), ())
struct CoinReward : IReward {
    int amount = 0;
};
BOOST_DESCRIBE_STRUCT(CoinReward, (IReward), (amount))
struct Quest {
    std::string id;
    std::vector<std::shared_ptr<IReward>> rewards;
};
// The list is typed by IReward, which describes no members, so "amount" in the expected text can
// only come from the description of CoinReward.
BOOST_DESCRIBE_STRUCT(Quest, (), (id, rewards))
}  // namespace StringProbe

namespace Utilities::Extension {
namespace {

TEST(StringExtensionTest, SnakeCase) {
    // A capital gets an underscore before it unless it comes first. An underscore already there is
    // kept, so "ad_Shown" ends up with two; digits add none.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"LevelStart", "level_start"},
        {"GetXValue", "get_x_value"},
        {"levelStart", "level_start"},
        {"Level2Start", "level2_start"},
        {"ad_Shown", "ad__shown"},
        {"A", "a"},
        {"already_snake", "already_snake"},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(StringExtension::ToSnakeCase(text), expected) << text;
}

TEST(StringExtensionTest, JsonTextsCarryNoTypeNames) {
    // CoinReward is registered before anything is written, because the list reaches it only
    // through its base.
    Engine::Json::RegisterRecord<StringProbe::CoinReward>();
    StringProbe::Quest quest;
    quest.id = "q1";
    auto reward = std::make_shared<StringProbe::CoinReward>();
    reward->amount = 35;
    // The null entry must stay in the list as null, so that positions are kept.
    quest.rewards = {reward, nullptr};
    EXPECT_EQ(StringExtension::ToJson(quest), R"({"id":"q1","rewards":[{"amount":35},null]})");
    EXPECT_EQ(Grundwerk::Scripts::Utilities::Extension::ExtensionMethod::ToJson(quest),
              R"({"id":"q1","rewards":[{"amount":35},null]})");
}

}  // namespace
}  // namespace Utilities::Extension
