#pragma once
// Where banners and medium rectangles go, and how the Google SDK numbers its anchored positions
// (top 0, bottom 1, top-left 2, top-right 3, bottom-left 4, bottom-right 5, centre 6).
#include <boost/describe.hpp>

#include <cstdint>

namespace Core::AdsServices {

enum class BannerAdsPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5
};
BOOST_DESCRIBE_ENUM(BannerAdsPosition, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight)

// Medium-rectangle positions.
enum class AdViewPosition : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    CenterLeft = 3,
    Centered = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};
BOOST_DESCRIBE_ENUM(AdViewPosition, TopLeft, TopCenter, TopRight, CenterLeft, Centered, CenterRight,
                    BottomLeft, BottomCenter, BottomRight)

namespace AdViewPositionExtensions {
// The Google SDK has no left or right centre: every centre row maps to its centre. A value
// outside the enumeration maps to the centre too.
int ToAdMobAdPosition(AdViewPosition position);
}  // namespace AdViewPositionExtensions

namespace BannerAdsPositionExtensions {
// The numbers agree; a value outside the enumeration maps to the bottom.
int ToAdMobAdPosition(BannerAdsPosition position);
}  // namespace BannerAdsPositionExtensions

}  // namespace Core::AdsServices
