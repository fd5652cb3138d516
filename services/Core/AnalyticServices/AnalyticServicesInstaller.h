#pragma once
// Composes the analytics layer: its settings, the service, the device info, the session
// controller, every tracker (created at start), a default tracker customisation, the signals
// and the play-time stopwatches. The SDK surfaces the trackers use must be bound already.
#include "engine/Kernel/Container/Installer.h"

namespace Core::AnalyticServices {

class AnalyticServicesInstaller final : public Engine::Installer {
public:
    void InstallBindings() override;
};

}  // namespace Core::AnalyticServices
