/*
 * Pins two mappings from ad positions to AdMob's numbers, one for medium rectangles and one for
 * banners. The numbers are cast straight to the enums, so values beyond the named ones are tried
 * too, and each mapping must answer them with a fixed fallback, 6 for rectangles and 1 for
 * banners.
 */
#include "services/Core/AdsServices/AdsPositions.h"

#include <gtest/gtest.h>

namespace Core::AdsServices {
namespace {

TEST(AdsPositionsTest, MediumRectanglePositionsMapToTheGoogleAnchors) {
    struct Case {
        int position;
        int expected;
    };
    // Every centre row goes to the centre; so does a value outside the enumeration.
    const Case cases[] = {{0, 2}, {1, 0}, {2, 3}, {3, 6}, {4, 6},  {5, 6},
                          {6, 4}, {7, 1}, {8, 5}, {9, 6}, {-1, 6}, {100, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(AdViewPositionExtensions::ToAdMobAdPosition(static_cast<AdViewPosition>(c.position)),
                  c.expected);
    }
}

TEST(AdsPositionsTest, BannerPositionsKeepTheirNumberAndOthersGoToTheBottom) {
    struct Case {
        int position;
        int expected;
    };
    // 0 to 5 pass through unchanged, while 6, -1 and 42 fall back to 1.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 1}, {-1, 1}, {42, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(BannerAdsPositionExtensions::ToAdMobAdPosition(static_cast<BannerAdsPosition>(c.position)),
                  c.expected);
    }
}

}  // namespace
}  // namespace Core::AdsServices
