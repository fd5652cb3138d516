#pragma once
// Reading the table texts out of a table package (a zip archive).
//
// Entry names come from outside: they are only used as keys in memory, never as paths. Sizes
// come from outside too: a package whose entries unpack past the limits is refused before
// anything of it is read, and no entry is read past its limit whatever its directory says.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Rowcraft::APIHandler {

// Entry file name (the last segment of its path, extension included) → entry text.
using RawBlueprintMap = std::unordered_map<std::string, std::string>;

namespace BlueprintPackage {

// How far a package may unpack. Generous for tables; a package past them is no table package.
struct PackageLimits {
    // Any one entry.
    uint64_t MaxEntryBytes = uint64_t{64} << 20;
    // Every entry together.
    uint64_t MaxTotalBytes = uint64_t{256} << 20;
};

// Every entry whose path ends with `fileType` (letter case ignored), in archive order, read to its
// end as UTF-8 text (a leading byte-order mark dropped); with `wanted`, only the entries of those
// file names are read. No archive at `archive`: an empty map. Two table entries with one file
// name: DuplicateKeyException; an archive that cannot be opened or an entry that cannot be read (a
// bad checksum included): IOException; entries past `limits`: InvalidDataException.
RawBlueprintMap ReadTableTexts(const std::filesystem::path& archive, std::string_view fileType,
                               const PackageLimits& limits = {},
                               const std::optional<std::set<std::string>>& wanted = std::nullopt);

// Throws as ReadTableTexts would for any table entry, reading every one of them to its end
// without keeping it; a missing archive is an IOException too. For a package before it is used.
void Verify(const std::filesystem::path& archive, std::string_view fileType,
            const PackageLimits& limits = {});

}  // namespace BlueprintPackage

}  // namespace Rowcraft::APIHandler
