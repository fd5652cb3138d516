// The key table: the ad keys every loaded asset holds, the lookup order of the three lists, and
// the typed getters that read through it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Kernel/Json.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigHelpers.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigSetting.h"
#include "tests/services/ServiceTestContainer.h"

namespace ServiceImplementation::RemoteConfiguration {
namespace {

using ::testing::ElementsAre;

// Order counts here, because the tests compare whole vectors and one of them erases the row at
// index 8, interval_load_ads. Keys are matched letter for letter, so each spelling must equal the
// one in the table. A key added to or moved in the table needs the same change here.
const std::vector<std::pair<std::string, std::string>> kAdKeys = {
    {"enable_banner_ad", "true"},
    {"enable_interstitial_ad", "true"},
    {"enable_mrec_ad", "true"},
    {"enable_aoa_ad", "true"},
    {"enable_rewarded_ad", "true"},
    {"enable_rewarded_interstitial_ad", "true"},
    {"enable_native_ad", "true"},
    {"enable_collapsible_banner", "false"},
    {"interval_load_ads", "5"},
    {"min_pause_second_to_show_aoa_ad", "0"},
    {"aoa_start_session", "2"},
    {"use_aoa_admob", "true"},
    {"interstitial_ad_interval", "15"},
    {"interstitial_ad_start_level", "1"},
    {"interstitial_ad_active_placements", ""},
    {"delay_first_inters_ad_interval", "0"},
    {"delay_first_inters_new_session", "0"},
    {"reset_inter_ad_interval_after_reward_ad", "true"},
    {"Rewared_ad_free_placements", ""},
    {"colapsible_banner_ad_interval", "0"},
    {"enable_collapsible_banner_fallback", "false"},
    {"collapsible_banner_auto_refresh_enabled", "true"},
    {"collapsible_banner_expand_on_refresh_enabled", "false"},
};

// Reduces rows to key and default text so that a list can be compared with kAdKeys in one step. It
// also expects the remote key of each row to equal its key, so it suits the ad list only: a row
// such as "lives", mapped to "remote_lives", would fail here.
std::vector<std::pair<std::string, std::string>> Rows(const std::vector<RemoteConfig>& rows) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : rows) {
        EXPECT_EQ(r.RemoteKey(), r.key);
        out.emplace_back(r.key, r.DefaultText());
    }
    return out;
}

// A provider that answers from a map and notes what it was asked.
class ScriptedProvider final : public IRemoteConfig {
public:
    // One entry per recorded call, in call order, made of the type, the remote key and the default
    // that was passed in, as in "int remote_lives 3".
    std::vector<std::string> asked;
    bool IsConfigFetchedSucceed() const override { return true; }
    // Handing the default straight back makes a getter's result show what it parsed from the row,
    // while the entry shows which key it asked for.
    std::string GetRemoteConfigStringValue(const std::string& key, const std::string& d = {}) override {
        asked.push_back("string " + key + " " + d);
        return d;
    }
    bool GetRemoteConfigBoolValue(const std::string& key, bool d) override {
        asked.push_back("bool " + key + " " + (d ? "true" : "false"));
        return d;
    }
    // The long and double calls leave no entry, so an empty list says nothing about these two.
    int64_t GetRemoteConfigLongValue(const std::string&, int64_t d) override { return d; }
    double GetRemoteConfigDoubleValue(const std::string&, double d) override { return d; }
    int32_t GetRemoteConfigIntValue(const std::string& key, int32_t d) override {
        asked.push_back("int " + key + " " + std::to_string(d));
        return d;
    }
    float GetRemoteConfigFloatValue(const std::string& key, float d) override {
        // std::to_string prints a float with six decimals, so 1.5 is noted as "1.500000".
        asked.push_back("float " + key + " " + std::to_string(d));
        return d;
    }
};

// The container serves the test that resolves the shipped asset, and the inherited log capture
// serves the tests that list or count error lines. The other tests only need a setting built in
// place or through Load.
class RemoteConfigSettingTest : public Core::Testing::ServiceTestContainer {
protected:
    // Goes through the JSON conversion of the type, the step in which missing ad keys are filled
    // in. Malformed JSON throws and so fails the calling test.
    static RemoteConfigSetting Load(const std::string& json) {
        return nlohmann::json::parse(json).get<RemoteConfigSetting>();
    }
};

TEST_F(RemoteConfigSettingTest, AFreshAssetHoldsExactlyTheAdKeysInOrder) {
    // Nothing is loaded here: default construction alone must supply the ad rows, and it must
    // leave the other two lists empty.
    RemoteConfigSetting setting;
    EXPECT_EQ(Rows(setting.AdsRemoteConfigs()), kAdKeys);
    EXPECT_TRUE(setting.MiscRemoteConfigs().empty());
    EXPECT_TRUE(setting.GameRemoteConfigs().empty());
}

TEST_F(RemoteConfigSettingTest, ALoadedAssetKeepsItsRowsAndGainsOnlyTheMissingKeys) {
    // Only the Android id and value are filled in, and Rows expects the remote key to equal the
    // key, so the test relies on the Android side being the one that is read. The spaces around 10
    // show that the default text is trimmed.
    auto setting = Load(R"({"mAdsRemoteConfigs": [
        {"key": "interval_load_ads", "mapping": {"mIosId": "", "mAndroidId": "interval_load_ads"},
         "defaultValue": {"mIosId": "", "mAndroidId": " 10 "}}]})");
    auto rows = Rows(setting.AdsRemoteConfigs());
    // This has to stop the test on a mismatch, since front() and begin() + 1 below need at least
    // one row.
    ASSERT_EQ(rows.size(), kAdKeys.size());
    EXPECT_EQ(rows.front(), (std::pair<std::string, std::string>{"interval_load_ads", "10"}));
    auto expected = kAdKeys;
    // Index 8 is interval_load_ads, which the loaded row already supplies at the front. The other
    // 22 keys must follow it in their usual order.
    expected.erase(expected.begin() + 8);
    EXPECT_EQ(std::vector(rows.begin() + 1, rows.end()), expected);
}

TEST_F(RemoteConfigSettingTest, TryAddAddsConfigComparesKeysExactly) {
    RemoteConfigSetting setting;
    // A fresh setting already holds this key with "5", so the call is refused and the value stays,
    // as the last check confirms. The capitalised spelling counts as a new key and is appended at
    // the end.
    EXPECT_FALSE(setting.TryAddAddsConfig("interval_load_ads", "9"));
    EXPECT_TRUE(setting.TryAddAddsConfig("Interval_Load_Ads", "9"));
    EXPECT_EQ(setting.AdsRemoteConfigs().back().key, "Interval_Load_Ads");
    EXPECT_EQ(setting.GetRemoteConfig("interval_load_ads")->DefaultText(), "5");
}

TEST_F(RemoteConfigSettingTest, LookupPrefersTheAdsListThenMiscThenGame) {
    // The remote key gets a "_remote" suffix so that it differs from the key. A RemoteKey() that
    // returned the plain key would then be noticed.
    auto row = [](const char* key, const char* value) {
        return Engine::Json::Value{{"key", key}, {"mapping", {{"mAndroidId", std::string(key) + "_remote"}}},
                                   {"defaultValue", {{"mAndroidId", value}}}};
    };
    // "shared" is in three lists, "misc_only" in two and "game_only" in one, so each lookup has to
    // fall through one list more than the one before. The value names the list that answered.
    Engine::Json::Value json = {
        {"mAdsRemoteConfigs", {row("shared", "ads")}},
        {"mMiscRemoteConfigs", {row("shared", "misc"), row("misc_only", "misc")}},
        {"mGameRemoteConfigs", {row("shared", "game"), row("misc_only", "game"), row("game_only", "game")}},
    };
    auto setting = nlohmann::json(json).get<RemoteConfigSetting>();
    EXPECT_EQ(setting.GetRemoteConfig("shared")->DefaultText(), "ads");
    EXPECT_EQ(setting.GetRemoteConfig("misc_only")->DefaultText(), "misc");
    EXPECT_EQ(setting.GetRemoteConfig("game_only")->RemoteKey(), "game_only_remote");
    EXPECT_FALSE(setting.GetRemoteConfig("nowhere"));
    // Matching the full list of errors also proves that the three successful lookups logged
    // nothing.
    EXPECT_THAT(log.Messages(Engine::LogType::Error),
                ElementsAre("RemoteConfigSetting.GetRemoteConfig: Cannot find remote config with key: nowhere"));
}

TEST_F(RemoteConfigSettingTest, TheShippedAssetLoadsWithTheAdKeys) {
    // Resolves the asset through a resource binding instead of parsing text. Since the whole list
    // is compared, changing a default in the asset means changing kAdKeys as well.
    container->Bind<RemoteConfigSetting>().FromResource(RemoteConfigSetting::ResourcePath).AsSingle();
    auto setting = container->Resolve<RemoteConfigSetting>();
    EXPECT_EQ(Rows(setting->AdsRemoteConfigs()), kAdKeys);
}

TEST_F(RemoteConfigSettingTest, TypedGettersAskTheProviderWithTheRemoteKeyAndTheParsedDefault) {
    // Each parsed type has one readable default and one unreadable one, and "lives" has a remote
    // key of its own, which shows that the provider is asked by mapping and not by key.
    auto setting = Load(R"({"mMiscRemoteConfigs": [
        {"key": "lives", "mapping": {"mAndroidId": "remote_lives"}, "defaultValue": {"mAndroidId": "3"}},
        {"key": "bad_int", "mapping": {"mAndroidId": "bad_int"}, "defaultValue": {"mAndroidId": "abc"}},
        {"key": "flag", "mapping": {"mAndroidId": "flag"}, "defaultValue": {"mAndroidId": "TRUE"}},
        {"key": "bad_flag", "mapping": {"mAndroidId": "bad_flag"}, "defaultValue": {"mAndroidId": "yes"}},
        {"key": "speed", "mapping": {"mAndroidId": "speed"}, "defaultValue": {"mAndroidId": "1.5"}},
        {"key": "bad_speed", "mapping": {"mAndroidId": "bad_speed"}, "defaultValue": {"mAndroidId": "fast"}},
        {"key": "title", "mapping": {"mAndroidId": "title"}, "defaultValue": {"mAndroidId": "Hello"}}]})");
    ScriptedProvider provider;
    EXPECT_EQ(RemoteConfigHelpers::GetIntRemoteValue(provider, setting, "lives"), 3);
    // "abc" is not a number, so the default becomes 0 and an error is logged, yet the provider is
    // still asked with that 0.
    EXPECT_EQ(RemoteConfigHelpers::GetIntRemoteValue(provider, setting, "bad_int"), 0);
    // "TRUE" reads as true whatever its case, while "yes" below is not accepted and becomes false
    // with an error.
    EXPECT_TRUE(RemoteConfigHelpers::GetBoolRemoteValue(provider, setting, "flag"));
    EXPECT_FALSE(RemoteConfigHelpers::GetBoolRemoteValue(provider, setting, "bad_flag"));
    EXPECT_EQ(RemoteConfigHelpers::GetFloatRemoteValue(provider, setting, "speed"), 1.5f);
    EXPECT_EQ(RemoteConfigHelpers::GetFloatRemoteValue(provider, setting, "bad_speed"), 0.0f);
    EXPECT_EQ(RemoteConfigHelpers::GetStringRemoteValue(provider, setting, "title"), "Hello");
    EXPECT_THAT(provider.asked,
                ElementsAre("int remote_lives 3", "int bad_int 0", "bool flag true", "bool bad_flag false",
                            "float speed 1.500000", "float bad_speed 0.000000", "string title Hello"));
    EXPECT_THAT(log.Messages(Engine::LogType::Error),
                ElementsAre("Can not parse int value from remote config key: bad_int",
                            "Can not parse bool value from remote config key: bad_flag",
                            "Can not parse float value from remote config key: bad_speed"));
    // The default getters answer from the table alone: the provider's list still has the seven
    // entries of the remote getters afterwards.
    EXPECT_EQ(RemoteConfigHelpers::GetIntDefaultValue(setting, "lives"), 3);
    EXPECT_EQ(RemoteConfigHelpers::GetStringDefaultValue(setting, "title"), "Hello");
    EXPECT_EQ(provider.asked.size(), 7u);
}

TEST_F(RemoteConfigSettingTest, AKeyInNoListAnswersTheZeroValueWithoutAskingTheProvider) {
    // A fresh setting has only ad keys, so "missing" is in none of the three lists.
    RemoteConfigSetting setting;
    ScriptedProvider provider;
    EXPECT_EQ(RemoteConfigHelpers::GetIntRemoteValue(provider, setting, "missing"), 0);
    EXPECT_FALSE(RemoteConfigHelpers::GetBoolRemoteValue(provider, setting, "missing"));
    EXPECT_EQ(RemoteConfigHelpers::GetFloatRemoteValue(provider, setting, "missing"), 0.0f);
    EXPECT_EQ(RemoteConfigHelpers::GetStringRemoteValue(provider, setting, "missing"), "");
    EXPECT_EQ(RemoteConfigHelpers::GetBoolDefaultValue(setting, "missing"), false);
    EXPECT_TRUE(provider.asked.empty());
    // Five getter calls, four remote and one default, give five error lines in total.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 5u);
}

}  // namespace
}  // namespace ServiceImplementation::RemoteConfiguration
