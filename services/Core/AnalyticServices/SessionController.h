#pragma once
// Cuts the player's time into analytics sessions: a session starts when the controller's object
// starts and again when focus comes back after more than SessionTimeout, or with the clock set
// back; one heartbeat loop tracks Heartbeat every HeartbeatInterval seconds of real time for the
// life of the controller.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Component.h"
#include "services/Core/AnalyticServices/DeviceInfo.h"
#include "services/Core/AnalyticServices/IAnalyticServices.h"

namespace Core::AnalyticServices {

class SessionController final : public Engine::Component {
public:
    static constexpr double HeartbeatInterval = 30.0;    // seconds
    static constexpr double SessionTimeout = 600000.0;  // milliseconds

    SessionController() = default;
    SessionController(const SessionController&) = delete;
    SessionController& operator=(const SessionController&) = delete;

    // Injected before the object wakes.
    void Construct(std::shared_ptr<IAnalyticServices> analyticServices, std::shared_ptr<DeviceInfo> deviceInfo);

    const std::string& SessionId() const { return sessionId_; }
    bool IsHeartbeatRunning() const { return heartbeatRunning_; }

    // The engine's focus callback: the application gained (true) or lost (false) the focus.
    void OnApplicationFocus(bool hasFocus);

protected:
    void Awake() override;
    void Start() override { StartSession(); }
    void OnDestroy() override;

private:
    void StartSession();
    Engine::Task<> HeartbeatLoop(Engine::CancellationToken ct);

    std::shared_ptr<IAnalyticServices> analyticServices_;
    std::shared_ptr<DeviceInfo> deviceInfo_;
    std::string sessionId_;
    // Milliseconds since 1970 (UTC) when focus was lost; NaN while no loss is pending.
    double focusOutTime_ = std::numeric_limits<double>::quiet_NaN();
    bool heartbeatRunning_ = false;
    Engine::Subscription focus_;
};

}  // namespace Core::AnalyticServices
