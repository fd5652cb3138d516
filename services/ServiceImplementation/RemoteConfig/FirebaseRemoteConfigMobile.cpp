/*
 * Serves remote values from Firebase Remote Config. Loading is a chain of asynchronous steps:
 * dependency check, fetch, activation, then the live flag and the signal. The steps are linked by
 * Continue, which drops a step once the provider is gone and logs what a step throws, so an error
 * ends the chain there. The getters look the key up in the SDK on each call, and all but the
 * string getter also wait for the live flag.
 */
#include "services/ServiceImplementation/RemoteConfig/FirebaseRemoteConfigMobile.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Format.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteValueText.h"

namespace ServiceImplementation::RemoteConfiguration {

namespace Firebase = Engine::Sdk::Firebase;
using Grundwerk::Scripts::Utilities::LogService::LogLevel;

void FirebaseRemoteConfigMobile::Construct(
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> log,
    std::shared_ptr<Engine::SignalBus> bus, std::shared_ptr<Firebase::IFirebaseApp> app,
    std::shared_ptr<Firebase::IFirebaseRemoteConfig> firebaseRemoteConfig) {
    logService = std::move(log);
    signalBus = std::move(bus);
    firebaseApp = std::move(app);
    remoteConfig = std::move(firebaseRemoteConfig);
}

// The step runs however the task ended, success, failure or cancellation, and receives the task
// itself so that it can tell which.
template <class T, class F>
void FirebaseRemoteConfigMobile::Continue(const Engine::Task<T>& task, F step) {
    // Held weakly, so a pending task does not keep the token alive; it expires when the provider's
    // life_ is destroyed, and `this` is not touched after that.
    std::weak_ptr<int> life = life_;
    task.OnCompleted([this, life, task, step] {
        if (life.expired()) return;
        // Also catches what a step rethrows from its task, such as the error of a failed
        // dependency check.
        try {
            step(task);
        } catch (const std::exception& e) {
            logService->Exception(e);
        }
    });
}

void FirebaseRemoteConfigMobile::InitFirebase() {
    logService->Log("lvlog: FirebaseRemoteConfig InitFirebase");
    Continue(firebaseApp->CheckAndFixDependenciesAsync(),
             [this](const Engine::Task<Firebase::DependencyStatus>& check) { OnDependenciesChecked(check); });
}

void FirebaseRemoteConfigMobile::OnDependenciesChecked(const Engine::Task<Firebase::DependencyStatus>& check) {
    // A check that failed outright has no status: the error goes to the log, nothing is fetched.
    const Firebase::DependencyStatus status = check.Result();
    logService->Log(Engine::Format("lvlog: FirebaseRemoteConfig CheckAndFixDependenciesAsync {0}", Firebase::ToString(status)));
    if (status != Firebase::DependencyStatus::Available) {
        logService->Error(Engine::Format("Could not resolve all Firebase dependencies: {0}", Firebase::ToString(status)));
        return;
    }
    // Reached only with the dependencies available; on other outcomes the provider stays not live
    // and the getters keep working as before.
    FetchDataAsync();
}

void FirebaseRemoteConfigMobile::FetchDataAsync() {
    Continue(remoteConfig->FetchAsync(Engine::TimeSpan::Zero), [this](const Engine::Task<>& fetch) { FetchComplete(fetch); });
}

// The task's outcome only picks the first log line. What happens next is decided by the fetch
// status the SDK reports in its info.
void FirebaseRemoteConfigMobile::FetchComplete(const Engine::Task<>& fetchTask) {
    // Cancellation and failure are tested first, so the completed test below is left with success
    // alone.
    if (fetchTask.IsCanceled())
        logService->Log("lvlog: FirebaseRemoteConfig Fetch canceled.");
    else if (fetchTask.IsFaulted())
        logService->Log("lvlog: FirebaseRemoteConfig Fetch encountered an error.");
    else if (fetchTask.IsCompleted())
        logService->Log("lvlog: FirebaseRemoteConfig Fetch completed successfully!");

    const Firebase::ConfigInfo info = remoteConfig->Info();
    logService->Log(Engine::Format("lvlog: FirebaseRemoteConfig FetchComplete {0}", Firebase::ToString(info.LastFetchStatus)));
    switch (info.LastFetchStatus) {
        case Firebase::LastFetchStatus::Success:
            // The activation's own result is not examined.
            Continue(remoteConfig->ActivateAsync(), [this, info](const Engine::Task<bool>&) { OnActivated(info); });
            return;
        case Firebase::LastFetchStatus::Failure:
            switch (info.LastFetchFailureReason) {
                // This reason ends the chain without a log line of its own.
                case Firebase::FetchFailureReason::Invalid: return;
                case Firebase::FetchFailureReason::Throttled:
                    logService->Log("lvlog: FirebaseRemoteConfig Fetch throttled until " + info.ThrottledEndTime.ToString());
                    return;
                case Firebase::FetchFailureReason::Error:
                    logService->Log("lvlog: FirebaseRemoteConfig Fetch failed for unknown reason");
                    return;
            }
            // Reached only by a reason outside the cases above. The exception goes to Continue,
            // which logs it.
            throw Engine::ArgumentOutOfRangeException("LastFetchFailureReason", Firebase::ToString(info.LastFetchFailureReason));
        case Firebase::LastFetchStatus::Pending:
            logService->Log("lvlog: FirebaseRemoteConfig Latest Fetch call still pending.");
            return;
    }
    throw Engine::ArgumentOutOfRangeException("LastFetchStatus", Firebase::ToString(info.LastFetchStatus));
}

void FirebaseRemoteConfigMobile::OnActivated(const Firebase::ConfigInfo& info) {
    logService->Log(Engine::Format("lvlog: FirebaseRemoteConfig Remote data loaded and ready (last fetch time {0}).",
                                   info.FetchTime.ToString()));
    // Set before the signal, because subscribers may read values at once and the typed getters
    // return defaults until this is true. If a subscriber throws, the flag stays set and Continue
    // logs the error.
    isConfigFetchedSucceed_ = true;
    signalBus->Fire(RemoteConfigFetchedSucceededSignal{this});
}

// The key list may be absent, which counts as the key being unknown, so the getters then return
// their defaults.
bool FirebaseRemoteConfigMobile::HasKey(const std::string& key) const {
    auto keys = remoteConfig->Keys();
    return keys && keys->contains(key);
}

// The only getter that ignores the live flag.
std::string FirebaseRemoteConfigMobile::GetRemoteConfigStringValue(const std::string& key,
                                                                   const std::string& defaultValue) {
    return HasKey(key) ? remoteConfig->GetValue(key) : defaultValue;
}

// The default covers an unknown key or values not yet live, not bad text: with a default of true,
// the text "yes" still reads false. The number getters below return the default for bad text
// instead.
bool FirebaseRemoteConfigMobile::GetRemoteConfigBoolValue(const std::string& key, bool defaultValue) {
    if (!HasKey(key) || !isConfigFetchedSucceed_) return defaultValue;
    return RemoteValueText::TryParseBool(remoteConfig->GetValue(key)).value_or(false);
}

int64_t FirebaseRemoteConfigMobile::GetRemoteConfigLongValue(const std::string& key, int64_t defaultValue) {
    if (!HasKey(key) || !isConfigFetchedSucceed_) return defaultValue;
    return RemoteValueText::TryParseLong(remoteConfig->GetValue(key)).value_or(defaultValue);
}

double FirebaseRemoteConfigMobile::GetRemoteConfigDoubleValue(const std::string& key, double defaultValue) {
    if (!HasKey(key) || !isConfigFetchedSucceed_) return defaultValue;
    return RemoteValueText::TryParseDouble(remoteConfig->GetValue(key)).value_or(defaultValue);
}

// Suppose an earlier activation left "7" under a key and this run is not live yet: the string
// getter returns "7", while this one, asked with default 5, returns 5. Once live it returns 7.
int32_t FirebaseRemoteConfigMobile::GetRemoteConfigIntValue(const std::string& key, int32_t defaultValue) {
    if (!HasKey(key) || !isConfigFetchedSucceed_) return defaultValue;
    return RemoteValueText::TryParseInt(remoteConfig->GetValue(key)).value_or(defaultValue);
}

// The key test comes first, so the SDK is not asked for the value of an unknown key.
float FirebaseRemoteConfigMobile::GetRemoteConfigFloatValue(const std::string& key, float defaultValue) {
    if (!HasKey(key) || !isConfigFetchedSucceed_) return defaultValue;
    return RemoteValueText::TryParseFloat(remoteConfig->GetValue(key)).value_or(defaultValue);
}

}  // namespace ServiceImplementation::RemoteConfiguration
