#pragma once
#include <boost/describe.hpp>

#include <string>

namespace Core::AdsServices::Signals {

// The base of every ad lifecycle signal. What Placement holds depends on who fires it: the
// placement name of the display policy, a format word of the AdMob service ("Banner",
// "CollapsibleBanner"), the MAX ad unit id, "empty", or the empty text.
struct BaseAdsSignal {
    explicit BaseAdsSignal(std::string placement) : Placement(std::move(placement)) {}

    std::string Placement;
};
BOOST_DESCRIBE_STRUCT(BaseAdsSignal, (), (Placement))

}  // namespace Core::AdsServices::Signals
