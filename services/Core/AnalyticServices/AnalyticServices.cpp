/*
 * Queues tracked events until Start, then fires each one on the signal bus with the pending
 * user-property changes. Start first queues the launch event, fills the user properties while the
 * gate is closed, subscribes to user-id changes and only then drains the queue, so the first event
 * out already carries the device facts.
 */
#include "services/Core/AnalyticServices/AnalyticServices.h"

#include <cctype>

#include "engine/Device/SystemInfo.h"
#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "framework/Utilities/Extension/DictionaryExtension.h"

namespace Core::AnalyticServices {

AnalyticServices::AnalyticServices(std::shared_ptr<DeviceInfo> deviceInfo, std::shared_ptr<Engine::SignalBus> signalBus)
    : deviceInfo_(std::move(deviceInfo)), signalBus_(std::move(signalBus)) {
    if (!deviceInfo_) throw Engine::ArgumentNullException("deviceInfo");
    if (!signalBus_) throw Engine::ArgumentNullException("signalBus");
}

void AnalyticServices::Track(std::shared_ptr<const IEvent> trackedEvent) {
    if (!trackedEvent) throw Engine::ArgumentNullException("trackedEvent");
    if (!started_) {
        waiting_.push_back(std::move(trackedEvent));
        return;
    }
    Send(trackedEvent);
}

void AnalyticServices::Send(const std::shared_ptr<const IEvent>& trackedEvent) {
    EventTrackedSignal signal;
    signal.TrackedEvent = trackedEvent;
    if (!userProperties_.ChangedProps().empty())
        signal.ChangedProps = Grundwerk::Scripts::Utilities::Extension::DictionaryExtension::Copy(userProperties_.ChangedProps());
    signalBus_->Fire(signal);
    // The signal took its own copy above, so clearing here leaves it intact and the next event
    // does not repeat these changes.
    userProperties_.ClearChangedProps();
}

void AnalyticServices::Start() {
    if (started_) return;
    // The gate is still closed, so this joins the queue behind events tracked before Start.
    // InstallId also writes the install date on a fresh installation, which
    // SetInstallDateProperties reads below.
    Track(std::make_shared<const GameLaunched>(deviceInfo_->InstallId(), deviceInfo_->IsFirstLaunch()));
    deviceInfo_->Platform = "Android";

    const Engine::DeviceFacts& device = Engine::SystemInfo::Current();
    auto& p = userProperties_;
    p.SetDeviceLanguage(deviceInfo_->Language);
    p.SetDeviceLocale(device.systemLanguage);
    p.SetDeviceCountry(deviceInfo_->Country);
    p.SetDeviceModel(device.deviceModel);
    p.SetDeviceMake(deviceInfo_->Make);
    p.SetDeviceFamily(deviceInfo_->Family);
    p.SetDeviceVendorId(deviceInfo_->AndroidId);
    p.SetDeviceAdvertisingId(deviceInfo_->Gaid);
    p.SetPlatformName(deviceInfo_->Platform);
    p.SetPlatformVersion(deviceInfo_->OSVersion);
    p.SetGameVersionName(deviceInfo_->GameVersion);
    p.SetGameVersionCode(deviceInfo_->GameBuildNumber);
    p.SetGameBundleId(deviceInfo_->BundleId);
    p.SetGameIsTestflight(deviceInfo_->IsTestflightBuild);
    std::string installMode = Engine::ToString(device.installMode);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : installMode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    p.SetGameInstallMode(installMode);
    p.SetInstallId(deviceInfo_->InstallId());
    SetInstallDateProperties();

    userIdForwarding_ = p.PropertyChanged.Add([this](const std::string& name) {
        if (name == "UserId") signalBus_->Fire(SetUserIdSignal{userProperties_.UserId()});
    });

    // Open the gate: the waiting events go out in call order, the first with the properties above.
    started_ = true;
    // With the gate open Track no longer appends here, so the loop ends; an event tracked by a
    // subscriber during the drain goes out at once, ahead of those still waiting.
    while (!waiting_.empty()) {
        auto next = std::move(waiting_.front());
        waiting_.pop_front();
        Send(next);
    }
}

void AnalyticServices::SetInstallDateProperties() {
    auto text = deviceInfo_->InstallDate();
    if (!text) return;
    Engine::DateTime installed;
    // The pattern must stay the same as the one DeviceInfo::InstallId writes with.
    if (!Engine::DateTime::TryParseExact(*text, "MM/dd/yyyy HH:mm:ss", installed)) {
        // A stored date that does not read back is left out rather than stopping the start.
        Engine::Debug::LogError("Analytics: the stored install date is not a date: " + *text);
        return;
    }
    // The text carries no zone, but it was written from UtcNow.
    installed = Engine::DateTime::SpecifyKind(installed, Engine::DateTimeKind::Utc);
    auto& p = userProperties_;
    // For "12/20/2026 13:09:22" the date is "20261220" and the timestamp 1797772162000; the age
    // counts whole days, so 36 hours give 1.
    p.SetInstallDate(installed.ToString("yyyyMMdd"));
    p.SetInstallTimestamp((installed - Engine::DateTime::UnixEpoch).TotalMilliseconds());
    p.SetInstallAge((Engine::DateTime::UtcNow() - installed).Days());
}

}  // namespace Core::AnalyticServices
