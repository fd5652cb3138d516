#pragma once
// Typed remote values read through the key table: the row names the provider's key and holds
// the default as text.
//
// A default text that does not parse is an error on the engine log and counts as 0, false or
// 0.0. A key that no list of the table holds is the table's error on the engine log; the getter
// then asks no provider and answers 0, false, 0.0 or the empty text.
#include <string>

#include "services/ServiceImplementation/RemoteConfig/IRemoteConfig.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigSetting.h"

namespace ServiceImplementation::RemoteConfiguration::RemoteConfigHelpers {

int GetIntRemoteValue(IRemoteConfig& remoteConfig, const RemoteConfigSetting& setting, const std::string& key);
bool GetBoolRemoteValue(IRemoteConfig& remoteConfig, const RemoteConfigSetting& setting, const std::string& key);
float GetFloatRemoteValue(IRemoteConfig& remoteConfig, const RemoteConfigSetting& setting, const std::string& key);
std::string GetStringRemoteValue(IRemoteConfig& remoteConfig, const RemoteConfigSetting& setting,
                                 const std::string& key);

int GetIntDefaultValue(const RemoteConfigSetting& setting, const std::string& key);
bool GetBoolDefaultValue(const RemoteConfigSetting& setting, const std::string& key);
float GetFloatDefaultValue(const RemoteConfigSetting& setting, const std::string& key);
std::string GetStringDefaultValue(const RemoteConfigSetting& setting, const std::string& key);

}  // namespace ServiceImplementation::RemoteConfiguration::RemoteConfigHelpers
