#pragma once
// The Firebase app surface the game calls: the dependency check that every Firebase product
// needs before its first use.
#include <memory>
#include <string>

#include "engine/Kernel/Task.h"
#include "engine/Sdk/Core/SdkStandIn.h"

namespace Engine::Sdk::Firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};
// The enumerator's name; a value outside the enumeration as its number.
std::string ToString(DependencyStatus status);

class IFirebaseApp {
public:
    virtual ~IFirebaseApp() = default;
    // Checks the device's Firebase dependencies and fixes what it can.
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
};

// Answers the scripted status (Available unless told otherwise) with the scripted delivery.
class FirebaseAppStandIn final : public SdkStandIn, public IFirebaseApp {
public:
    static constexpr const char* kName = "FirebaseApp";
    explicit FirebaseAppStandIn(std::shared_ptr<SdkCallLog> log = nullptr) : SdkStandIn(kName, std::move(log)) {}

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;

    void ScriptDependencyStatus(DependencyStatus status) { status_ = status; }

private:
    DependencyStatus status_ = DependencyStatus::Available;
};

}  // namespace Engine::Sdk::Firebase
