/*
 * Finds the data and resources folders and reads resource files from the latter. Each folder is
 * worked out on first use and kept in a global under one mutex until it is set again or Reset
 * clears it, so later changes to the environment go unnoticed until then. Locate builds on
 * ResourcesPath, and ReadText and Exists build on Locate.
 */
#include "engine/Kernel/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/Kernel/Errors.h"

namespace Engine {

namespace {
std::mutex g_pathsMutex;
std::optional<std::filesystem::path> g_dataPath;
std::optional<std::filesystem::path> g_resourcesPath;

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // On failure the empty path makes the candidates built from it relative to the working folder.
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path DefaultDataPath() {
    // A variable that is set but empty counts as unset. Without HOME either, the system's
    // temporary folder is the last resort.
    if (const char* env = std::getenv("SNAPFOLK_DATA"); env && *env) return env;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "snapfolk";
    return std::filesystem::temp_directory_path() / "snapfolk";
}

std::filesystem::path DefaultResourcesPath() {
    if (const char* env = std::getenv("SNAPFOLK_RESOURCES"); env && *env) return env;
    const auto folder = ExecutableFolder();
    std::error_code ec;
    // Beside the built executable; then where the install rule puts them (bin/ and share/).
    for (const auto& candidate :
         {folder / "resources", folder.parent_path() / "share" / "snapfolk" / "resources"})
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    // Returned without checking that it exists; lookups in a missing folder simply find nothing.
    return std::filesystem::current_path(ec) / "resources";
}
}  // namespace

namespace Paths {
std::filesystem::path PersistentDataPath() {
    std::lock_guard lock(g_pathsMutex);
    if (!g_dataPath) g_dataPath = DefaultDataPath();
    std::error_code ec;
    // Runs on each call, so a folder deleted in the meantime is made again. The path is returned
    // even if this fails.
    std::filesystem::create_directories(*g_dataPath, ec);
    return *g_dataPath;
}
void SetPersistentDataPath(std::filesystem::path path) {
    std::lock_guard lock(g_pathsMutex);
    g_dataPath = std::move(path);
}
std::filesystem::path ResourcesPath() {
    std::lock_guard lock(g_pathsMutex);
    if (!g_resourcesPath) g_resourcesPath = DefaultResourcesPath();
    return *g_resourcesPath;
}
void SetResourcesPath(std::filesystem::path path) {
    std::lock_guard lock(g_pathsMutex);
    g_resourcesPath = std::move(path);
}
void Reset() {
    std::lock_guard lock(g_pathsMutex);
    g_dataPath.reset();
    g_resourcesPath.reset();
}
}  // namespace Paths

namespace Resources {
std::optional<std::filesystem::path> Locate(std::string_view path) {
    std::filesystem::path relative(path);
    if (relative.empty() || relative.is_absolute()) return std::nullopt;
    // Compares whole components: "a..b" passes, while "a/../b" is refused although it would stay
    // inside the folder.
    for (auto& part : relative)
        if (part == "..") return std::nullopt;
    const auto root = Paths::ResourcesPath();
    static const char* const kExtensions[] = {".json", ".txt", ".csv", ".bytes", ""};
    std::error_code ec;
    for (const char* ext : kExtensions) {
        auto candidate = root / relative;
        // Appends to the file name without a separator. For "a.json" the first try is
        // "a.json.json", and the empty extension at the end of the list finds "a.json" itself.
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> ReadText(std::string_view path) {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file gives an empty string, which callers can tell from the nullopt of a missing
    // one.
    out << in.rdbuf();
    return out.str();
}

bool Exists(std::string_view path) {
    return Locate(path).has_value();
}
}  // namespace Resources

}  // namespace Engine
