#include "engine/Kernel/TypeRegistry.h"
#include "framework/FrameworkTypes.h"
#include "framework/Models/IGameConfig.h"
#include "framework/Models/VMXConfig.h"

namespace Grundwerk::Scripts {

// Concrete configurations register themselves with Json::RegisterRecord where they are defined.
void RegisterKitConfigTypes() {
    Engine::Register<Models::IGameConfig>();
    Engine::Register<Models::VMXConfig>();
}

}  // namespace Grundwerk::Scripts
