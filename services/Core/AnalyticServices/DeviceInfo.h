#pragma once
// Who installed the game and whether this is its first launch, kept in the engine's key-value
// store, and the device facts the analytics service turns into user properties. Only Platform
// is ever filled ("Android"); the other facts stay none.
#include <memory>
#include <optional>
#include <string>

#include "engine/Kernel/KeyValueStore.h"

namespace Core::AnalyticServices {

class DeviceInfo {
public:
    static constexpr const char* InstallIdKey = "sdk.install_id";
    static constexpr const char* InstallDateKey = "sdk.install_date";
    static constexpr const char* GamePreviouslyLaunchedKey = "sdk.game_previously_lanched";
    static constexpr const char* Store = "unknown";

    // Over the process-wide store.
    DeviceInfo();
    // Over another store (tests, tools).
    static std::shared_ptr<DeviceInfo> Create(std::shared_ptr<Engine::KeyValueStore> store);

    // Created on first need: a new GUID ("D" form) under "sdk.install_id", and the UTC time in
    // the invariant general form ("12/20/2026 13:09:22") under "sdk.install_date".
    std::string InstallId() const;
    // True at its first read on a fresh installation (which marks the installation as launched),
    // false at every later read.
    bool IsFirstLaunch() const;
    // The stored install date text, if any.
    std::optional<std::string> InstallDate() const;

    void ScrapeDeviceData() { Platform = "Android"; }

    std::optional<std::string> BundleId, GameVersion, GameBuildNumber, Language, Country, OSVersion, Family, Make,
        Platform, Gaid, AndroidId, Idfa, Idfv, ASHWID, UWPAdvertisingId, UWPDeviceManufacturer, UWPLanguage,
        UWPCountry, UWPOSVersion, UWPFamily;
    bool IsTestflightBuild = false;

private:
    explicit DeviceInfo(std::shared_ptr<Engine::KeyValueStore> store) : store_(std::move(store)) {}
    std::shared_ptr<Engine::KeyValueStore> store_;
};

}  // namespace Core::AnalyticServices
