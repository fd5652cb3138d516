/*
 * Answers the AppsFlyer app id with the running application's own identifier; the stored
 * appsflyerAppIdIos is not consulted.
 */
#include "services/Core/AnalyticServices/AnalyticConfig.h"

#include "engine/Device/SystemInfo.h"

namespace Core::AnalyticServices {

std::string AnalyticConfig::AppsflyerAppId() const {
    return Engine::SystemInfo::Current().identifier;
}

}  // namespace Core::AnalyticServices
