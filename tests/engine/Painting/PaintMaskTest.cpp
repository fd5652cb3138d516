/*
 * Paints strokes onto small grids and checks which pixels change, what the per-channel counts say
 * and which input throws. A stroke runs between two points in 0 to 1 coordinates with a radius for
 * each axis, and Stamp returns how many pixels it changed. Later steps in a test build on the
 * paint left by earlier ones, so their order matters.
 */
#include "engine/Painting/PaintMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Kernel/Errors.h"

namespace Engine {
namespace {

TEST(PaintMaskTest, AStampPaintsThePixelsWhoseCentresLieInTheStroke) {
    PaintMask mask(8, 8);
    // Centres at 1/16, 3/16, ...: a disc of radius 1/4 around the middle holds the four central
    // pixels and the eight next to their sides, not the diagonal ones.
    EXPECT_EQ(mask.Stamp({0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.25f}, PaintChannel::Red, 255), 12);
    EXPECT_EQ(mask.Count(PaintChannel::Red), 12);
    EXPECT_EQ(mask.GetPixel(3, 3).r, 255);
    // The centre of pixel (2, 3) is (-3/16, -1/16) from the middle, a distance of about 0.198 and
    // inside 0.25. Pixel (2, 2) is 3/16 away on both axes, about 0.265, and stays out.
    EXPECT_EQ(mask.GetPixel(2, 3).r, 255);
    EXPECT_EQ(mask.GetPixel(2, 2).r, 0);
    EXPECT_EQ(mask.GetPixel(3, 3).g, 0) << "one channel only";
    EXPECT_EQ(mask.Stamp({0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.25f}, PaintChannel::Red, 255), 0)
        << "painting again changes nothing";

    // A stroke along the bottom row, half of it beyond the grid.
    EXPECT_EQ(mask.Stamp({0.5f, 0.0625f}, {2.0f, 0.0625f}, {0.01f, 0.01f}, PaintChannel::Green, 200), 4);
    // Columns 4 to 7 have their centres between u = 0.5625 and 0.9375. Column 3, at 0.4375, lies
    // 0.0625 before the start, far more than the radius of 0.01.
    EXPECT_EQ(mask.GetPixel(7, 0).g, 200);
    EXPECT_EQ(mask.GetPixel(3, 0).g, 0);

    // An ellipse: wide along u, thin along v.
    EXPECT_EQ(mask.Stamp({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.01f}, PaintChannel::Blue, 255), 0)
        << "no row centre within 0.01 of the middle";
    // 0.4375 is the centre of row 3, and a half width of 0.5 reaches the whole row of eight.
    EXPECT_EQ(mask.Stamp({0.5f, 0.4375f}, {0.5f, 0.4375f}, {0.5f, 0.01f}, PaintChannel::Blue, 255), 8);
}

TEST(PaintMaskTest, CountsFollowEveryWriteAcrossTheHalfwayValue) {
    PaintMask mask(4, 2);
    mask.Stamp({0.5f, 0.5f}, {0.5f, 0.5f}, {1.0f, 1.0f}, PaintChannel::Alpha, 127);
    EXPECT_EQ(mask.Count(PaintChannel::Alpha), 0) << "below half is not painted";
    // A pixel counts as painted from 128 up. Rewriting 127 as 128 must therefore raise the count
    // from 0 to 8, although the pixels were already nonzero.
    mask.Stamp({0.5f, 0.5f}, {0.5f, 0.5f}, {1.0f, 1.0f}, PaintChannel::Alpha, 128);
    EXPECT_EQ(mask.Count(PaintChannel::Alpha), 8);
    // This is the exact centre of pixel (0, 0) on a 4 x 2 grid, and the tiny radius reaches no
    // other.
    mask.Stamp({0.125f, 0.25f}, {0.125f, 0.25f}, {0.01f, 0.01f}, PaintChannel::Alpha, 0);
    EXPECT_EQ(mask.Count(PaintChannel::Alpha), 7) << "value 0 erases";
    // One write moves three counts: red and green gain this pixel, while alpha loses it because
    // its 128 becomes 0.
    mask.SetPixel(3, 1, Color32(255, 255, 0, 0));
    EXPECT_EQ(mask.Count(PaintChannel::Red), 1);
    EXPECT_EQ(mask.Count(PaintChannel::Green), 1);
    EXPECT_EQ(mask.Count(PaintChannel::Alpha), 6);
    mask.Clear(Color32(0, 0, 255, 0));
    EXPECT_EQ(mask.Count(PaintChannel::Blue), 8);
    EXPECT_EQ(mask.Count(PaintChannel::Red), 0);
    EXPECT_EQ(mask.PixelCount(), 8);
}

TEST(PaintMaskTest, BadSizesCoordinatesAndStrokesAreRefused) {
    EXPECT_THROW(PaintMask(0, 4), ArgumentOutOfRangeException);
    EXPECT_THROW(PaintMask(4, PaintMask::kMaxResolution + 1), ArgumentOutOfRangeException);
    PaintMask mask(4, 4);
    EXPECT_THROW(mask.GetPixel(4, 0), IndexOutOfRangeException);
    EXPECT_THROW(mask.SetPixel(0, -1, {}), IndexOutOfRangeException);
    const float nan = std::nanf("");
    EXPECT_THROW(mask.Stamp({nan, 0}, {0, 0}, {1, 1}, PaintChannel::Red, 255), ArgumentOutOfRangeException);
    EXPECT_THROW(mask.Stamp({0, 0}, {0, 0}, {-1, 1}, PaintChannel::Red, 255), ArgumentOutOfRangeException);
    // A cast can give an enum a value that names no channel, so Stamp has to check the range
    // itself.
    EXPECT_THROW(mask.Stamp({0, 0}, {0, 0}, {1, 1}, static_cast<PaintChannel>(4), 255),
                 ArgumentOutOfRangeException);
    // A zero radius is allowed, but the middle of a 4 x 4 grid is a corner between pixels, so no
    // centre lies on it.
    EXPECT_EQ(mask.Stamp({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, PaintChannel::Red, 255), 0);
    // Squaring 1e30 overflows a float, whose limit is near 3.4e38, and so does dividing it by
    // 1e-30. The row centres are at 0.125, 0.375, 0.625 and 0.875, so 0.9 must miss, while 0.875
    // is exact in binary and must hit its four pixels.
    EXPECT_EQ(mask.Stamp({-1e30f, 0.9f}, {1e30f, 0.9f}, {1e-30f, 1e-30f}, PaintChannel::Red, 255), 0)
        << "a huge stroke with a vanishing radius between two rows";
    EXPECT_EQ(mask.Stamp({-1e30f, 0.875f}, {1e30f, 0.875f}, {1e-30f, 1e-30f}, PaintChannel::Red, 255), 4)
        << "and on a row";
}

}  // namespace
}  // namespace Engine
