#pragma once
#include "engine/Kernel/Container/Installer.h"

namespace Lorvane::Panekit::Panekit::Installers {

// Binds, in this order: one instance of every saved record type (a template record that names a
// controller only for injection into that controller; any other record for everyone), the
// user-data manager, and every data controller under its own type and all its interfaces.
// Needs the log service bound before it.
class PanekitLocalDataInstaller final : public Engine::Installer {
public:
    void InstallBindings() override;
};

}  // namespace Lorvane::Panekit::Panekit::Installers
