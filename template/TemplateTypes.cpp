#include "template/TemplateTypes.h"

#include "services/ServicesTypes.h"
#include "template/Scripts/Services/ServicesTypes.h"

namespace Lorvane::Panekit {

void RegisterTemplateTypes() {
    Core::RegisterServicesTypes();
    Panekit::Services::RegisterPanekitServicesTypes();
}

}  // namespace Lorvane::Panekit
