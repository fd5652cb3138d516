#pragma once
#include "engine/Kernel/Container/Installer.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow {

// Run by the root installer (after the signal bus and the asset service are bound): binds the
// scene director (one cached instance, made on first use), the screen manager (one instance on
// an object of its own, made at once), declares the screen-flow signals and binds a transient
// factory of AutoCooldownTimer.
class ScreenFlowInstaller final : public Engine::Installer {
public:
    void InstallBindings() override;
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow
