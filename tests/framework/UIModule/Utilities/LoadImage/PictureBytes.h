#pragma once
// The first bytes of PNG and JPEG files of a given size: all a headless texture needs.
#include <cstdint>
#include <string>

namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage::Testing {

inline std::string BigEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

inline std::string Png(uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += BigEndian(13, 4) + "IHDR" + BigEndian(width, 4) + BigEndian(height, 4);
    bytes += std::string("\x08\x06\x00\x00\x00", 5) + BigEndian(0x1234ABCD, 4);  // depth, colour ..., CRC
    return bytes;
}

// SOI, an APP0 segment, padding before the frame header (SOF0 or `frameMarker`), then a scan.
inline std::string Jpeg(uint32_t width, uint32_t height, uint8_t frameMarker = 0xC0) {
    std::string bytes("\xFF\xD8", 2);
    bytes +=
        std::string("\xFF\xE0", 2) + BigEndian(16, 2) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    bytes += std::string("\xFF\xFF", 2);  // fill byte before the next marker
    bytes += std::string(1, '\xFF') + std::string(1, static_cast<char>(frameMarker)) + BigEndian(17, 2) +
             std::string(1, '\x08') + BigEndian(height, 2) + BigEndian(width, 2) +
             std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    bytes += std::string("\xFF\xDA", 2) + BigEndian(12, 2) + std::string(10, '\0');
    return bytes;
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::LoadImage::Testing
