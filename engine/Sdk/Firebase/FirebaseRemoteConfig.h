#pragma once
// The Firebase Remote Config surface the game calls: fetch, activate, the fetch information and
// the active values by key, as text.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Task.h"
#include "engine/Kernel/TimeSpan.h"
#include "engine/Sdk/Core/SdkStandIn.h"

namespace Engine::Sdk::Firebase {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
std::string ToString(LastFetchStatus status);
std::string ToString(FetchFailureReason reason);

struct ConfigInfo {
    DateTime FetchTime;
    Firebase::LastFetchStatus LastFetchStatus = Firebase::LastFetchStatus::Pending;
    Firebase::FetchFailureReason LastFetchFailureReason = Firebase::FetchFailureReason::Invalid;
    DateTime ThrottledEndTime;
};

class IFirebaseRemoteConfig {
public:
    virtual ~IFirebaseRemoteConfig() = default;
    // Fetches the server's values unless the cached ones are younger than `cacheExpiration`.
    // The task ends succeeded, failed or cancelled; Info() then tells how the fetch went.
    virtual Task<> FetchAsync(TimeSpan cacheExpiration) = 0;
    // Makes the fetched values the active ones; true when something changed.
    virtual Task<bool> ActivateAsync() = 0;
    virtual ConfigInfo Info() const = 0;
    // The keys of the active values; none while there is no active set.
    virtual std::optional<std::set<std::string>> Keys() const = 0;
    // The active value's text; empty for an unknown key.
    virtual std::string GetValue(const std::string& key) = 0;
};

// What the stand-in's next fetches do.
struct FetchScript {
    enum class Outcome { Succeeded, Faulted, Canceled };
    Outcome TaskOutcome = Outcome::Succeeded;
    LastFetchStatus Status = LastFetchStatus::Success;
    FetchFailureReason FailureReason = FetchFailureReason::Invalid;
    DateTime ThrottledEndTime;
};

// Serves the scripted server values. A successful fetch (status Success) takes them as the
// fetched set; activation makes the fetched set active. Methods are recorded, property reads
// (Info, Keys) are not.
class FirebaseRemoteConfigStandIn final : public SdkStandIn, public IFirebaseRemoteConfig {
public:
    static constexpr const char* kName = "FirebaseRemoteConfig";
    explicit FirebaseRemoteConfigStandIn(std::shared_ptr<SdkCallLog> log = nullptr)
        : SdkStandIn(kName, std::move(log)) {}

    Task<> FetchAsync(TimeSpan cacheExpiration) override;
    Task<bool> ActivateAsync() override;
    ConfigInfo Info() const override { return info_; }
    std::optional<std::set<std::string>> Keys() const override;
    std::string GetValue(const std::string& key) override;

    void SetServerValues(std::map<std::string, std::string> values) { server_ = std::move(values); }
    // Values active from an earlier run's activation, before any fetch of this one.
    void SetActiveValues(std::map<std::string, std::string> values) { active_ = std::move(values); }
    void ScriptFetch(FetchScript script) { fetch_ = script; }
    // Activation's own delivery; the default delivery when unset.
    void ScriptActivateDelivery(DeliveryScript script) { activateDelivery_ = script; }

private:
    std::map<std::string, std::string> server_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::optional<std::map<std::string, std::string>> active_;
    ConfigInfo info_;
    FetchScript fetch_;
    std::optional<DeliveryScript> activateDelivery_;
};

}  // namespace Engine::Sdk::Firebase
