/*
 * Defines a separate struct for each ad event, all derived from BaseAdsSignal, so events are told
 * apart by type and not by a field. Events that carry only the placement come from a macro; those
 * with an error text or a loading time are written out. Each is described to Boost with its base
 * and its own fields. AdsSignalTypes at the end gathers them for code that must visit them all, so
 * a new signal has to be added there as well as declared.
 */
#pragma once
// The ad lifecycle signals: the adapters report every SDK event through them, and the display
// policy reports its own decisions. Each is a new plain record per event; its constructor takes
// the placement text and then the extra fields. Loading times are milliseconds.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include <cstdint>
#include <string>

#include "services/Core/AdsServices/Signals/BaseAdsSignal.h"

namespace Core::AdsServices::Signals {

// Makes a real struct and not an alias, since aliases of one base would all be the same type. The
// using line inherits the base constructors, so such a signal is built from its placement text.
// The describe call sits inside the macro because it must stand in the same namespace as the
// struct. The macro is undefined after the last signal and does not leak to files that include
// this one.
#define SNAPFOLK_PLAIN_AD_SIGNAL(Name)      \
    struct Name : BaseAdsSignal {           \
        using BaseAdsSignal::BaseAdsSignal; \
    };                                      \
    BOOST_DESCRIBE_STRUCT(Name, (BaseAdsSignal), ())

// App-open ads.
SNAPFOLK_PLAIN_AD_SIGNAL(AppOpenEligibleSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(AppOpenCalledSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(AppOpenLoadedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(AppOpenLoadFailedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(AppOpenFullScreenContentOpenedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(AppOpenFullScreenContentFailedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(AppOpenFullScreenContentClosedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(AppOpenClickedSignal)

// Banners.
SNAPFOLK_PLAIN_AD_SIGNAL(BannerAdLoadedSignal)
struct BannerAdLoadFailedSignal : BaseAdsSignal {
    // Declaring this constructor without inheriting the base ones means a failure cannot be built
    // without a message. It also leaves the type without a default constructor.
    BannerAdLoadFailedSignal(std::string placement, std::string message)
        : BaseAdsSignal(std::move(placement)), Message(std::move(message)) {}

    std::string Message;
};
// Lists only the field added here. The placement belongs to the base, so code that walks the
// members must include inherited ones to see it.
BOOST_DESCRIBE_STRUCT(BannerAdLoadFailedSignal, (BaseAdsSignal), (Message))
SNAPFOLK_PLAIN_AD_SIGNAL(BannerAdPresentedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(BannerAdDismissedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(BannerAdClickedSignal)

// Collapsible banners.
SNAPFOLK_PLAIN_AD_SIGNAL(CollapsibleBannerAdLoadedSignal)
struct CollapsibleBannerAdLoadFailedSignal : BaseAdsSignal {
    // Same shape as the plain banner failure but an unrelated type, so a handler for one does not
    // receive the other by conversion.
    CollapsibleBannerAdLoadFailedSignal(std::string placement, std::string message)
        : BaseAdsSignal(std::move(placement)), Message(std::move(message)) {}

    std::string Message;
};
BOOST_DESCRIBE_STRUCT(CollapsibleBannerAdLoadFailedSignal, (BaseAdsSignal), (Message))
SNAPFOLK_PLAIN_AD_SIGNAL(CollapsibleBannerAdPresentedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(CollapsibleBannerAdDismissedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(CollapsibleBannerAdClickedSignal)

// Interstitials. A called show is expected to end in Closed or DisplayedFailed: the input lock
// and the sound pause wait for one.
SNAPFOLK_PLAIN_AD_SIGNAL(InterstitialAdEligibleSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(InterstitialAdCalledSignal)
struct InterstitialAdLoadedSignal : BaseAdsSignal {
    // The time is a whole number of milliseconds: a load of one and a half seconds is passed as
    // 1500.
    InterstitialAdLoadedSignal(std::string placement, int64_t loadingMilis)
        : BaseAdsSignal(std::move(placement)), LoadingMilis(loadingMilis) {}

    // Has no default value; the constructor is what sets it, so a further constructor would have
    // to set it too.
    int64_t LoadingMilis;
};
BOOST_DESCRIBE_STRUCT(InterstitialAdLoadedSignal, (BaseAdsSignal), (LoadingMilis))
struct InterstitialAdLoadFailedSignal : BaseAdsSignal {
    // The message comes before the time, matching the order of the fields. The text is taken by
    // value and moved, so a temporary is not copied.
    InterstitialAdLoadFailedSignal(std::string placement, std::string message, int64_t loadingMilis)
        : BaseAdsSignal(std::move(placement)), Message(std::move(message)), LoadingMilis(loadingMilis) {}

    std::string Message;
    int64_t LoadingMilis;
};
// The described names are the field names themselves, so renaming a field also changes what code
// reading the description sees.
BOOST_DESCRIBE_STRUCT(InterstitialAdLoadFailedSignal, (BaseAdsSignal), (Message, LoadingMilis))
SNAPFOLK_PLAIN_AD_SIGNAL(InterstitialAdDisplayedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(InterstitialAdDisplayedFailedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(InterstitialAdClickedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(InterstitialAdClosedSignal)

// Medium rectangles.
SNAPFOLK_PLAIN_AD_SIGNAL(MRecAdLoadedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(MRecAdLoadFailedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(MRecAdClickedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(MRecAdDisplayedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(MRecAdDismissedSignal)

// Rewarded ads. A called show is expected to end in Closed or ShowFailed.
SNAPFOLK_PLAIN_AD_SIGNAL(RewardedAdOfferSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(RewardedAdEligibleSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(RewardedAdCalledSignal)
struct RewardedAdLoadedSignal : BaseAdsSignal {
    // Takes the same arguments as InterstitialAdLoadedSignal, but the field is called LoadingTime
    // here and LoadingMilis there. Code that reads fields by name must handle both.
    RewardedAdLoadedSignal(std::string placement, int64_t loadingTime)
        : BaseAdsSignal(std::move(placement)), LoadingTime(loadingTime) {}

    // A 64-bit integer, unlike the float of the same name in the failure signal below.
    int64_t LoadingTime;
};
BOOST_DESCRIBE_STRUCT(RewardedAdLoadedSignal, (BaseAdsSignal), (LoadingTime))
// The constructor takes the message before the loading time.
struct RewardedAdLoadFailedSignal : BaseAdsSignal {
    // Members are initialised in the order they are declared, so LoadingTime is set before Message
    // although the arguments arrive the other way round. An int64_t time converts to float
    // silently in a call with parentheses; with braces a variable needs a cast.
    RewardedAdLoadFailedSignal(std::string placement, std::string message, float loadingTime)
        : BaseAdsSignal(std::move(placement)), LoadingTime(loadingTime), Message(std::move(message)) {}

    // A float holds whole milliseconds exactly up to 16,777,216, about 4.6 hours; longer times may
    // be rounded.
    float LoadingTime;
    std::string Message;
};
// Follows the field order, time first, not the argument order of the constructor. Code that
// rebuilds the signal from its description must swap the two.
BOOST_DESCRIBE_STRUCT(RewardedAdLoadFailedSignal, (BaseAdsSignal), (LoadingTime, Message))
SNAPFOLK_PLAIN_AD_SIGNAL(RewardedAdDisplayedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(RewardedAdClickedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(RewardedAdCompletedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(RewardedSkippedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(RewardedAdClosedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(RewardedAdShowFailedSignal)

// Rewarded interstitials: declared, fired by no adapter.
SNAPFOLK_PLAIN_AD_SIGNAL(RewardedInterstitialAdCompletedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(RewardInterstitialAdSkippedSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(RewardInterstitialAdCalledSignal)
SNAPFOLK_PLAIN_AD_SIGNAL(RewardInterstitialAdClosedSignal)

#undef SNAPFOLK_PLAIN_AD_SIGNAL

// Every ad lifecycle signal, for the installer that declares them and for the registry.
using AdsSignalTypes = boost::mp11::mp_list<
    AppOpenEligibleSignal, AppOpenCalledSignal, AppOpenLoadedSignal, AppOpenLoadFailedSignal,
    AppOpenFullScreenContentOpenedSignal, AppOpenFullScreenContentFailedSignal,
    AppOpenFullScreenContentClosedSignal, AppOpenClickedSignal, BannerAdLoadedSignal,
    BannerAdLoadFailedSignal, BannerAdPresentedSignal, BannerAdDismissedSignal, BannerAdClickedSignal,
    CollapsibleBannerAdLoadedSignal, CollapsibleBannerAdLoadFailedSignal, CollapsibleBannerAdPresentedSignal,
    CollapsibleBannerAdDismissedSignal, CollapsibleBannerAdClickedSignal, InterstitialAdEligibleSignal,
    InterstitialAdCalledSignal, InterstitialAdLoadedSignal, InterstitialAdLoadFailedSignal,
    InterstitialAdDisplayedSignal, InterstitialAdDisplayedFailedSignal, InterstitialAdClickedSignal,
    InterstitialAdClosedSignal, MRecAdLoadedSignal, MRecAdLoadFailedSignal, MRecAdClickedSignal,
    MRecAdDisplayedSignal, MRecAdDismissedSignal, RewardedAdOfferSignal, RewardedAdEligibleSignal,
    RewardedAdCalledSignal, RewardedAdLoadedSignal, RewardedAdLoadFailedSignal, RewardedAdDisplayedSignal,
    RewardedAdClickedSignal, RewardedAdCompletedSignal, RewardedSkippedSignal, RewardedAdClosedSignal,
    RewardedAdShowFailedSignal, RewardedInterstitialAdCompletedSignal, RewardInterstitialAdSkippedSignal,
    RewardInterstitialAdCalledSignal, RewardInterstitialAdClosedSignal>;

}  // namespace Core::AdsServices::Signals
