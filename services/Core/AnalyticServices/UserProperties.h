#pragma once
// The user properties every tracker receives: a bag keyed by the snake_case form of each
// property's name. A change is remembered until the next tracked event carries it.
//
// Setting a value: none changes nothing; a value equal to the stored one (same kind, same value)
// changes nothing; otherwise it is stored, recorded as changed and the change notification is
// raised with the property's name (not its key). Getting a value stored as another kind writes
// an error on the engine log and answers the kind's default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Kernel/Event.h"
#include "services/Core/AnalyticServices/AnalyticValue.h"
#include "services/Core/AnalyticServices/IEvent.h"

namespace Core::AnalyticServices {

class IAnalyticServices;
class AnalyticServices;

// The typed text properties (Location apart: its setter tracks the change).
#define SNAPFOLK_USER_TEXT_PROPERTIES(X)                                                                         \
    X(UserId) X(UserIdGamecenter) X(UserIdGoogleplay) X(UserIdFacebook) X(UserCsLevel) X(LocationPrev)           \
        X(GameBundleId) X(GameVersionName) X(GameVersionCode) X(GameEnvironment)                 \
            X(GameInstallMode) X(GameName) X(GameId) X(PlatformName) X(PlatformVersion) X(DeviceLanguage)       \
                X(DeviceLocale) X(DeviceCountry) X(DeviceModel) X(DeviceMake) X(DeviceFamily) X(DeviceVendorId) \
                    X(DeviceAdvertisingId) X(DeviceAppHardwareId) X(InstallId) X(InstallDate)
#define SNAPFOLK_USER_BOOL_PROPERTIES(X) X(ConsentAds) X(ConsentAge) X(GameIsTestflight) X(GameValidApp) X(DeviceIsTest)

class UserProperties final {
public:
    // `services` tracks LocationChange when the location changes; it owns the bag.
    explicit UserProperties(IAnalyticServices& services) : services_(&services) {}
    UserProperties(const UserProperties&) = delete;
    UserProperties& operator=(const UserProperties&) = delete;

#define SNAPFOLK_TEXT_ACCESSORS(Name)                                          \
    std::optional<std::string> Name() const { return GetText(#Name); }        \
    void Set##Name(std::optional<std::string> value) { Set(#Name, std::move(value)); }
#define SNAPFOLK_BOOL_ACCESSORS(Name)                                          \
    bool Name() const { return GetValue<bool>(#Name, "Boolean"); }             \
    void Set##Name(std::optional<bool> value) { Set(#Name, value); }
    SNAPFOLK_USER_TEXT_PROPERTIES(SNAPFOLK_TEXT_ACCESSORS)
    SNAPFOLK_USER_BOOL_PROPERTIES(SNAPFOLK_BOOL_ACCESSORS)
#undef SNAPFOLK_TEXT_ACCESSORS
#undef SNAPFOLK_BOOL_ACCESSORS
    // Location: see SetLocationValue.
    std::optional<std::string> Location() const { return GetText("Location"); }
    void SetLocation(std::optional<std::string> value) { SetLocationValue(std::move(value)); }
    int32_t InstallAge() const { return GetValue<int32_t>("InstallAge", "Int32"); }
    void SetInstallAge(std::optional<int32_t> value) { Set("InstallAge", value); }
    double InstallTimestamp() const { return GetValue<double>("InstallTimestamp", "Double"); }
    void SetInstallTimestamp(std::optional<double> value) { Set("InstallTimestamp", value); }

    // The indexer: any value under the snake_case key of `name`; true when it changed the bag.
    bool Set(std::string_view name, AnalyticValue value);

    // Raised with the property's name after each change.
    Engine::Event<const std::string&> PropertyChanged;

private:
    friend class AnalyticServices;

    std::optional<std::string> GetText(std::string_view name) const;
    template <class T>
    T GetValue(std::string_view name, const char* kindName) const;
    const AnalyticValue* Find(std::string_view name) const;
    void LogWrongKind(std::string_view name, const char* kindName) const;

    // Location changes also move the old value to LocationPrev and track LocationChange.
    void SetLocationValue(std::optional<std::string> value);

    // The changes not yet sent; read by the analytics service only.
    const EventData& ChangedProps() const { return changedProps_; }
    void ClearChangedProps() { changedProps_.Clear(); }

    IAnalyticServices* services_;
    std::unordered_map<std::string, AnalyticValue> store_;
    EventData changedProps_;
};

template <class T>
T UserProperties::GetValue(std::string_view name, const char* kindName) const {
    const AnalyticValue* value = Find(name);
    if (!value || value->IsNull()) return T{};
    if (const T* typed = value->As<T>()) return *typed;
    LogWrongKind(name, kindName);
    return T{};
}

}  // namespace Core::AnalyticServices
