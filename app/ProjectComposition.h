#pragma once
// The game's project-wide installer, shared by the executable and the tests that compose the
// project as it does.
//
// The framework first, then what the game binds. Until the template's saved-data installer binds
// the player's records, the sound settings the audio service follows are the first-run ones.
// Until the template's installers bind the service layer, the app binds it here, in the smallest
// form a later installer replaces: the SDK surfaces on the local back-end (every call written to
// the data folder's call log), the remote-configuration key table and its signal, the analytics
// and remote-configuration installers, the feature settings and remote feature switches, and the
// start of analytics when the container starts (the analytic handler's job once it exists).
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Container/Installer.h"
#include "engine/Kernel/Container/Lifecycle.h"
#include "engine/Sdk/LocalSdkBackend.h"
#include "framework/GrundwerkInstaller.h"
#include "framework/Models/SoundSetting.h"
#include "services/Core/AnalyticServices/AnalyticServicesInstaller.h"
#include "services/Core/AnalyticServices/IAnalyticServices.h"
#include "services/ServiceImplementation/RemoteConfig/IRemoteConfig.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigInstaller.h"
#include "services/ServiceImplementation/RemoteConfig/RemoteConfigSetting.h"
#include "template/Scripts/Configs/GameEvents/GameFeaturesSetting.h"
#include "template/Scripts/Scenes/FeaturesConfig/PanekitFeatureConfig.h"

namespace Lorvane::Snapfolk::App {

// Starts analytics once the container has started.
class AnalyticsStarter final : public Engine::IInitializable {
public:
    explicit AnalyticsStarter(std::shared_ptr<Core::AnalyticServices::IAnalyticServices> services)
        : services_(std::move(services)) {}
    void Initialize() override { services_->Start(); }

private:
    std::shared_ptr<Core::AnalyticServices::IAnalyticServices> services_;
};

inline void InstallServiceLayer(Engine::DiContainer& container) {
    namespace RemoteConfiguration = ServiceImplementation::RemoteConfiguration;
    container.Install<Engine::Sdk::LocalSdkInstaller>();
    container.Bind<RemoteConfiguration::RemoteConfigSetting>()
        .FromResource(RemoteConfiguration::RemoteConfigSetting::ResourcePath)
        .AsSingle();
    container.DeclareSignal<RemoteConfiguration::RemoteConfigFetchedSucceededSignal>();
    container.Install<Core::AnalyticServices::AnalyticServicesInstaller>();
    container.Install<RemoteConfiguration::RemoteConfigInstaller>();
    namespace Panekit = Lorvane::Panekit::Panekit;
    container.Bind<Panekit::Configs::GameEvents::GameFeaturesSetting>()
        .FromResource(Panekit::Configs::GameEvents::GameFeaturesSetting::ResourcePath)
        .AsSingle();
    container.BindInterfacesAndSelfTo<Panekit::Scenes::FeaturesConfig::PanekitFeatureConfig>().AsSingle().NonLazy();
    container.Bind<Engine::IInitializable>().To<AnalyticsStarter>().AsSingle().NonLazy();
}

inline void InstallProject(Engine::DiContainer& container) {
    container.Install<Grundwerk::Scripts::GrundwerkInstaller>();
    container.Bind<Grundwerk::Scripts::Models::SoundSetting>().AsSingle();
    InstallServiceLayer(container);
}

}  // namespace Lorvane::Snapfolk::App
