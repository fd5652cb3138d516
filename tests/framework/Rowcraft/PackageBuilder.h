#pragma once
// Table packages for tests: zip archives built with libzip from (entry name, bytes) pairs.
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

namespace Engine::Testing {

using PackageEntries = std::vector<std::pair<std::string, std::string>>;

// Writes the archive to `file` and answers its bytes.
inline std::string BuildPackage(const std::filesystem::path& file, const PackageEntries& entries) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open failed");
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source) zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add failed for " + name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("zip_close failed");
    }
    return TempFolder::Read(file);
}

// Seeded bytes that do not compress, so that an entry's data shows in the archive as it is.
inline std::string SeededBytes(size_t size, uint32_t seed) {
    std::string bytes;
    uint32_t state = seed;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes += static_cast<char>(state >> 24);
    }
    return bytes;
}

// The archive with one byte of `content` (an entry's data of at least 1032 bytes) flipped, so that
// the entry fails its checksum.
inline std::string Damage(std::string archive, const std::string& content) {
    const size_t at = archive.find(content.substr(1000, 32));
    if (at == std::string::npos) throw std::runtime_error("the entry's data is not in the archive");
    archive[at] = static_cast<char>(archive[at] ^ 0x55);
    return archive;
}

}  // namespace Engine::Testing
