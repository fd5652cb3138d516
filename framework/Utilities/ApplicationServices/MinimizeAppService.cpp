#include "framework/Utilities/ApplicationServices/MinimizeAppService.h"

#include <algorithm>
#include <exception>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"

namespace Grundwerk::Scripts::Utilities::ApplicationServices {

MinimizeAppService::MinimizeAppService() : timeBeforeAppPause(Engine::DateTime::Now()) {}

void MinimizeAppService::Construct(std::shared_ptr<Engine::SignalBus> bus,
                                   std::shared_ptr<UserData::IHandleUserDataServices> userData) {
    if (!bus) throw Engine::ArgumentNullException("signalBus");
    if (!userData) throw Engine::ArgumentNullException("handleUserDataServices");
    signalBus = std::move(bus);
    handleUserDataServices = std::move(userData);
}

bool MinimizeAppService::Hears() const {
    if (disposed) return false;
    if (!signalBus)
        throw Engine::InvalidOperationException("MinimizeAppService on '" + Name() +
                                                "' has not been injected: bind it through the container.");
    return true;
}

void MinimizeAppService::OnApplicationPause(bool pauseStatus) {
    if (!Hears()) return;
    applicationPauseSignal.PauseStatus = pauseStatus;
    // A failing subscriber must not keep the data from being saved, nor the other signal from
    // being fired: the first error comes after.
    std::exception_ptr subscriberError = FireCatching(applicationPauseSignal);
    const Engine::DateTime now = Engine::DateTime::Now();
    if (pauseStatus) {
        timeBeforeAppPause = now;
        StartSaveAll();
    } else {
        // A clock set back while away would give a negative time away; count it as none.
        updateTimeAfterFocusSignal.MinimizeTime = std::max(0.0, (now - timeBeforeAppPause).TotalSeconds());
        std::exception_ptr focusError = FireCatching(updateTimeAfterFocusSignal);
        if (!subscriberError) subscriberError = focusError;
    }
    if (subscriberError) std::rethrow_exception(subscriberError);
}

void MinimizeAppService::OnApplicationQuit() {
    if (!Hears()) return;
    std::exception_ptr subscriberError = FireCatching(applicationQuitSignal);
    StartSaveAll();
    if (subscriberError) std::rethrow_exception(subscriberError);
}

template <class TSignal>
std::exception_ptr MinimizeAppService::FireCatching(const TSignal& signal) {
    try {
        signalBus->Fire(signal);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Not awaited: the save reports its own problems through the log service.
void MinimizeAppService::StartSaveAll() {
    try {
        Engine::Task<> saving = handleUserDataServices->SaveAll();
        static_cast<void>(saving);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

void MinimizeAppService::Dispose() {
    disposed = true;
}

}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
