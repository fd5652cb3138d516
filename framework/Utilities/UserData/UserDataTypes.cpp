/*
 * Enters the user data types in the engine's type registry as one chain of bases, from the service
 * interface through its shared base to the local store version.
 */
#include "engine/Kernel/Container/DiContainer.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"
#include "framework/Utilities/UserData/UserDataLoadedSignal.h"

namespace Grundwerk::Scripts {

// Record types register themselves with Json::RegisterRecord where they are defined.
void RegisterUserDataTypes() {
    using namespace Utilities::UserData;
    Engine::Register<Interfaces::ILocalData>();
    Engine::Register<IHandleUserDataServices>();
    Engine::Register<BaseHandleUserDataServices>().Base<IHandleUserDataServices>();
    // Of these types, just this concrete service is registered as injectable.
    Engine::RegisterInjectable<HandleLocalUserDataServices>().Base<BaseHandleUserDataServices>();
    Engine::Register<UserDataLoadedSignal>();
}

}  // namespace Grundwerk::Scripts
