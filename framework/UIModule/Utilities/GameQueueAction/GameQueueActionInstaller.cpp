/*
 * Registers the service and the context with the container as cached bindings; InstallBindings
 * resolves neither of them, so no queue exists until something asks for one.
 */
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionInstaller.h"

#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionContext.h"
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionServices.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction {

void GameQueueActionInstaller::InstallBindings() {
    Container().Bind<GameQueueActionServices>().AsCached();
    Container().Bind<GameQueueActionContext>().AsCached();
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction
