/*
 * Puts each of the two providers under its own interface, so a consumer chooses a provider by the
 * interface it asks for.
 */
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigInstaller.h"

#include "engine/Composition/NewComponentOnNewGameObject.h"
#include "services/ServiceImplementation/RemoteConfig/ByteBrewRemoteConfig.h"
#include "services/ServiceImplementation/RemoteConfig/FirebaseRemoteConfigMobile.h"

namespace ServiceImplementation::RemoteConfiguration {

void RemoteConfigInstaller::InstallBindings() {
    Engine::FromNewComponentOnNewGameObject(Container().BindInterfacesAndSelfTo<FirebaseRemoteConfigMobile>())
        .AsCached()
        .NonLazy();
    // IRemoteConfig is not among these contracts, so this binding does not compete with the one
    // above for it.
    Container().Bind<IInGameRemoteConfig, Engine::IInitializable>().To<ByteBrewRemoteConfig>().AsSingle().NonLazy();
}

}  // namespace ServiceImplementation::RemoteConfiguration
