/*
 * Guards access to the container behind an installer, so the SignalBus binding throws, not
 * dereferences null, outside an install.
 */
#include "engine/Kernel/Container/Installer.h"

namespace Engine {

DiContainer& Installer::Container() const {
    if (!container_)
        throw InvalidOperationException(
            "An installer reaches its container only while InstallBindings runs.");
    return *container_;
}

void SignalBusInstaller::InstallBindings() {
    Container().Bind<SignalBus>().AsSingle();
}

}  // namespace Engine
