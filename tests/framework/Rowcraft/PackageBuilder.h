#pragma once
// Table packages for tests: zip archives built with libzip from (entry name, bytes) pairs.
#include <zip.h>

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

}  // namespace Engine::Testing
