#include "framework/FrameworkTypes.h"

namespace Grundwerk::Scripts {

void RegisterFrameworkTypes() {
    RegisterKitConfigTypes();
    RegisterLogServiceTypes();
    RegisterUserDataTypes();
    RegisterApplicationServiceTypes();
    RegisterBlueprintServiceTypes();
}

}  // namespace Grundwerk::Scripts
