#pragma once
#include "engine/Kernel/Container/Installer.h"

namespace Grundwerk::Scripts::Utilities::ApplicationServices {

// Binds MinimizeAppService on a new object (single, made when installing ends) and declares the application
// signals: ApplicationPauseSignal, ApplicationQuitSignal, UpdateTimeAfterFocusSignal.
class ApplicationServiceInstaller final : public Engine::Installer {
public:
    void InstallBindings() override;
};

}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
