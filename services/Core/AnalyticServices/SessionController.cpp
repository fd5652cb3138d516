/*
 * Reports sessions, heartbeats and focus changes to the analytics service. Construct must run
 * before StartSession, which reports the session and starts the heartbeat loop. A return to focus
 * either reports FocusIn or, after too long an absence, starts a new session.
 */
#include "services/Core/AnalyticServices/SessionController.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Guid.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Tasks.h"
#include "framework/Utilities/Utils/TimeUtils.h"
#include "engine/Runtime/Runtime.h"

namespace Core::AnalyticServices {

void SessionController::Construct(std::shared_ptr<IAnalyticServices> analyticServices,
                                  std::shared_ptr<DeviceInfo> deviceInfo) {
    analyticServices_ = std::move(analyticServices);
    deviceInfo_ = std::move(deviceInfo);
}

void SessionController::Awake() {
    focus_ = Engine::Runtime::Current().Loop().ApplicationFocus.Add([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
}

void SessionController::OnDestroy() {
    // The handler captures this, so it must not stay subscribed once the object is gone.
    focus_.Dispose();
}

void SessionController::StartSession() {
    if (!analyticServices_ || !deviceInfo_)
        throw Engine::InvalidOperationException("SessionController has not been injected");
    sessionId_ = Engine::Guid::NewGuid().ToString("N");
    analyticServices_->Track(std::make_shared<const SessionStarted>(deviceInfo_->InstallId(), deviceInfo_->IsFirstLaunch()));
    // A later session comes through here again while the first loop still runs; a second loop
    // would double the heartbeats.
    if (heartbeatRunning_) return;
    heartbeatRunning_ = true;
    auto loop = HeartbeatLoop(DestroyCancellationToken());
    loop.OnCompleted([loop] {
        auto error = loop.Exception();
        if (!error) return;
        try {
            std::rethrow_exception(error);
        } catch (const Engine::OperationCanceledException&) {
            // The controller went.
        } catch (...) {
            Engine::LogTaskFailure(error);
        }
    });
}

Engine::Task<> SessionController::HeartbeatLoop(Engine::CancellationToken ct) {
    // The analytics service outlives any wait: the container holds it longer than this object.
    auto services = analyticServices_;
    // The wait comes first, so the first heartbeat follows one interval after the start. The loop
    // has no exit of its own: cancellation on destruction ends it by an exception from the wait.
    for (;;) {
        // Made in its own statement: g++ 12 may destroy the temporaries of a co_await operand twice.
        Engine::Task<> interval = Engine::Delay(HeartbeatInterval, Engine::TimeKind::Realtime, ct);
        co_await interval;
        services->Track(std::make_shared<const Heartbeat>());
    }
}

void SessionController::OnApplicationFocus(bool hasFocus) {
    const double now = ::Utilities::Utils::TimeUtils::LocalMilliSeconds();
    if (!hasFocus) {
        focusOutTime_ = now;
        analyticServices_->Track(std::make_shared<const FocusOut>());
        return;
    }
    // NaN means no focus loss is on record, so a gain without an earlier loss reports nothing.
    if (std::isnan(focusOutTime_)) return;
    const double away = now - focusOutTime_;
    focusOutTime_ = std::numeric_limits<double>::quiet_NaN();
    // A negative span means the local clock was moved back while away, so the real length is
    // unknown and a new session starts. An absence of exactly SessionTimeout still counts as the
    // same session.
    if (away > SessionTimeout || away < 0) {
        StartSession();
        return;
    }
    analyticServices_->Track(std::make_shared<const FocusIn>());
}

}  // namespace Core::AnalyticServices
