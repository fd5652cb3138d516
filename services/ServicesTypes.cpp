#include "services/ServicesTypes.h"

#include "framework/FrameworkTypes.h"
#include "services/Core/AdsServices/AdsServicesTypes.h"

namespace Core {

void RegisterServicesTypes() {
    Grundwerk::Scripts::RegisterFrameworkTypes();
    AdsServices::RegisterAdsServicesTypes();
}

}  // namespace Core
