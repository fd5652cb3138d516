/*
 * Enters the remote-configuration types in the engine's registry together with their base types.
 * The two providers registered as injectable are the ones the installer binds.
 */
#include "engine/Kernel/Container/DiContainer.h"
#include "services/ServiceImplementation/RemoteConfig/ByteBrewRemoteConfig.h"
#include "services/ServiceImplementation/RemoteConfig/FirebaseRemoteConfigMobile.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigInstaller.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigSetting.h"

namespace ServiceImplementation::RemoteConfiguration {

void RegisterRemoteConfigTypes() {
    Engine::Register<IRemoteConfig>();
    Engine::Register<IInGameRemoteConfig>().Base<IRemoteConfig>();
    Engine::Register<RemoteConfigFetchedSucceededSignal>();
    Engine::Register<RemoteConfigSetting>();
    Engine::RegisterInjectable<FirebaseRemoteConfigMobile>().Base<IRemoteConfig>();
    // Names both contracts the installer binds this provider under. IRemoteConfig is reached
    // through IInGameRemoteConfig, whose own entry names it as base.
    Engine::RegisterInjectable<ByteBrewRemoteConfig>().Base<IInGameRemoteConfig>().Base<Engine::IInitializable>();
    Engine::Register<DummyRemoteConfig>().Base<IRemoteConfig>();
    Engine::Register<RemoteConfigInstaller>();
}

}  // namespace ServiceImplementation::RemoteConfiguration
