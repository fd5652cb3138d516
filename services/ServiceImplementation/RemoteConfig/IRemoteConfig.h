#pragma once
// A provider of remote values with typed defaults. The synchronous getters answer now (defaults
// until the values are live, as each provider says); the waiting getters hand the value to a
// setter on the main loop once the provider is live.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Kernel/Cancellation.h"

namespace ServiceImplementation::RemoteConfiguration {

class IRemoteConfig {
public:
    virtual ~IRemoteConfig();

    // The provider's values are live.
    virtual bool IsConfigFetchedSucceed() const = 0;

    virtual std::string GetRemoteConfigStringValue(const std::string& key, const std::string& defaultValue = {}) = 0;
    virtual bool GetRemoteConfigBoolValue(const std::string& key, bool defaultValue) = 0;
    virtual int64_t GetRemoteConfigLongValue(const std::string& key, int64_t defaultValue) = 0;
    virtual double GetRemoteConfigDoubleValue(const std::string& key, double defaultValue) = 0;
    virtual int32_t GetRemoteConfigIntValue(const std::string& key, int32_t defaultValue) = 0;
    virtual float GetRemoteConfigFloatValue(const std::string& key, float defaultValue) = 0;

    // Return at once. From the next update phase on, the provider is tested once per frame; the
    // first time it is live, the synchronous getter's answer goes to `setter`, on the main thread,
    // exactly once (never when the provider never becomes live or is destroyed first). An error of
    // the getter or the setter ends the wait and is written to the engine log.
    void GetRemoteConfigStringValueAsync(const std::string& key, std::function<void(std::string)> setter,
                                         const std::string& defaultValue = {});
    void GetRemoteConfigBoolValueAsync(const std::string& key, std::function<void(bool)> setter, bool defaultValue);
    void GetRemoteConfigLongValueAsync(const std::string& key, std::function<void(int64_t)> setter,
                                       int64_t defaultValue);
    void GetRemoteConfigDoubleValueAsync(const std::string& key, std::function<void(double)> setter,
                                         double defaultValue);
    void GetRemoteConfigIntValueAsync(const std::string& key, std::function<void(int32_t)> setter,
                                      int32_t defaultValue);
    void GetRemoteConfigFloatValueAsync(const std::string& key, std::function<void(float)> setter,
                                        float defaultValue);

protected:
    IRemoteConfig() = default;
    IRemoteConfig(const IRemoteConfig&) = delete;
    IRemoteConfig& operator=(const IRemoteConfig&) = delete;

private:
    // Runs `read` once the provider is live (see above).
    void WhenLive(std::function<void()> read);

    // Ends the waits when the provider goes.
    Engine::CancellationTokenSource lifetime_;
};

// The second provider, bound beside the first.
class IInGameRemoteConfig : public IRemoteConfig {};

// A provider's values became live. `RemoteConfig` is the provider that fired; it is valid while
// the signal is delivered (subscribers read what they need then and do not keep it).
struct RemoteConfigFetchedSucceededSignal {
    IRemoteConfig* RemoteConfig = nullptr;
};

}  // namespace ServiceImplementation::RemoteConfiguration
