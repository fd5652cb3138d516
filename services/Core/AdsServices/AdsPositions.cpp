/*
 * Translates the two position enumerations into the Google SDK's numbers. Medium rectangles need a
 * case for each position because their numbering differs, while banner positions pass through
 * after a range check.
 */
#include "services/Core/AdsServices/AdsPositions.h"

namespace Core::AdsServices {

namespace {
constexpr int kAdMobTop = 0;
constexpr int kAdMobBottom = 1;
constexpr int kAdMobTopLeft = 2;
constexpr int kAdMobTopRight = 3;
constexpr int kAdMobBottomLeft = 4;
constexpr int kAdMobBottomRight = 5;
constexpr int kAdMobCenter = 6;
}  // namespace

int AdViewPositionExtensions::ToAdMobAdPosition(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return kAdMobTopLeft;
        case AdViewPosition::TopCenter:
            return kAdMobTop;
        case AdViewPosition::TopRight:
            return kAdMobTopRight;
        case AdViewPosition::CenterLeft:
        case AdViewPosition::Centered:
        case AdViewPosition::CenterRight:
            return kAdMobCenter;
        case AdViewPosition::BottomLeft:
            return kAdMobBottomLeft;
        case AdViewPosition::BottomCenter:
            return kAdMobBottom;
        case AdViewPosition::BottomRight:
            return kAdMobBottomRight;
    }
    // Reached only by a number cast to the enumeration that matches no case. Without a default
    // label, compilers can still warn when a new position is not handled.
    return kAdMobCenter;
}

int BannerAdsPositionExtensions::ToAdMobAdPosition(BannerAdsPosition position) {
    const int value = static_cast<int>(position);
    // TopRight is 3 and passes unchanged; 6 or -1 is out of range and becomes 1, the bottom.
    return value >= kAdMobTop && value <= kAdMobBottomRight ? value : kAdMobBottom;
}

}  // namespace Core::AdsServices
