/*
 * Resolves a key to its table row, turns the row's default text into the wanted type and, in the
 * remote getters, asks the provider under the row's own key with that default. The default getters
 * stop before the provider. Both groups share the parse helpers, so an unreadable default gives
 * the same fallback either way. No result is kept: each call searches the table and parses again.
 */
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigHelpers.h"

#include "engine/Kernel/Log.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteValueText.h"

namespace ServiceImplementation::RemoteConfiguration::RemoteConfigHelpers {

namespace {

// Whole numbers only: " 12 " gives 12, while "12.5" is logged and gives 0.
int ParseIntDefault(const RemoteConfig& row) {
    if (auto value = RemoteValueText::TryParseInt(row.DefaultText())) return *value;
    Engine::Debug::LogError("Can not parse int value from remote config key: " + row.key);
    return 0;
}

// Only the words true and false count, so a default of "1" is logged and gives false.
bool ParseBoolDefault(const RemoteConfig& row) {
    if (auto value = RemoteValueText::TryParseBool(row.DefaultText())) return *value;
    Engine::Debug::LogError("Can not parse bool value from remote config key: " + row.key);
    return false;
}

// "1e3" gives 1000, while "1,5" is logged and gives 0 because a comma is not accepted.
float ParseFloatDefault(const RemoteConfig& row) {
    if (auto value = RemoteValueText::TryParseFloat(row.DefaultText())) return *value;
    Engine::Debug::LogError("Can not parse float value from remote config key: " + row.key);
    return 0.0f;
}

}  // namespace

int GetIntRemoteValue(IRemoteConfig& remoteConfig, const RemoteConfigSetting& setting, const std::string& key) {
    auto row = setting.GetRemoteConfig(key);
    if (!row) return 0;
    // The default is parsed before the provider is asked, so a malformed one is logged even when
    // the provider has a value of its own.
    return remoteConfig.GetRemoteConfigIntValue(row->RemoteKey(), ParseIntDefault(*row));
}

bool GetBoolRemoteValue(IRemoteConfig& remoteConfig, const RemoteConfigSetting& setting, const std::string& key) {
    auto row = setting.GetRemoteConfig(key);
    if (!row) return false;
    return remoteConfig.GetRemoteConfigBoolValue(row->RemoteKey(), ParseBoolDefault(*row));
}

float GetFloatRemoteValue(IRemoteConfig& remoteConfig, const RemoteConfigSetting& setting, const std::string& key) {
    auto row = setting.GetRemoteConfig(key);
    if (!row) return 0.0f;
    return remoteConfig.GetRemoteConfigFloatValue(row->RemoteKey(), ParseFloatDefault(*row));
}

std::string GetStringRemoteValue(IRemoteConfig& remoteConfig, const RemoteConfigSetting& setting,
                                 const std::string& key) {
    auto row = setting.GetRemoteConfig(key);
    if (!row) return {};
    // Text needs no parsing, so the default is passed on as it stands and cannot cause a parse
    // error.
    return remoteConfig.GetRemoteConfigStringValue(row->RemoteKey(), row->DefaultText());
}

int GetIntDefaultValue(const RemoteConfigSetting& setting, const std::string& key) {
    auto row = setting.GetRemoteConfig(key);
    // Returns what the remote getter would offer the provider as its default, with the same
    // logging.
    return row ? ParseIntDefault(*row) : 0;
}

bool GetBoolDefaultValue(const RemoteConfigSetting& setting, const std::string& key) {
    auto row = setting.GetRemoteConfig(key);
    return row ? ParseBoolDefault(*row) : false;
}

float GetFloatDefaultValue(const RemoteConfigSetting& setting, const std::string& key) {
    auto row = setting.GetRemoteConfig(key);
    return row ? ParseFloatDefault(*row) : 0.0f;
}

std::string GetStringDefaultValue(const RemoteConfigSetting& setting, const std::string& key) {
    auto row = setting.GetRemoteConfig(key);
    return row ? row->DefaultText() : std::string();
}

}  // namespace ServiceImplementation::RemoteConfiguration::RemoteConfigHelpers
