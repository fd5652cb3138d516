#pragma once
// The analytics SDK settings of the kit configuration. The keys and ids are set in the asset by
// the game's authors; the enable flags are not read at run time (every tracker is bound).
#include <boost/describe.hpp>

#include <string>

#include "framework/Models/IGameConfig.h"

namespace Core::AnalyticServices {

class AnalyticConfig final : public Models::IGameConfig {
public:
    static constexpr const char* ADJUST = "ADJUST";
    static constexpr const char* APPSFLYER = "APPSFLYER";
    static constexpr const char* BYTEBREW = "BYTEBREW";

    bool isAdjustEnabled = false;
    bool isAppsflyerEnabled = false;
    std::string appsflyerDevKeyIos;
    std::string appsflyerDevKeyAndroid;
    std::string appsflyerAppIdIos;
    bool appsflyerIsDebug = false;
    bool isByteBrewEnabled = true;
    bool androidEnabled = false;
    std::string byteBrewAppIdAndroid;
    std::string byteBrewSDKKeyAndroid;
    bool iosEnabled = false;
    std::string byteBrewAppIdIos;
    std::string byteBrewSDKKeyIos;

    const std::string& AppsflyerDevKey() const { return appsflyerDevKeyAndroid; }
    // The application's own identifier (package name), not a stored value.
    std::string AppsflyerAppId() const;
    bool AppsflyerIsDebug() const { return appsflyerIsDebug; }

    // An iOS app id is valid when empty or when it starts with "id" (an authoring check).
    static bool ValidateAppIdIos(const std::string& appId) { return appId.empty() || appId.rfind("id", 0) == 0; }

    BOOST_DESCRIBE_CLASS(AnalyticConfig, (Models::IGameConfig),
                         (isAdjustEnabled, isAppsflyerEnabled, appsflyerDevKeyIos, appsflyerDevKeyAndroid,
                          appsflyerAppIdIos, appsflyerIsDebug, isByteBrewEnabled, androidEnabled,
                          byteBrewAppIdAndroid, byteBrewSDKKeyAndroid, iosEnabled, byteBrewAppIdIos,
                          byteBrewSDKKeyIos),
                         (), ())
};

}  // namespace Core::AnalyticServices
