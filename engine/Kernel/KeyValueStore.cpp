#include "engine/Kernel/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Paths.h"

namespace Engine {

namespace {

constexpr int kFormat = 1;
constexpr size_t kChunk = 64 * 1024;

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t min = 0, code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (s.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

void RequireUtf8(std::string_view text, const char* what) {
    if (!IsUtf8(text)) throw ArgumentException("The " + std::string(what) + " is not valid UTF-8.", what);
}

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return fd_; }
    // Closes now, reporting the error a delayed write may give.
    int Close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

enum class ReadOutcome { Missing, Read, Failed };

ReadOutcome ReadWholeFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    FileHandle fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;
        error = "it cannot be opened: " + ErrnoText(errno);
        return ReadOutcome::Failed;
    }
    char buffer[kChunk];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "it cannot be read: " + ErrnoText(errno);
            return ReadOutcome::Failed;
        }
        if (n == 0) return ReadOutcome::Read;
        out.append(buffer, static_cast<size_t>(n));
    }
}

using Entry = std::variant<std::string, int, float>;
using Values = std::map<std::string, Entry, std::less<>>;

bool DecodeInt(const Json::Value& v, int& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

bool DecodeFloat(const Json::Value& v, float& out) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

// The file: {"format":1,"values":{"key":{"string":"..."},"n":{"int":3},"f":{"float":0.5}}}
bool Decode(const std::string& text, Values& out, std::string& error) {
    // The JSON layer's reading: linear in the text, no NUL, a bounded depth.
    Json::Value root;
    try {
        root = Json::Parse(text);
    } catch (const FormatException& e) {
        error = std::string("it is not JSON (") + e.what() + ")";
        return false;
    }
    auto format = root.is_object() ? root.find("format") : root.end();
    auto values = root.is_object() ? root.find("values") : root.end();
    if (format == root.end() || *format != kFormat || values == root.end() || !values->is_object()) {
        error = "it is not a key-value store of format " + std::to_string(kFormat);
        return false;
    }
    for (auto it = values->begin(); it != values->end(); ++it) {
        const auto& v = it.value();
        bool ok = v.is_object() && v.size() == 1;
        if (ok) {
            auto first = v.begin();
            const std::string& kind = first.key();
            const Json::Value& value = first.value();
            if (kind == "string" && value.is_string()) {
                out.emplace(it.key(), value.get<std::string>());
            } else if (int i = 0; kind == "int" && DecodeInt(value, i)) {
                out.emplace(it.key(), i);
            } else if (float f = 0; kind == "float" && DecodeFloat(value, f)) {
                out.emplace(it.key(), f);
            } else {
                ok = false;
            }
        }
        if (!ok) {
            error = "the value of \"" + it.key() + "\" is malformed";
            return false;
        }
    }
    return true;
}

nlohmann::json EncodeEntry(const Entry& entry) {
    nlohmann::json out = nlohmann::json::object();
    if (auto* s = std::get_if<std::string>(&entry)) {
        out["string"] = *s;
    } else if (auto* i = std::get_if<int>(&entry)) {
        out["int"] = *i;
    } else {
        float f = std::get<float>(entry);
        if (std::isnan(f))
            out["float"] = "NaN";
        else if (std::isinf(f))
            out["float"] = f > 0 ? "Infinity" : "-Infinity";
        else
            out["float"] = f;
    }
    return out;
}

// Moves a file that could not be loaded to the first free "<name>.corrupt[-N]"; the new name,
// or empty (and the reason in `error`) when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error) {
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path aside = file;
        aside += n == 1 ? std::string(".corrupt") : ".corrupt-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            error = ErrnoText(errno);
            return {};
        }
        // The file system cannot refuse to replace: test first.
        std::error_code ec;
        if (std::filesystem::exists(aside, ec) || ec) continue;
        if (std::rename(file.c_str(), aside.c_str()) == 0) return aside;
        error = ErrnoText(errno);
        return {};
    }
    error = "no free name";
    return {};
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    LoadLocked();
}

void KeyValueStore::LoadLocked() {
    values_.clear();
    blocked_.clear();
    std::string text, error;
    ReadOutcome outcome = ReadWholeFile(file_, text, error);
    if (outcome == ReadOutcome::Missing) return;
    if (outcome == ReadOutcome::Read) {
        Values loaded;
        if (Decode(text, loaded, error)) {
            values_ = std::move(loaded);
            return;
        }
    }
    std::string moveError;
    std::filesystem::path aside = MoveAside(file_, moveError);
    if (aside.empty()) {
        blocked_ = "the unreadable file " + file_.string() + " could not be moved aside: " + moveError;
        Debug::LogError(
            "Key-value store " + file_.string() + " was not loaded (" + error +
            "); it could not be moved aside, so the store starts empty and will not save over it.");
        return;
    }
    Debug::LogError("Key-value store " + file_.string() + " was not loaded (" + error + "); it was kept as " +
                    aside.string() + " and the store starts empty.");
}

void KeyValueStore::Open(std::filesystem::path file) {
    std::lock_guard save(saveMutex_);
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
    LoadLocked();
}

std::filesystem::path KeyValueStore::File() const {
    std::lock_guard lock(mutex_);
    return file_;
}

void KeyValueStore::SetString(std::string_view key, std::string value) {
    RequireUtf8(key, "key");
    RequireUtf8(value, "value");
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    RequireUtf8(key, "key");
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    RequireUtf8(key, "key");
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void KeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

void KeyValueStore::SetSaveObserver(std::function<void(SaveStep)> observer) {
    std::lock_guard save(saveMutex_);
    observer_ = std::move(observer);
}

void KeyValueStore::Notify(SaveStep step) {
    if (observer_) observer_(step);
}

void KeyValueStore::Save() {
    // The save lock first: a save that waited takes the values as they are when it runs.
    std::lock_guard save(saveMutex_);
    std::filesystem::path file;
    nlohmann::json document;
    {
        std::lock_guard lock(mutex_);
        if (!blocked_.empty()) throw IOException("Cannot save the key-value store: " + blocked_ + ".");
        file = file_;
        document["format"] = kFormat;
        auto& values = document["values"] = nlohmann::json::object();
        for (auto& [key, entry] : values_) values[key] = EncodeEntry(entry);
    }
    const std::string text = document.dump();

    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::filesystem::path temp = file;
    temp += ".tmp";
    auto fail = [&](const std::string& step, int error, bool removeTemp) {
        if (removeTemp) ::unlink(temp.c_str());
        throw IOException("Cannot save the key-value store to " + file.string() + ": " + step + ": " +
                          ErrnoText(error) + ".");
    };

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) fail("cannot create the folder", ec.value(), false);

    FileHandle fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.Get() < 0) fail("cannot create " + temp.string(), errno, false);
    Notify(SaveStep::TempOpened);
    for (size_t offset = 0; offset < text.size();) {
        size_t chunkEnd = std::min(text.size(), offset + kChunk);
        while (offset < chunkEnd) {
            ssize_t n = ::write(fd.Get(), text.data() + offset, chunkEnd - offset);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail("cannot write " + temp.string(), errno, true);
            offset += static_cast<size_t>(n);
        }
        Notify(SaveStep::ChunkWritten);
    }
    if (::fsync(fd.Get()) != 0) fail("cannot sync " + temp.string(), errno, true);
    Notify(SaveStep::TempSynced);
    if (fd.Close() != 0) fail("cannot close " + temp.string(), errno, true);
    if (::rename(temp.c_str(), file.c_str()) != 0) fail("cannot replace the file", errno, true);
    Notify(SaveStep::Renamed);
    // The rename is durable only once the folder is synced.
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) fail("cannot sync the folder", errno, false);
    Notify(SaveStep::FolderSynced);
}

}  // namespace Engine
