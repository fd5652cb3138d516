/*
 * Registers LogService as an injectable implementation of ILogService, so that the container can
 * relate the interface to the class.
 */
#include "engine/Kernel/Container/DiContainer.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/LogService/LogService.h"

namespace Grundwerk::Scripts {

void RegisterLogServiceTypes() {
    using namespace Utilities::LogService;
    Engine::Register<ILogService>();
    Engine::RegisterInjectable<LogService>().Base<ILogService>();
}

}  // namespace Grundwerk::Scripts
