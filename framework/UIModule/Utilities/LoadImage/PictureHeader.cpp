/*
 * Tells a PNG from a JPEG by its first bytes and reads width and height from the header without
 * decoding pixels. ReadPictureSize picks the reader; both readers take big-endian numbers through
 * the byte helpers and pass the sides through Sized, which holds the range rule. Input that is cut
 * short or malformed before the size yields nothing, since lengths are checked before the bytes
 * are read.
 */
#include "framework/UIModule/Utilities/LoadImage/PictureHeader.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage {

namespace {

// The cast matters where char is signed: 0xFF would otherwise widen to 0xFFFFFFFF and fail the
// marker comparisons. The caller checks that the index is in range.
uint32_t Byte(std::string_view bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}
uint32_t BigEndian16(std::string_view bytes, size_t at) {
    return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}
uint32_t BigEndian32(std::string_view bytes, size_t at) {
    return BigEndian16(bytes, at) << 16 | BigEndian16(bytes, at + 2);
}

// PNG sides are 32-bit, so a value above the int maximum is refused here before the cast could
// turn it negative.
std::optional<PictureSize> Sized(uint32_t width, uint32_t height) {
    constexpr uint32_t kMax = static_cast<uint32_t>(std::numeric_limits<int>::max());
    if (width == 0 || height == 0 || width > kMax || height > kMax) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

// Signature, then the IHDR chunk: length, type, width, height.
std::optional<PictureSize> ReadPng(std::string_view bytes) {
    // 24 bytes reach the end of the height: signature 8, chunk length 4, type 4, width 4, height
    // 4.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return Sized(BigEndian32(bytes, 16), BigEndian32(bytes, 20));
}

bool IsFrameHeader(uint32_t marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Segments after SOI until the frame header: marker, length (itself included), data.
std::optional<PictureSize> ReadJpeg(std::string_view bytes) {
    size_t at = 2;
    while (at < bytes.size()) {
        if (Byte(bytes, at) != 0xFF) return std::nullopt;
        while (at < bytes.size() && Byte(bytes, at) == 0xFF) ++at;  // fill bytes
        if (at >= bytes.size()) return std::nullopt;
        const uint32_t marker = Byte(bytes, at++);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;           // end or scan first
        if (at + 2 > bytes.size()) return std::nullopt;
        const size_t length = BigEndian16(bytes, at);
        // The length counts its own two bytes, so less than 2 is malformed; this also guarantees
        // that the loop moves forward. With FF E0 at offset 2 and length 16 at offset 4, the next
        // marker is looked for at 20.
        if (length < 2 || at + length > bytes.size()) return std::nullopt;
        if (IsFrameHeader(marker)) {
            // Precision, then height and width.
            if (length < 7) return std::nullopt;
            return Sized(BigEndian16(bytes, at + 5), BigEndian16(bytes, at + 3));
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::string_view bytes) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, 8) == kPng) return ReadPng(bytes);
    if (bytes.size() >= 2 && Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xD8) return ReadJpeg(bytes);
    return std::nullopt;
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage
