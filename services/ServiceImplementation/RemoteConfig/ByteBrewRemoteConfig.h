#pragma once
// Remote values over the ByteBrew SDK. At container start it waits for the SDK to be initialised
// (the ByteBrew tracker does that), then registers for the SDK's updates; every update makes the
// values live and fires RemoteConfigFetchedSucceededSignal, on the main thread. Getters ask the
// SDK whether live or not; a remote text that does not parse as the asked type is a
// FormatException to the caller.
#include <memory>
#include <string>

#include "engine/Kernel/Container/Lifecycle.h"
#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Sdk/ByteBrew/ByteBrew.h"
#include "framework/Utilities/LogService/ILogService.h"
#include "services/ServiceImplementation/RemoteConfig/IRemoteConfig.h"

namespace ServiceImplementation::RemoteConfiguration {

class ByteBrewRemoteConfig final : public IInGameRemoteConfig, public Engine::IInitializable {
public:
    ByteBrewRemoteConfig(std::shared_ptr<Engine::SignalBus> signalBus,
                         std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService,
                         std::shared_ptr<Engine::Sdk::ByteBrew::IByteBrew> byteBrew);
    ~ByteBrewRemoteConfig() override;

    void Initialize() override;

    bool IsConfigFetchedSucceed() const override { return isConfigFetchedSucceed_; }
    std::string GetRemoteConfigStringValue(const std::string& key, const std::string& defaultValue = {}) override;
    bool GetRemoteConfigBoolValue(const std::string& key, bool defaultValue) override;
    int64_t GetRemoteConfigLongValue(const std::string& key, int64_t defaultValue) override;
    double GetRemoteConfigDoubleValue(const std::string& key, double defaultValue) override;
    int32_t GetRemoteConfigIntValue(const std::string& key, int32_t defaultValue) override;
    float GetRemoteConfigFloatValue(const std::string& key, float defaultValue) override;

private:
    void OnRemoteConfigsUpdated();

    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService;
    std::shared_ptr<Engine::Sdk::ByteBrew::IByteBrew> byteBrew;
    bool isConfigFetchedSucceed_ = false;
    Engine::CancellationTokenSource lifetime_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Always live; every getter answers its default, the string getter the empty text.
class DummyRemoteConfig final : public IRemoteConfig {
public:
    bool IsConfigFetchedSucceed() const override { return true; }
    std::string GetRemoteConfigStringValue(const std::string&, const std::string& = {}) override { return {}; }
    bool GetRemoteConfigBoolValue(const std::string&, bool defaultValue) override { return defaultValue; }
    int64_t GetRemoteConfigLongValue(const std::string&, int64_t defaultValue) override { return defaultValue; }
    double GetRemoteConfigDoubleValue(const std::string&, double defaultValue) override { return defaultValue; }
    int32_t GetRemoteConfigIntValue(const std::string&, int32_t defaultValue) override { return defaultValue; }
    float GetRemoteConfigFloatValue(const std::string&, float defaultValue) override { return defaultValue; }
};

}  // namespace ServiceImplementation::RemoteConfiguration
