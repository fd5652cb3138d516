#pragma once
// Turns the application's pause, resume and quit into signals and writes every saved record
// when the application goes to the background or quits.
#include <exception>
#include <memory>

#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Disposable.h"
#include "framework/Utilities/ApplicationServices/ApplicationSignals.h"
#include "framework/Utilities/UserData/IHandleUserDataServices.h"

namespace Grundwerk::Scripts::Utilities::ApplicationServices {

class MinimizeAppService final : public Engine::IDisposable {
public:
    // Follows the main loop's pause and quit events until disposed.
    MinimizeAppService(std::shared_ptr<Engine::SignalBus> bus,
                       std::shared_ptr<UserData::IHandleUserDataServices> userData);
    MinimizeAppService(const MinimizeAppService&) = delete;
    MinimizeAppService& operator=(const MinimizeAppService&) = delete;

    // Fires ApplicationPauseSignal; going to the background starts SaveAll without awaiting it,
    // coming back fires UpdateTimeAfterFocusSignal with the time spent away. A subscriber's
    // error reaches the caller after the save has started.
    void OnApplicationPause(bool pauseStatus);
    // Fires ApplicationQuitSignal, then starts SaveAll without awaiting it.
    void OnApplicationQuit();

    // Stops following the main loop.
    void Dispose() override;

private:
    template <class TSignal>
    std::exception_ptr FireCatching(const TSignal& signal);
    void StartSaveAll();

    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<UserData::IHandleUserDataServices> handleUserDataServices;
    // One instance of each signal, reused for every firing.
    ApplicationPauseSignal applicationPauseSignal;
    ApplicationQuitSignal applicationQuitSignal;
    UpdateTimeAfterFocusSignal updateTimeAfterFocusSignal;
    // Local time of the last pause; the construction time until the first one.
    Engine::DateTime timeBeforeAppPause;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
