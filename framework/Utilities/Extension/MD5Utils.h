#pragma once
#include <filesystem>
#include <string>

namespace Grundwerk::Scripts::Utilities::Extension::MD5Utils {

// The MD5 digest of every byte of the file as 32 upper-case hexadecimal digits; the empty text
// when the file cannot be read (the error goes to the engine's exception log).
std::string GetMD5HashFromFile(const std::filesystem::path& fileName);

}  // namespace Grundwerk::Scripts::Utilities::Extension::MD5Utils
