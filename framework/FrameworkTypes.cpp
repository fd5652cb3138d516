#include "framework/FrameworkTypes.h"

namespace Grundwerk::Scripts {

void RegisterFrameworkTypes() {
    RegisterKitConfigTypes();
    RegisterLogServiceTypes();
    RegisterUserDataTypes();
    RegisterApplicationServiceTypes();
}

}  // namespace Grundwerk::Scripts
