#pragma once
// Remote values over Firebase Remote Config: when its object starts, the provider checks the
// Firebase dependencies, fetches once with no cache and activates; then its values are live and
// RemoteConfigFetchedSucceededSignal fires. There is no retry: after a failed fetch it stays not
// live until the next start. Every answer of the SDK reaches it on the main thread.
#include <memory>
#include <string>

#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Sdk/Firebase/FirebaseApp.h"
#include "engine/Sdk/Firebase/FirebaseRemoteConfig.h"
#include "framework/Utilities/LogService/ILogService.h"
#include "services/ServiceImplementation/RemoteConfig/IRemoteConfig.h"

namespace ServiceImplementation::RemoteConfiguration {

class FirebaseRemoteConfigMobile final : public Engine::Component, public IRemoteConfig {
public:
    FirebaseRemoteConfigMobile() = default;
    FirebaseRemoteConfigMobile(const FirebaseRemoteConfigMobile&) = delete;
    FirebaseRemoteConfigMobile& operator=(const FirebaseRemoteConfigMobile&) = delete;

    // Injected before the object wakes.
    void Construct(std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService,
                   std::shared_ptr<Engine::SignalBus> signalBus,
                   std::shared_ptr<Engine::Sdk::Firebase::IFirebaseApp> firebaseApp,
                   std::shared_ptr<Engine::Sdk::Firebase::IFirebaseRemoteConfig> firebaseRemoteConfig);

    bool IsConfigFetchedSucceed() const override { return isConfigFetchedSucceed_; }

    // The active text when the key is known, live or not (it may be from an earlier activation);
    // else the default.
    std::string GetRemoteConfigStringValue(const std::string& key, const std::string& defaultValue = {}) override;
    // Live and known: the text read as a boolean, anything but "true"/"false" reading false.
    bool GetRemoteConfigBoolValue(const std::string& key, bool defaultValue) override;
    // Live, known and parsing as the type: the value; else the default.
    int64_t GetRemoteConfigLongValue(const std::string& key, int64_t defaultValue) override;
    double GetRemoteConfigDoubleValue(const std::string& key, double defaultValue) override;
    int32_t GetRemoteConfigIntValue(const std::string& key, int32_t defaultValue) override;
    float GetRemoteConfigFloatValue(const std::string& key, float defaultValue) override;

    bool HasKey(const std::string& key) const;
    void InitFirebase();

protected:
    void Start() override { InitFirebase(); }

private:
    void OnDependenciesChecked(const Engine::Task<Engine::Sdk::Firebase::DependencyStatus>& check);
    void FetchDataAsync();
    void FetchComplete(const Engine::Task<>& fetchTask);
    void OnActivated(const Engine::Sdk::Firebase::ConfigInfo& info);
    // Runs `step` when `task` ends, while this provider lives; its errors go to the log service.
    template <class T, class F>
    void Continue(const Engine::Task<T>& task, F step);

    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<Engine::Sdk::Firebase::IFirebaseApp> firebaseApp;
    std::shared_ptr<Engine::Sdk::Firebase::IFirebaseRemoteConfig> remoteConfig;
    bool isConfigFetchedSucceed_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace ServiceImplementation::RemoteConfiguration
