/*
 * Defines a general enumeration of ad networks, narrower ones for single ad formats, and a consent
 * state, and describes each to Boost so that its member names can be read at run time. The format
 * enumerations share the numbering of AdNetwork, so a network keeps one value wherever it is
 * listed: IronSource is 7 in each enumeration that has it. A new member must go into both the
 * enumeration and the describe list below it.
 */
#pragma once
// Names of ad networks and consent states. Vocabulary only: nothing but the dummy service's log
// lines switches on them.
#include <boost/describe.hpp>

#include <cstdint>

namespace Core::AdsServices {

enum class AdNetwork : int32_t {
    None = 0,
    AdColony = 1,
    AdMob = 2,
    AppLovin = 3,
    AudienceNetwork = 4,
    Chartboost = 5,
    FairBid = 6,
    IronSource = 7,
    TapJoy = 8,
    // The game engine vendor's own ad network.
    EngineVendorAds = 9,
    Vungle = 10
};
BOOST_DESCRIBE_ENUM(AdNetwork, None, AdColony, AdMob, AppLovin, AudienceNetwork, Chartboost, FairBid,
                    IronSource, TapJoy, EngineVendorAds, Vungle)

enum class BannerAdNetwork : int32_t {
    // The values skip 5 and 8 because Chartboost and TapJoy are not listed here; closing the gaps
    // would break the numbering shared with AdNetwork.
    None = 0,
    AdColony = 1,
    AdMob = 2,
    AppLovin = 3,
    AudienceNetwork = 4,
    FairBid = 6,
    IronSource = 7,
    EngineVendorAds = 9,
    Vungle = 10
};
BOOST_DESCRIBE_ENUM(BannerAdNetwork, None, AdColony, AdMob, AppLovin, AudienceNetwork, FairBid, IronSource,
                    EngineVendorAds, Vungle)

enum class InterstitialAdNetwork : int32_t {
    None = 0,
    AdColony = 1,
    AdMob = 2,
    AppLovin = 3,
    AudienceNetwork = 4,
    Chartboost = 5,
    FairBid = 6,
    IronSource = 7,
    TapJoy = 8,
    EngineVendorAds = 9,
    Vungle = 10
};
BOOST_DESCRIBE_ENUM(InterstitialAdNetwork, None, AdColony, AdMob, AppLovin, AudienceNetwork, Chartboost,
                    FairBid, IronSource, TapJoy, EngineVendorAds, Vungle)

enum class RewardedAdNetwork : int32_t {
    None = 0,
    AdColony = 1,
    AdMob = 2,
    AppLovin = 3,
    AudienceNetwork = 4,
    Chartboost = 5,
    FairBid = 6,
    IronSource = 7,
    TapJoy = 8,
    EngineVendorAds = 9,
    Vungle = 10
};
BOOST_DESCRIBE_ENUM(RewardedAdNetwork, None, AdColony, AdMob, AppLovin, AudienceNetwork, Chartboost, FairBid,
                    IronSource, TapJoy, EngineVendorAds, Vungle)

enum class RewardedInterstitialAdNetwork : int32_t { None = 0, AdMob = 2 };
// AdMob keeps its value 2 although it is the only network listed, so 1 is not a named member here.
BOOST_DESCRIBE_ENUM(RewardedInterstitialAdNetwork, None, AdMob)

enum class ConsentStatus : int32_t { Unknown = 0, Granted = 1, Revoked = 2 };
BOOST_DESCRIBE_ENUM(ConsentStatus, Unknown, Granted, Revoked)

}  // namespace Core::AdsServices
