/*
 * Feeds ReadPictureSize whole, cut and malformed PNG and JPEG bytes from one table and checks that
 * it gives the width and height, or no value when the header yields no usable size.
 */
#include "framework/UIModule/Utilities/LoadImage/PictureHeader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/framework/UIModule/Utilities/LoadImage/PictureBytes.h"

namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage {
namespace {

using Testing::Jpeg;
using Testing::Png;

TEST(PictureHeaderTest, ReadsTheSizeOfPngAndJpegAndRefusesTheRest) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::pair<int, int>> size;
    };
    const std::string png = Png(640, 480);
    const std::string jpeg = Jpeg(1920, 1080);
    // The cuts follow the byte layout. Twenty bytes of PNG are 8 of signature, 4 of length, 4 of
    // IHDR and 4 of width, so the height is missing; 24 bytes of JPEG end right after the frame
    // marker. The width 0x80000000 is 2147483648, one more than a 32-bit int holds.
    const Case cases[] = {
        {"png", png, std::pair{640, 480}},
        {"baseline jpeg", jpeg, std::pair{1920, 1080}},
        {"progressive jpeg", Jpeg(3, 5, 0xC2), std::pair{3, 5}},
        {"empty", "", std::nullopt},
        {"html", "<html><body>Not found</body></html>", std::nullopt},
        {"png cut inside its header", png.substr(0, 20), std::nullopt},
        {"png without IHDR first", png.substr(0, 12) + "IDAT" + png.substr(16), std::nullopt},
        {"png of width 0", Png(0, 10), std::nullopt},
        {"png wider than an int", Png(0x80000000u, 1), std::nullopt},
        {"jpeg cut before its frame", jpeg.substr(0, 24), std::nullopt},
        {"jpeg scan before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt},
        {"jpeg segment longer than the file", std::string("\xFF\xD8\xFF\xE0\x7F\xFF", 6), std::nullopt},
        {"jpeg of height 0", Jpeg(10, 0), std::nullopt},
        {"jpeg with a huffman table marker only", Jpeg(10, 10, 0xC4), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = ReadPictureSize(c.bytes);
        // Stops the test on a mismatch, so the sizes are compared only when both sides have one.
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(size->width, c.size->first);
            EXPECT_EQ(size->height, c.size->second);
        }
    }
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage
