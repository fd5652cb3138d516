/*
 * Creates a uniquely named directory on construction and deletes it with its contents on
 * destruction, while Write and Read move whole files as raw bytes.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Engine::Testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snapfolk-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the path
        // is final only afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path path_;
};

}  // namespace Engine::Testing
