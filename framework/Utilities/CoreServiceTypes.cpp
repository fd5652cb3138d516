/*
 * Registers a group of framework types with the engine in one call, each in the form its use
 * needs: interface, injectable class, JSON record or component.
 */
#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Json.h"
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/FrameworkTypes.h"
#include "framework/Models/PlayerState.h"
#include "framework/Models/SoundSetting.h"
#include "framework/Utilities/AudioService.h"
#include "framework/Utilities/Extension/SwipeManager.h"
#include "framework/Utilities/ObjectPool/ObjectPoolManager.h"

namespace Grundwerk::Scripts {

void RegisterCoreServiceTypes() {
    Engine::Register<AssetLibrary::IGameAssets>();
    Engine::RegisterInjectable<AssetLibrary::GameAssets>().Base<AssetLibrary::IGameAssets>();
    Engine::RegisterInjectable<Utilities::ObjectPool::ObjectPoolManager>();
    Engine::Register<Utilities::IAudioService>();
    // The bases repeat those the class declares. The two engine interfaces carry Initialize, which
    // subscribes to the loaded-data signal, and Dispose, which ends the subscriptions.
    Engine::RegisterInjectable<Utilities::AudioService>()
        .Base<Utilities::IAudioService>()
        .Base<Engine::IInitializable>()
        .Base<Engine::IDisposable>();
    Engine::Json::RegisterRecord<Models::SoundSetting>();
    Engine::RegisterInjectable<Models::PlayerState>();
    Engine::RegisterComponent<Utilities::Extension::SwipeManager>();
}

}  // namespace Grundwerk::Scripts
