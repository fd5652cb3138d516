#pragma once
#include "engine/Kernel/Container/Installer.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

// Binds the queue service and its facade, one instance each, made on first use: the service
// follows the active screen from its first resolve on.
class GameQueueActionInstaller final : public Engine::Installer {
public:
    void InstallBindings() override;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
