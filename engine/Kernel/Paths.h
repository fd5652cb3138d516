#pragma once
// Where the app keeps its data and finds its shipped resources.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

namespace Paths {
// The writable data folder (the key-value store, downloaded packages). SNAPFOLK_DATA when set,
// else ~/.local/share/snapfolk. Created on first use.
std::filesystem::path PersistentDataPath();
void SetPersistentDataPath(std::filesystem::path path);
// The shipped resources folder. SNAPFOLK_RESOURCES when set, else "resources" beside the
// executable (the build links them there), else ../share/snapfolk/resources from the
// executable's folder (where the install puts them), else "resources" in the working folder.
std::filesystem::path ResourcesPath();
void SetResourcesPath(std::filesystem::path path);
// Goes back to the defaults above.
void Reset();
}  // namespace Paths

// Shipped resources, addressed by path without extension ("GameConfigs/VMXConfig").
namespace Resources {
// The file a resource path names: the first of .json, .txt, .csv, .bytes or no extension.
std::optional<std::filesystem::path> Locate(std::string_view path);
// The resource's text, or nothing when there is no such resource. Paths that leave the
// resources folder ("..", absolute) are refused.
std::optional<std::string> ReadText(std::string_view path);
bool Exists(std::string_view path);
}  // namespace Resources

}  // namespace Engine
