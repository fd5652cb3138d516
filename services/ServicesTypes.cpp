#include "services/ServicesTypes.h"

#include "framework/FrameworkTypes.h"

namespace Core {

void RegisterServicesTypes() { Grundwerk::Scripts::RegisterFrameworkTypes(); }

}  // namespace Core
