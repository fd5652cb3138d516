#include "framework/Utilities/ApplicationServices/MinimizeAppService.h"

#include <algorithm>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"

namespace Grundwerk::Scripts::Utilities::ApplicationServices {

MinimizeAppService::MinimizeAppService(std::shared_ptr<Engine::SignalBus> bus,
                                       std::shared_ptr<UserData::IHandleUserDataServices> userData)
    : signalBus(std::move(bus)),
      handleUserDataServices(std::move(userData)),
      timeBeforeAppPause(Engine::DateTime::Now()) {
    if (!signalBus) throw Engine::ArgumentNullException("signalBus");
    if (!handleUserDataServices) throw Engine::ArgumentNullException("handleUserDataServices");
    auto& loop = Engine::FrameLoop::Main();
    // The subscriptions end with this object (Dispose or destruction), so `this` stays valid.
    subscriptions.Add(loop.ApplicationPause.Add([this](bool paused) { OnApplicationPause(paused); }));
    subscriptions.Add(loop.ApplicationQuit.Add([this] { OnApplicationQuit(); }));
}

void MinimizeAppService::OnApplicationPause(bool pauseStatus) {
    applicationPauseSignal.PauseStatus = pauseStatus;
    signalBus->Fire(applicationPauseSignal);
    const Engine::DateTime now = Engine::DateTime::Now();
    if (pauseStatus) {
        timeBeforeAppPause = now;
        StartSaveAll();
    } else {
        // A clock set back while away would give a negative time away; count it as none.
        updateTimeAfterFocusSignal.MinimizeTime = std::max(0.0, (now - timeBeforeAppPause).TotalSeconds());
        signalBus->Fire(updateTimeAfterFocusSignal);
    }
}

void MinimizeAppService::OnApplicationQuit() {
    signalBus->Fire(applicationQuitSignal);
    StartSaveAll();
}

// Not awaited: the save reports its own problems through the log service.
void MinimizeAppService::StartSaveAll() {
    Engine::Task<> saving = handleUserDataServices->SaveAll();
    static_cast<void>(saving);
}

void MinimizeAppService::Dispose() {
    subscriptions.Dispose();
}

}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
