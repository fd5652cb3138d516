/*
 * Reads table texts out of a zip package with libzip, or only proves that they can be read. Both
 * entry points open the archive read-only, let TableEntries check the directory and pick the
 * tables, and unpack the picks through ReadEntry. Sizes are checked twice, as declared and again
 * while unpacking, because a directory can state a wrong size.
 */
#include "framework/Rowcraft/APIHandler/BlueprintPackage.h"

#include <zip.h>

#include <memory>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintErrors.h"

namespace Rowcraft::APIHandler::BlueprintPackage {

namespace {

// Discarding closes the archive without writing; zip_close can fail and would then leave it open.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // Without this test the subtraction below would wrap around for a text shorter than the
    // suffix. An empty suffix matches every text.
    if (suffix.size() > text.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i)
        if (Lower(tail[i]) != Lower(suffix[i])) return false;
    return true;
}

// For an archive that cannot be read, as an IOException; Refuse is for one that reads but breaks a
// limit, as an InvalidDataException.
[[noreturn]] void Fail(const std::filesystem::path& archive, const std::string& what) {
    throw Engine::IOException("Cannot read the blueprint package " + archive.string() + ": " + what);
}

[[noreturn]] void Refuse(const std::filesystem::path& archive, const std::string& what) {
    throw BlueprintReader::InvalidDataException("The blueprint package " + archive.string() +
                                                " is refused: " + what + ".");
}

// Reads an entry in blocks, handing each to `consume`; never more than `limit` bytes, whatever the
// archive's directory declares.
template <class F>
void ReadEntry(zip_t* archive, zip_uint64_t index, const std::filesystem::path& path, const char* name,
               uint64_t limit, F&& consume) {
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) Fail(path, std::string(name) + ": " + zip_strerror(archive));
    char buffer[64 * 1024];
    uint64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
        if (got < 0) Fail(path, std::string(name) + ": " + zip_file_strerror(entry.get()));
        // Reading on to the end also makes libzip compare the entry's checksum.
        if (got == 0) break;
        total += static_cast<uint64_t>(got);
        // Tested before the block is handed on. With a limit of 100000 and full blocks of 65536,
        // the second brings the total to 131072 and is refused, so the consumer has seen 65536
        // bytes. Exactly the limit still passes.
        if (total > limit)
            Refuse(path, "entry " + std::string(name) + " unpacks to more than " + std::to_string(limit) +
                             " bytes");
        consume(buffer, static_cast<size_t>(got));
    }
}

std::unique_ptr<zip_t, ArchiveCloser> Open(const std::filesystem::path& path) {
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // Copied into a string because zip_error_fini frees the text.
        std::string what = zip_error_strerror(&error);
        zip_error_fini(&error);
        Fail(path, what);
    }
    return archive;
}

// The name pointer belongs to the archive, so an entry must not be used after the archive is
// closed. The file name is the last part of the path and becomes the table's key.
struct TableEntry {
    zip_uint64_t index;
    const char* name;
    std::string fileName;
};

// The table entries of an open archive, once its directory is known to be within the limits and
// free of two tables of one file name.
std::vector<TableEntry> TableEntries(zip_t* archive, const std::filesystem::path& path,
                                     std::string_view fileType, const PackageLimits& limits) {
    std::vector<TableEntry> tables;
    std::set<std::string> names;
    uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0) Fail(path, zip_strerror(archive));
        // An entry whose size is not stated skips these checks and is measured by ReadEntry if it
        // is a table.
        if (stat.valid & ZIP_STAT_SIZE) {
            if (stat.size > limits.MaxEntryBytes)
                Refuse(path, "entry " + std::string(stat.name ? stat.name : "?") + " unpacks to " +
                                 std::to_string(stat.size) + " bytes, more than the limit of " +
                                 std::to_string(limits.MaxEntryBytes));
            // Entries that are not tables count too, as the file type is looked at only below: two
            // of 60 bytes break a total limit of 100.
            total += stat.size;
            if (total > limits.MaxTotalBytes)
                Refuse(path, "its entries unpack to more than the limit of " +
                                 std::to_string(limits.MaxTotalBytes) + " bytes");
        }
        const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        if (!name) Fail(path, zip_strerror(archive));
        const std::string_view fullName(name);
        if (!EndsWithIgnoringCase(fullName, fileType)) continue;
        const size_t slash = fullName.find_last_of('/');
        std::string fileName(slash == std::string_view::npos ? fullName : fullName.substr(slash + 1));
        // "a/Items.csv" and "b/Items.csv" both become "Items.csv" and clash, since the folder is
        // dropped. The comparison is case-sensitive, unlike that of the file type.
        if (!names.insert(fileName).second) throw Engine::DuplicateKeyException(fileName);
        tables.push_back({index, name, std::move(fileName)});
    }
    return tables;
}

}  // namespace

RawBlueprintMap ReadTableTexts(const std::filesystem::path& path, std::string_view fileType,
                               const PackageLimits& limits,
                               const std::optional<std::set<std::string>>& wanted) {
    RawBlueprintMap tables;
    std::error_code ec;
    // A package that is not there yields an empty map, whereas Verify throws for it.
    if (!std::filesystem::exists(path, ec)) return tables;
    auto archive = Open(path);
    for (auto& entry : TableEntries(archive.get(), path, fileType, limits)) {
        // No set means every table; an empty set means none. The limits have been applied to the
        // whole directory by then.
        if (wanted && !wanted->contains(entry.fileName)) continue;
        std::string text;
        ReadEntry(archive.get(), entry.index, path, entry.name, limits.MaxEntryBytes,
                  [&text](const char* data, size_t size) { text.append(data, size); });
        // Drops a UTF-8 byte order mark, which would otherwise become part of the first cell's
        // text.
        if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        tables.emplace(std::move(entry.fileName), std::move(text));
    }
    return tables;
}

// Unpacks each table and throws the bytes away: returning without an exception is the result.
// Other entries are checked by their directory data only.
void Verify(const std::filesystem::path& path, std::string_view fileType, const PackageLimits& limits) {
    auto archive = Open(path);
    for (const auto& entry : TableEntries(archive.get(), path, fileType, limits))
        ReadEntry(archive.get(), entry.index, path, entry.name, limits.MaxEntryBytes,
                  [](const char*, size_t) {});
}

}  // namespace Rowcraft::APIHandler::BlueprintPackage
