#pragma once
// The size of a picture read from the header of a PNG or JPEG file: enough for a headless
// texture, which keeps no pixels.
#include <optional>
#include <string_view>

namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Both sides above zero, or nothing when the bytes are not a PNG or a baseline or progressive
// JPEG whose frame header comes before its first scan.
std::optional<PictureSize> ReadPictureSize(std::string_view bytes);

}  // namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage
