#pragma once
#include "engine/Kernel/Container/Installer.h"

namespace Rowcraft::BlueprintControlFlow {

// Binds the table services, in this order: PreProcessBlueprintMobile (single, made at start),
// FetchBlueprintInfo and BlueprintDownloader (for BlueprintReaderManager only),
// BlueprintReaderManager (single), BlueprintConfig (from the kit configuration; a default one,
// in resource mode, when it has none), every registered table class (cached, made at start) and
// the declarations of the three table loading signals. Needs the signal bus, VMXConfig,
// ILogService and IHandleUserDataServices bound before it.
class BlueprintServicesInstaller final : public Engine::Installer {
public:
    void InstallBindings() override;
};

}  // namespace Rowcraft::BlueprintControlFlow
