/*
 * Registers the types behind the table services with the engine, in one of three ways: as plain
 * types, as JSON records or as injectable classes. No bindings are made here;
 * BlueprintServicesInstaller::InstallBindings refers to most of the same types when it fills the
 * container.
 */
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Json.h"
#include "framework/FrameworkTypes.h"
#include "framework/Rowcraft/APIHandler/BlueprintDownloader.h"
#include "framework/Rowcraft/APIHandler/BlueprintInfoData.h"
#include "framework/Rowcraft/APIHandler/FetchBlueprintInfo.h"
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintConfig.h"
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintReaderManager.h"
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintServicesInstaller.h"
#include "framework/Rowcraft/BlueprintControlFlow/PreProcessBlueprintMobile.h"
#include "framework/Rowcraft/BlueprintReader/IGenericBlueprintReader.h"
#include "framework/Rowcraft/Signals/BlueprintSignals.h"

namespace Grundwerk::Scripts {

// Table classes are registered by the layers that define them (RegisterBlueprintType), in the
// order the loader reads them.
void RegisterBlueprintServiceTypes() {
    using namespace Rowcraft;
    Engine::Register<BlueprintReader::IGenericBlueprintReader>();
    // BlueprintConfig is a JSON record but still gets a binding, one whose factory asks VMXConfig
    // for it.
    Engine::Json::RegisterRecord<BlueprintControlFlow::BlueprintConfig>();
    Engine::Json::RegisterRecord<APIHandler::BlueprintInfoData>();
    // The installer binds these four by type alone, with no factory, so the container has to
    // construct them itself.
    Engine::RegisterInjectable<BlueprintControlFlow::PreProcessBlueprintMobile>();
    Engine::RegisterInjectable<APIHandler::FetchBlueprintInfo>();
    Engine::RegisterInjectable<APIHandler::BlueprintDownloader>();
    Engine::RegisterInjectable<BlueprintControlFlow::BlueprintReaderManager>();
    Engine::Register<BlueprintControlFlow::BlueprintServicesInstaller>();
    // The installer declares the three signals below, but not this type.
    Engine::Register<Signals::IProgressPercent>();
    Engine::Register<Signals::LoadBlueprintDataSucceedSignal>();
    Engine::Register<Signals::LoadBlueprintDataProgressSignal>();
    Engine::Register<Signals::ReadBlueprintProgressSignal>();
}

}  // namespace Grundwerk::Scripts
