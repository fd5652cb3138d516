/*
 * Registers the engine's types, then runs the framework areas' registration functions one after
 * another; a new area needs its call added to this list.
 */
#include "framework/FrameworkTypes.h"

#include "engine/EngineTypes.h"

namespace Grundwerk::Scripts {

void RegisterFrameworkTypes() {
    Engine::RegisterEngineTypes();
    RegisterKitConfigTypes();
    RegisterLogServiceTypes();
    RegisterUserDataTypes();
    RegisterApplicationServiceTypes();
    RegisterBlueprintServiceTypes();
    RegisterCoreServiceTypes();
    RegisterSequenceUtilsTypes();
    RegisterUIKitTypes();
    RegisterScreenFlowTypes();
    RegisterScreenManagerTypes();
}

}  // namespace Grundwerk::Scripts
