/*
 * Fills the dependency container with what is needed to load the tables: the services, their
 * configuration, the table classes and the loading signals. BlueprintReaderManager is the centre,
 * as the fetch and download services are bound for it alone. The configuration has a default to
 * fall back on, so its users need not handle a missing one.
 */
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintServicesInstaller.h"

#include "framework/Models/VMXConfig.h"
#include "framework/Rowcraft/APIHandler/BlueprintDownloader.h"
#include "framework/Rowcraft/APIHandler/FetchBlueprintInfo.h"
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintConfig.h"
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintReaderManager.h"
#include "framework/Rowcraft/BlueprintControlFlow/PreProcessBlueprintMobile.h"
#include "framework/Rowcraft/BlueprintReader/IGenericBlueprintReader.h"
#include "framework/Rowcraft/Signals/BlueprintSignals.h"
#include "framework/Utilities/Extension/ContainerUtils.h"

namespace Rowcraft::BlueprintControlFlow {

void BlueprintServicesInstaller::InstallBindings() {
    Engine::DiContainer& container = Container();
    container.Bind<PreProcessBlueprintMobile>().AsSingle().NonLazy();
    // The condition covers this binding and the next: another class that asks for either service
    // is not served by them.
    container.Bind<APIHandler::FetchBlueprintInfo>().WhenInjectedInto<BlueprintReaderManager>();
    container.Bind<APIHandler::BlueprintDownloader>().WhenInjectedInto<BlueprintReaderManager>();
    container.Bind<BlueprintReaderManager>().AsSingle();
    container.Bind<BlueprintConfig>()
        .FromMethod([](Engine::DiContainer& c) {
            std::shared_ptr<BlueprintConfig> config =
                c.Resolve<Models::VMXConfig>()->GetGameConfig<BlueprintConfig>();
            // A missing configuration is an expected gap (the lookup has said so): the defaults.
            if (!config) config = std::make_shared<BlueprintConfig>();
            return config;
        })
        .AsSingle();
    // Table classes are found by their base type, so a new one needs no line here but has to be
    // registered before this runs.
    Grundwerk::Scripts::Utilities::Extension::ContainerUtils::BindAllTypeDriveFrom<
        BlueprintReader::IGenericBlueprintReader>(container);
    container.DeclareSignal<Signals::LoadBlueprintDataSucceedSignal>();
    container.DeclareSignal<Signals::LoadBlueprintDataProgressSignal>();
    container.DeclareSignal<Signals::ReadBlueprintProgressSignal>();
}

}  // namespace Rowcraft::BlueprintControlFlow
