#pragma once
// Turns the application's pause, resume and quit into signals and writes every saved record
// when the application goes to the background or quits. A component on its own object: the
// engine's application callbacks drive it.
#include <exception>
#include <memory>

#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Scene/Component.h"
#include "framework/Utilities/ApplicationServices/ApplicationSignals.h"
#include "framework/Utilities/UserData/IHandleUserDataServices.h"

namespace Grundwerk::Scripts::Utilities::ApplicationServices {

class MinimizeAppService final : public Engine::Component, public Engine::IDisposable {
public:
    // Takes the local time as the time of the last pause.
    MinimizeAppService();
    MinimizeAppService(const MinimizeAppService&) = delete;
    MinimizeAppService& operator=(const MinimizeAppService&) = delete;

    // Injected before the object wakes.
    void Construct(std::shared_ptr<Engine::SignalBus> bus,
                   std::shared_ptr<UserData::IHandleUserDataServices> userData);

    // Fires ApplicationPauseSignal; going to the background starts SaveAll without awaiting it,
    // coming back fires UpdateTimeAfterFocusSignal with the time spent away. A subscriber's
    // error reaches the caller after the save has started. Nothing once disposed; before
    // injection an InvalidOperationException.
    void OnApplicationPause(bool pauseStatus) override;
    // Fires ApplicationQuitSignal, then starts SaveAll without awaiting it.
    void OnApplicationQuit() override;

    // Stops hearing the application (the container's teardown; the object goes at the end of
    // the frame).
    void Dispose() override;

private:
    template <class TSignal>
    std::exception_ptr FireCatching(const TSignal& signal);
    void StartSaveAll();
    bool Hears() const;

    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<UserData::IHandleUserDataServices> handleUserDataServices;
    // One instance of each signal, reused for every firing.
    ApplicationPauseSignal applicationPauseSignal;
    ApplicationQuitSignal applicationQuitSignal;
    UpdateTimeAfterFocusSignal updateTimeAfterFocusSignal;
    // Local time of the last pause; the construction time until the first one.
    Engine::DateTime timeBeforeAppPause;
    bool disposed = false;
};

}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
