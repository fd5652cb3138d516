#pragma once
// Binds the remote-configuration providers: the Firebase provider, on an object of its own, as
// the container's IRemoteConfig (and under itself), and the ByteBrew provider as the one
// IInGameRemoteConfig; both made when the container starts. The SDK surfaces they use must be
// bound already; RemoteConfigFetchedSucceededSignal is declared by whoever installs this.
#include "engine/Kernel/Container/Installer.h"

namespace ServiceImplementation::RemoteConfiguration {

class RemoteConfigInstaller final : public Engine::Installer {
public:
    void InstallBindings() override;
};

}  // namespace ServiceImplementation::RemoteConfiguration
