#pragma once
// Reading the table texts out of a table package (a zip archive).
//
// Entry names come from outside: they are only used as keys in memory, never as paths.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Rowcraft::APIHandler {

// Entry file name (the last segment of its path, extension included) → entry text.
using RawBlueprintMap = std::unordered_map<std::string, std::string>;

namespace BlueprintPackage {

// Every entry whose path ends with `fileType` (letter case ignored), in archive order, read to its
// end as UTF-8 text (a leading byte-order mark dropped). No archive at `archive`: an empty map.
// Two entries with one file name: DuplicateKeyException; an archive that cannot be opened or an
// entry that cannot be read (a bad checksum included): IOException.
RawBlueprintMap ReadTableTexts(const std::filesystem::path& archive, std::string_view fileType);

}  // namespace BlueprintPackage

}  // namespace Rowcraft::APIHandler
