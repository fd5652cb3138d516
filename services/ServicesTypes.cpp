/*
 * Runs the type registration of the framework and then of each service module, in one fixed
 * sequence.
 */
#include "services/ServicesTypes.h"

#include "framework/FrameworkTypes.h"
#include "services/Core/AdsServices/AdsServicesTypes.h"

namespace Core::AnalyticServices {
// Declared by hand here, so name and namespace have to match the definition or the program does
// not link.
void RegisterAnalyticServicesTypes();
}
namespace ServiceImplementation::Analytics {
void RegisterAnalyticTrackerTypes();
}
namespace ServiceImplementation::RemoteConfiguration {
void RegisterRemoteConfigTypes();
}

namespace Core {

void RegisterServicesTypes() {
    Grundwerk::Scripts::RegisterFrameworkTypes();
    AdsServices::RegisterAdsServicesTypes();
    AnalyticServices::RegisterAnalyticServicesTypes();
    ServiceImplementation::Analytics::RegisterAnalyticTrackerTypes();
    ServiceImplementation::RemoteConfiguration::RegisterRemoteConfigTypes();
}

}  // namespace Core
