#include "framework/Rowcraft/APIHandler/BlueprintPackage.h"

#include <zip.h>

#include <memory>

#include "engine/Kernel/Errors.h"

namespace Rowcraft::APIHandler::BlueprintPackage {

namespace {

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
    if (suffix.size() > text.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i)
        if (Lower(tail[i]) != Lower(suffix[i])) return false;
    return true;
}

[[noreturn]] void Fail(const std::filesystem::path& archive, const std::string& what) {
    throw Engine::IOException("Cannot read the blueprint package " + archive.string() + ": " + what);
}

std::string ReadEntry(zip_t* archive, zip_uint64_t index, const std::filesystem::path& path,
                      const char* name) {
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) Fail(path, std::string(name) + ": " + zip_strerror(archive));
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
        if (got < 0) Fail(path, std::string(name) + ": " + zip_file_strerror(entry.get()));
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

}  // namespace

RawBlueprintMap ReadTableTexts(const std::filesystem::path& path, std::string_view fileType) {
    RawBlueprintMap tables;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return tables;
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string what = zip_error_strerror(&error);
        zip_error_fini(&error);
        Fail(path, what);
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!name) Fail(path, zip_strerror(archive.get()));
        const std::string_view fullName(name);
        if (!EndsWithIgnoringCase(fullName, fileType)) continue;
        const size_t slash = fullName.find_last_of('/');
        std::string fileName(slash == std::string_view::npos ? fullName : fullName.substr(slash + 1));
        std::string text = ReadEntry(archive.get(), index, path, name);
        if (!tables.try_emplace(fileName, std::move(text)).second)
            throw Engine::DuplicateKeyException(fileName);
    }
    return tables;
}

}  // namespace Rowcraft::APIHandler::BlueprintPackage
