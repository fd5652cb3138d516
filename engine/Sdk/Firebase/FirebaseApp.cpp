/*
 * Answers the dependency check with a status scripted beforehand, completing the task when the
 * default delivery says. The status names given here are also the ones LocalSdkBackend.cpp matches
 * its answers file against, so changing a name changes what that file may contain.
 */
#include "engine/Sdk/Firebase/FirebaseApp.h"

namespace Engine::Sdk::Firebase {

std::string ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value without an enumerator: a cast 42 gives "42".
    return std::to_string(static_cast<int>(status));
}

Task<DependencyStatus> FirebaseAppStandIn::CheckAndFixDependenciesAsync() {
    Record("CheckAndFixDependenciesAsync", Json::Value::array());
    // Copied at the time of the call, so a status scripted while this answer is pending affects
    // later checks only.
    const DependencyStatus status = status_;
    return Answer<DependencyStatus>(DefaultDelivery(),
                                    [status](const TaskCompletionSource<DependencyStatus>& tcs) {
                                        tcs.TrySetResult(status);
                                    });
}

}  // namespace Engine::Sdk::Firebase
