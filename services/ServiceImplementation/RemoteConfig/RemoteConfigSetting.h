#pragma once
// The key table of remote configuration ("GameConfigs/RemoteConfigSetting"): every remote value
// with the key the provider is asked under and its default text. Loading the asset makes sure
// the ad policy's 23 keys are in the ads list.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/Kernel/Json.h"
#include "services/ServiceImplementation/Configs/Ads/AdId.h"

namespace ServiceImplementation::RemoteConfiguration {

using Configs::Ads::AdId;

// One row: `key` is what the code asks for; `mapping` the key the provider is asked under;
// `defaultValue` the default as text.
struct RemoteConfig {
    std::string key;
    AdId mapping;
    AdId defaultValue;

    RemoteConfig() = default;
    // Both platform texts of the mapping and of the default get the same text.
    RemoteConfig(std::string configKey, const std::string& remoteKey, const std::string& defaultText)
        : key(std::move(configKey)), mapping(remoteKey, remoteKey), defaultValue(defaultText, defaultText) {}

    // The texts the game uses: the Android ones, trimmed.
    std::string RemoteKey() const { return mapping.Id(); }
    std::string DefaultText() const { return defaultValue.Id(); }

    BOOST_DESCRIBE_CLASS(RemoteConfig, (), (key, mapping, defaultValue), (), ())
};

enum class RemoteConfigProviderType { FireBase = 0, ByteBrew = 1 };
BOOST_DESCRIBE_ENUM(RemoteConfigProviderType, FireBase, ByteBrew)

class RemoteConfigSetting {
public:
    static constexpr const char* ResourcePath = "GameConfigs/RemoteConfigSetting";
    // Build symbols, for the build tooling.
    static constexpr const char* FIREBASE_REMOTE_CONFIG = "FIREBASE_REMOTE_CONFIG";
    static constexpr const char* BYTEBREW_REMOTE_CONFIG = "BYTEBREW_REMOTE_CONFIG";
    static constexpr const char* BYTEBREW = "BYTEBREW";

    // A new asset: three empty lists, then the ad keys (OnEnable).
    RemoteConfigSetting();

    // Runs whenever the asset is loaded: adds the ad policy's keys that the ads list lacks.
    void OnEnable();

    // Appends {key, key, value} to the ads list unless a row there has exactly this key.
    bool TryAddAddsConfig(const std::string& key, const std::string& value);

    // The first row with the key in the ads list, else the misc list, else the game list; else
    // an error on the engine log and none.
    std::optional<RemoteConfig> GetRemoteConfig(const std::string& key) const;

    const std::vector<RemoteConfig>& AdsRemoteConfigs() const { return mAdsRemoteConfigs; }
    const std::vector<RemoteConfig>& MiscRemoteConfigs() const { return mMiscRemoteConfigs; }
    const std::vector<RemoteConfig>& GameRemoteConfigs() const { return mGameRemoteConfigs; }

    // Stored in the asset; nothing at run time reads it.
    ::ServiceImplementation::RemoteConfiguration::RemoteConfigProviderType RemoteConfigProviderType =
        ::ServiceImplementation::RemoteConfiguration::RemoteConfigProviderType::FireBase;

private:
    std::vector<RemoteConfig> mAdsRemoteConfigs;
    std::vector<RemoteConfig> mMiscRemoteConfigs;
    std::vector<RemoteConfig> mGameRemoteConfigs;

    BOOST_DESCRIBE_CLASS(RemoteConfigSetting, (), (RemoteConfigProviderType), (),
                         (mAdsRemoteConfigs, mMiscRemoteConfigs, mGameRemoteConfigs))

    // The lists are private: the asset's own JSON functions reach them.
    template <class J>
    friend void to_json(J& j, const RemoteConfigSetting& setting) {
        Engine::Json::Value out = Engine::Json::Value::object();
        boost::mp11::mp_for_each<boost::describe::describe_members<RemoteConfigSetting, boost::describe::mod_any_access>>(
            [&](auto D) { out[D.name] = Engine::Json::ToValue(setting.*D.pointer); });
        j = J(out);
    }
    template <class J>
    friend void from_json(const J& j, RemoteConfigSetting& setting) {
        const Engine::Json::Value value(j);
        if (!value.is_object()) throw Engine::FormatException("RemoteConfigSetting: expected an object");
        boost::mp11::mp_for_each<boost::describe::describe_members<RemoteConfigSetting, boost::describe::mod_any_access>>(
            [&](auto D) {
                auto it = value.find(D.name);
                if (it == value.end()) return;
                Engine::Json::detail::PathScope scope(D.name);
                setting.*D.pointer = Engine::Json::FromValue<std::remove_cvref_t<decltype(setting.*D.pointer)>>(*it);
            });
        setting.OnEnable();
    }
};

}  // namespace ServiceImplementation::RemoteConfiguration
