#pragma once
// The analytics service: holds every event back until it has started, then hands each one, with
// the user properties changed since the previous event, to the trackers on EventTrackedSignal.
// Starting it reports the launch, fills the device and install properties and forwards user-id
// changes as SetUserIdSignal.
#include <deque>
#include <memory>

#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Disposable.h"
#include "services/Core/AnalyticServices/AnalyticSignals.h"
#include "services/Core/AnalyticServices/DeviceInfo.h"
#include "services/Core/AnalyticServices/IAnalyticServices.h"

namespace Core::AnalyticServices {

class AnalyticServices final : public IAnalyticServices {
public:
    AnalyticServices(std::shared_ptr<DeviceInfo> deviceInfo, std::shared_ptr<Engine::SignalBus> signalBus);
    AnalyticServices(const AnalyticServices&) = delete;
    AnalyticServices& operator=(const AnalyticServices&) = delete;

    ::Core::AnalyticServices::UserProperties& UserProperties() override { return userProperties_; }
    void Start() override;
    void Track(std::shared_ptr<const IEvent> trackedEvent) override;
    using IAnalyticServices::Track;

    bool IsStarted() const { return started_; }

private:
    void Send(const std::shared_ptr<const IEvent>& trackedEvent);
    void SetInstallDateProperties();

    std::shared_ptr<DeviceInfo> deviceInfo_;
    std::shared_ptr<Engine::SignalBus> signalBus_;
    ::Core::AnalyticServices::UserProperties userProperties_{*this};
    // The start gate: events tracked while it is closed wait here, in call order.
    bool started_ = false;
    std::deque<std::shared_ptr<const IEvent>> waiting_;
    Engine::Subscription userIdForwarding_;
};

}  // namespace Core::AnalyticServices
