/*
 * Moves remote values through three sets: the server's, the fetched and the active. A fetch copies
 * the first into the second, activation moves the second into the third, and reads see only the
 * third. Both steps change state when their answer is delivered, not when they are called, so a
 * caller awaits the fetch before it activates.
 */
#include "engine/Sdk/Firebase/FirebaseRemoteConfig.h"

#include "engine/Kernel/Errors.h"

namespace Engine::Sdk::Firebase {

std::string ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return std::to_string(static_cast<int>(status));
}

std::string ToString(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid: return "Invalid";
        case FetchFailureReason::Throttled: return "Throttled";
        case FetchFailureReason::Error: return "Error";
    }
    return std::to_string(static_cast<int>(reason));
}

// The expiration is only logged, in seconds; it does not skip a fetch.
Task<> FirebaseRemoteConfigStandIn::FetchAsync(TimeSpan cacheExpiration) {
    Record("FetchAsync", Json::Value::array({cacheExpiration.TotalSeconds()}));
    // The script is fixed at the call, whereas server_ is read at delivery: values set in between
    // are still fetched.
    const FetchScript script = fetch_;
    // Delivered only while this stand-in lives (see SdkStandIn).
    return Answer<void>(DefaultDelivery(), [this, script](const TaskCompletionSource<>& tcs) {
        // Info is written before the task completes, so code resumed by the task already reads the
        // new status.
        info_.LastFetchStatus = script.Status;
        info_.LastFetchFailureReason = script.FailureReason;
        info_.ThrottledEndTime = script.ThrottledEndTime;
        if (script.Status == LastFetchStatus::Success) {
            info_.FetchTime = DateTime::UtcNow();
            fetched_ = server_;
        }
        // The task's outcome is independent of the status: Success with Faulted stores the values
        // and still fails the task.
        switch (script.TaskOutcome) {
            case FetchScript::Outcome::Succeeded: tcs.TrySetResult(); break;
            case FetchScript::Outcome::Faulted:
                tcs.TrySetException(std::make_exception_ptr(InvalidOperationException("Fetch failed")));
                break;
            case FetchScript::Outcome::Canceled: tcs.TrySetCanceled(); break;
        }
    });
}

Task<bool> FirebaseRemoteConfigStandIn::ActivateAsync() {
    Record("ActivateAsync", Json::Value::array());
    return Answer<bool>(activateDelivery_.value_or(DefaultDelivery()), [this](const TaskCompletionSource<bool>& tcs) {
        bool changed = false;
        if (fetched_) {
            // Compared before the move empties the source. With "a" active as "1" and fetched as
            // "2" this is true; a second activation finds nothing fetched and answers false.
            changed = !active_ || *active_ != *fetched_;
            active_ = std::move(*fetched_);
            // A moved-from optional still holds a value, so without the reset the next activation
            // would install the leftover map.
            fetched_.reset();
        }
        tcs.TrySetResult(changed);
    });
}

std::optional<std::set<std::string>> FirebaseRemoteConfigStandIn::Keys() const {
    // No active set gives nullopt, an active set without values gives an empty set.
    if (!active_) return std::nullopt;
    std::set<std::string> keys;
    for (const auto& [key, value] : *active_) keys.insert(key);
    return keys;
}

std::string FirebaseRemoteConfigStandIn::GetValue(const std::string& key) {
    Record("GetValue", Json::Value::array({key}));
    if (!active_) return {};
    auto it = active_->find(key);
    return it == active_->end() ? std::string() : it->second;
}

}  // namespace Engine::Sdk::Firebase
