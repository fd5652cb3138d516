#include "template/TemplateTypes.h"

#include "services/ServicesTypes.h"

namespace Lorvane::Panekit {

void RegisterTemplateTypes() { Core::RegisterServicesTypes(); }

}  // namespace Lorvane::Panekit
