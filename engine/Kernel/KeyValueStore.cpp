/*
 * Keeps string, int and float values by key in memory and stores them as one JSON file that an
 * interrupted save must not destroy. Loading reads and decodes the file; LoadLocked moves an
 * unusable one aside and falls back on the ".bak" file. Save copies the values under mutex_, then
 * writes and syncs a temporary file under the file lock, keeps the previous file as the backup,
 * renames the temporary one into place and syncs the folder. Where both mutexes are taken,
 * saveMutex_ comes first. Setters and getters touch only the map in memory, so a change reaches
 * the disk with the next Save.
 */
#include "engine/Kernel/KeyValueStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Paths.h"

namespace Engine {

namespace {

// Written by Save and compared by Decode: a file with another number counts as unusable and is
// moved aside, so raising this needs a reading path for the old format.
constexpr int kFormat = 1;
// The read buffer, which lives on the stack, and the number of bytes Save writes between two
// ChunkWritten notifications.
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
        // The lead byte and its `extra` followers must all be present: a text ending in E2 82 has
        // 2 bytes left and extra = 2, so it is refused before s[i + k] could run past the end.
        if (s.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // `min` catches overlong forms: C0 80 decodes to 0, which is below the 0x80 that a
        // two-byte sequence must reach.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// `what` serves both as the word in the message and as the argument name of the exception.
void RequireUtf8(std::string_view text, const char* what) {
    if (!IsUtf8(text)) throw ArgumentException("The " + std::string(what) + " is not valid UTF-8.", what);
}

// Sole owner of a file descriptor. A negative value means none, so the result of a failed open can
// be wrapped directly and then tested with Get().
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return fd_; }
    // Hands the descriptor to the caller, who must close it; the destructor then does nothing.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, reporting the error a delayed write may give.
    int Close() {
        int result = ::close(fd_);
        // Cleared even when close fails: Linux has freed the number by then, and a second close
        // could hit a descriptor another thread has just opened.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    // += appends to the file name itself, where / would start a new component: "a/store.json"
    // gives "a/store.json.lock". The result stays in the same folder, as rename and link need.
    out += std::string(suffix);
    return out;
}

// The lock is a file of its own because a save replaces the store by rename: a lock on the store
// would stay with the replaced file, and the next saver would lock a different one.
std::filesystem::path LockOf(const std::filesystem::path& file) {
    return WithSuffix(file, ".lock");
}

// The file a save replaced: the last good save when the file itself cannot be used.
std::filesystem::path BackupOf(const std::filesystem::path& file) {
    return WithSuffix(file, ".bak");
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "store.json" has an empty parent path, which could be neither opened nor
    // listed.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Six letters or digits nobody can guess, for the names of temporary files.
std::string RandomSuffix() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
    // A short or failed getrandom falls back on random_device, which fills all six bytes again.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (auto& b : bytes) b = static_cast<unsigned char>(device());
    }
    std::string out;
    // sizeof counts the closing NUL, so the divisor is 62: byte 200 gives 200 % 62 = 14, the
    // letter O.
    for (unsigned char b : bytes) out += kLetters[b % (sizeof kLetters - 1)];
    return out;
}

// Temporary files of a store are "<file>.tmp-XXXXXX"; "<file>.tmp" is the name older saves used.
bool IsTemporaryOf(const std::string& name, const std::string& fileName) {
    const std::string mark = fileName + ".tmp";
    // The 7 is the dash and six characters. For "a.json" the mark "a.json.tmp" has 10 characters,
    // so a 17-character name starting with "a.json.tmp-" matches, while "a.json.tmp-old" does not.
    return name == mark ||
           (name.size() == mark.size() + 7 && name.compare(0, mark.size() + 1, mark + "-") == 0);
}

// A new file of a fresh temporary name beside `file`, never through a link; -1 and errno on failure.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = WithSuffix(file, ".tmp-" + RandomSuffix());
        // O_EXCL makes the call fail if the name exists, so a file that is already there is never
        // opened or cut short. Mode 0600 keeps the values readable by the owner only, and the
        // rename carries that mode over to the store.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a taken name is worth another try; a full disk or a missing permission would fail
        // the same way again.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A second name for `file`, fresh and temporary; false and errno on failure.
bool LinkTemporary(const std::filesystem::path& file, std::filesystem::path& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = WithSuffix(file, ".tmp-" + RandomSuffix());
        // link refuses an existing name, so this needs no test beforehand.
        if (::link(file.c_str(), name.c_str()) == 0) return true;
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// Removes what killed saves left. Only under the lock: no other save is writing one then.
void SweepTemporaries(const std::filesystem::path& file) {
    const std::string fileName = file.filename().string();
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be listed ends the sweep quietly and
    // the save goes on.
    for (std::filesystem::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec))
        if (IsTemporaryOf(it->path().filename().string(), fileName)) ::unlink(it->path().c_str());
}

// The advisory lock every save of one store takes, in this process or another; released when
// the object goes (a killed holder's lock goes with it).
class FileLock {
public:
    FileLock() = default;
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Polls with LOCK_NB because flock has no timeout of its own. On failure `error` holds a
    // phrase that callers put into their own message. A wait of zero still makes one attempt.
    bool Take(const std::filesystem::path& lock, std::chrono::milliseconds wait, std::string& error) {
        // O_NONBLOCK keeps the open from hanging on a FIFO of that name. The lock file is left in
        // place after use: deleting it would let two savers hold locks on two different files.
        FileHandle fd(::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        if (fd.Get() < 0) {
            error = "its lock " + lock.string() + " cannot be opened: " + ErrnoText(errno);
            return false;
        }
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            error = "its lock " + lock.string() + " is not a regular file";
            return false;
        }
        // The steady clock is not moved by changes of the system time.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            // flock belongs to the open file, not to the process, so two stores in one process
            // that use the same file exclude each other too.
            if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) break;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                error = "its lock " + lock.string() + " cannot be taken: " + ErrnoText(errno);
                return false;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                error = "another save of it held the lock " + lock.string() + " for longer than " +
                        std::to_string(wait.count()) + " ms";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The descriptor passes to the object only on success; on the returns above, FileHandle
        // closes it.
        fd_ = fd.Release();
        return true;
    }

private:
    int fd_ = -1;
};

// Missing is the ordinary state before the first save and sets no error text. After Failed, `out`
// may hold part of the file.
enum class ReadOutcome { Missing, Read, Failed };

// Only a regular file, never through a link, and never more than `maxBytes`: a FIFO would block
// and a device would read without end.
ReadOutcome ReadStoreFile(const std::filesystem::path& file, uint64_t maxBytes, std::string& out,
                          std::string& error) {
    FileHandle fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        // errno is tested first thing after the failed open, before another call can change it.
        if (errno == ENOENT) return ReadOutcome::Missing;
        error = errno == ELOOP ? "it is a symbolic link" : "it cannot be opened: " + ErrnoText(errno);
        return ReadOutcome::Failed;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        error = "it cannot be examined: " + ErrnoText(errno);
        return ReadOutcome::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        return ReadOutcome::Failed;
    }
    const std::string tooLarge = "it is larger than the limit of " + std::to_string(maxBytes) + " bytes";
    // Tested before the reserve below, so an oversized file costs no memory.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = tooLarge;
        return ReadOutcome::Failed;
    }
    out.reserve(static_cast<size_t>(st.st_size));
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
        // It may grow while it is read.
        if (out.size() > maxBytes) {
            // The test follows each read, so `out` exceeds the limit by one chunk at most.
            error = tooLarge;
            return ReadOutcome::Failed;
        }
    }
}

// A synced copy of `file` under a fresh temporary name, for file systems without hard links;
// false and errno on failure.
bool CopyTemporary(const std::filesystem::path& file, uint64_t maxBytes, std::filesystem::path& name) {
    std::string bytes, error;
    if (ReadStoreFile(file, maxBytes, bytes, error) != ReadOutcome::Read) {
        // ReadStoreFile reports its failure as text, but the caller looks at errno, so a general
        // I/O error stands in for it.
        errno = EIO;
        return false;
    }
    FileHandle fd(CreateTemporary(file, name));
    if (fd.Get() < 0) return false;
    size_t offset = 0;
    while (offset < bytes.size()) {
        // write may take fewer bytes than asked; the loop goes on from where it stopped.
        ssize_t n = ::write(fd.Get(), bytes.data() + offset, bytes.size() - offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        offset += static_cast<size_t>(n);
    }
    // The && chain stops at the first failing step and leaves that step's errno. The sync comes
    // before the close because it needs the open descriptor.
    const bool written = offset == bytes.size() && ::fsync(fd.Get()) == 0 && fd.Close() == 0;
    if (!written) {
        // Saved because unlink may overwrite errno, which the caller reports.
        const int failure = errno;
        ::unlink(name.c_str());
        errno = failure;
    }
    return written;
}

using Entry = std::variant<std::string, int, float>;
using Values = std::map<std::string, Entry, std::less<>>;

// Leaves `out` untouched when it returns false. Numbers with a fraction part, "3.0" included, are
// refused, unlike in the JSON layer's ReadInteger.
bool DecodeInt(const Json::Value& v, int& out) {
    // Tested first because is_number_integer is also true for unsigned values, and a large one
    // read as int64_t would turn negative. 2147483648 is refused here, one above the largest int.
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

// Accepts the three texts EncodeEntry writes for values JSON has no number for, and otherwise any
// JSON number, whole ones included.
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
    // The range is checked in double: 1e39 is refused here, as casting it to float is undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

// A malformed entry of an otherwise good file, kept so that LoadLocked can store its text under
// another key and nothing is lost.
struct BadEntry {
    std::string key;
    std::string text;  // the entry's JSON, as it was
};

// The file: {"format":1,"values":{"key":{"string":"..."},"n":{"int":3},"f":{"float":0.5}}}
// False (and why) when the text is not a store; malformed entries go to `bad`, the rest to `out`.
bool Decode(const std::string& text, Values& out, std::vector<BadEntry>& bad, std::string& error) {
    // The JSON layer's reading: linear in the text, no NUL, a bounded depth.
    Json::Value root;
    try {
        root = Json::Parse(text);
    } catch (const FormatException& e) {
        error = std::string("it is not JSON (") + e.what() + ")";
        return false;
    }
    // root.end() stands for "not found" in both lookups, so a root that is an array or a number
    // fails the same test as an object without these members.
    auto format = root.is_object() ? root.find("format") : root.end();
    auto values = root.is_object() ? root.find("values") : root.end();
    if (format == root.end() || *format != kFormat || values == root.end() || !values->is_object()) {
        error = "it is not a key-value store of format " + std::to_string(kFormat);
        return false;
    }
    for (auto it = values->begin(); it != values->end(); ++it) {
        const auto& v = it.value();
        // An entry holds exactly one member, whose name is the kind; {"int":1,"float":2} is
        // ambiguous and so malformed.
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
                // Reached for an unknown kind and for a known kind with a wrong value, such as
                // {"int":"x"}.
                ok = false;
            }
        }
        // The replace handler swaps invalid UTF-8 for U+FFFD instead of throwing. The text becomes
        // a string value of the store, so it must itself be valid for later saves.
        if (!ok) bad.push_back({it.key(), v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    }
    return true;
}

// Unusable covers both a file that cannot be read and one that cannot be decoded: recovery is the
// same for the two.
enum class Attempt { Missing, Loaded, Unusable };

Attempt LoadFile(const std::filesystem::path& file, uint64_t maxBytes, Values& out,
                 std::vector<BadEntry>& bad, std::string& error) {
    // Cleared here because LoadLocked passes the same containers to up to three loads, and an
    // earlier one may have left entries in them.
    out.clear();
    bad.clear();
    std::string text;
    switch (ReadStoreFile(file, maxBytes, text, error)) {
        case ReadOutcome::Missing:
            return Attempt::Missing;
        case ReadOutcome::Failed:
            return Attempt::Unusable;
        case ReadOutcome::Read:
            break;
    }
    return Decode(text, out, bad, error) ? Attempt::Loaded : Attempt::Unusable;
}

// The first "<key>.corrupt[-N]" the store does not use.
std::string FreeAsideKey(const Values& values, const std::string& key) {
    // With "k.corrupt" in use, "k" gives "k.corrupt-2". The loop ends because the store holds
    // finitely many keys.
    for (int n = 1;; ++n) {
        std::string name = key;
        name += ".corrupt";
        if (n > 1) {
            name += '-';
            name += std::to_string(n);
        }
        if (values.find(name) == values.end()) return name;
    }
}

// The counterpart of the entry reading in Decode: the member names "string", "int" and "float"
// must match there.
nlohmann::json EncodeEntry(const Entry& entry) {
    nlohmann::json out = nlohmann::json::object();
    if (auto* s = std::get_if<std::string>(&entry)) {
        out["string"] = *s;
    } else if (auto* i = std::get_if<int>(&entry)) {
        out["int"] = *i;
    } else {
        float f = std::get<float>(entry);
        // nlohmann writes NaN and infinities as null, which would not read back, so they go out as
        // text.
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
        // RENAME_NOREPLACE tests and moves in one step, so a file kept by an earlier recovery is
        // never overwritten.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        // These two codes mean that the kernel or the file system lacks the flag; other errors
        // would repeat under each further name.
        if (errno != EINVAL && errno != ENOSYS) {
            error = ErrnoText(errno);
            return {};
        }
        // The file system cannot refuse to replace: test first.
        std::error_code ec;
        // A failed test counts as a taken name: moving onto it might replace something.
        if (std::filesystem::exists(aside, ec) || ec) continue;
        if (std::rename(file.c_str(), aside.c_str()) == 0) return aside;
        error = ErrnoText(errno);
        return {};
    }
    error = "no free name";
    return {};
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, Limits limits)
    : file_(std::move(file)), limits_(limits) {
    // No mutex is needed yet: no other thread can know the object before its constructor returns.
    LoadLocked();
}

// Apart from the constructor, the caller holds both mutexes. Problems with the file are logged,
// not thrown, and the store ends up with the file's values, the backup's or none.
void KeyValueStore::LoadLocked() {
    values_.clear();
    blocked_.clear();
    Values loaded;
    std::vector<BadEntry> bad;
    std::string error;
    // The first try takes no lock: saves replace the file by rename, so a reader finds either the
    // old content or the new, whole. An ordinary start therefore neither waits nor creates a lock
    // file.
    Attempt attempt = LoadFile(file_, limits_.MaxFileBytes, loaded, bad, error);
    FileLock lock;
    if (attempt == Attempt::Unusable) {
        // Files are moved below: not while another process's save may be replacing this one.
        // Without the lock the recovery still goes on: it moves files aside, it removes none.
        std::string lockError;
        // Loaded again under the lock, since another process may have replaced or moved the file
        // meanwhile; the new result decides what follows.
        if (lock.Take(LockOf(file_), limits_.LockWait, lockError))
            attempt = LoadFile(file_, limits_.MaxFileBytes, loaded, bad, error);
    }
    auto adopt = [this](const std::filesystem::path& from, Values& values, std::vector<BadEntry>& entries) {
        values_ = std::move(values);
        for (auto& entry : entries) {
            // Each set-aside text is inserted before the next name is chosen, so two entries never
            // get the same name.
            std::string aside = FreeAsideKey(values_, entry.key);
            values_.insert_or_assign(aside, std::move(entry.text));
            Debug::LogError("Key-value store " + from.string() + ": the value of \"" + entry.key +
                            "\" is malformed; it was kept as \"" + aside +
                            "\" and the other values were loaded.");
        }
    };
    // Nothing saved yet, or another process moved the file aside before the second try. The store
    // starts empty and the backup is not consulted.
    if (attempt == Attempt::Missing) return;
    if (attempt == Attempt::Loaded) {
        adopt(file_, loaded, bad);
        return;
    }

    std::string message = "Key-value store " + file_.string() + " was not loaded (" + error + "); ";
    std::string moveError;
    const std::filesystem::path aside = MoveAside(file_, moveError);
    if (aside.empty()) {
        // A non-empty blocked_ makes Save throw, so the unreadable file stays as it is. The values
        // in memory can still be used, and a later Open clears the block.
        blocked_ = "the unreadable file " + file_.string() + " could not be moved aside: " + moveError;
        message += "it could not be moved aside, so the store will not save over it, and";
    } else {
        message += "it was kept as " + aside.string() + " and";
    }
    const std::filesystem::path backup = BackupOf(file_);
    std::string backupError;
    const Attempt fallback = LoadFile(backup, limits_.MaxFileBytes, loaded, bad, backupError);
    if (fallback == Attempt::Loaded) {
        Debug::LogError(message + " the store starts from the last good save, " + backup.string() + ".");
        adopt(backup, loaded, bad);
        return;
    }
    if (fallback == Attempt::Unusable) {
        // Kept too: the save after next would replace it.
        std::string backupMoveError;
        // Failing to move the backup is only reported; unlike the main file, it does not block
        // saving.
        const std::filesystem::path backupAside = MoveAside(backup, backupMoveError);
        message +=
            " its last good save " + backup.string() + " could not be loaded either (" + backupError + "; " +
            (backupAside.empty() ? "not moved: " + backupMoveError : "kept as " + backupAside.string()) +
            "), so";
    }
    Debug::LogError(message + " the store starts empty.");
}

// Waits for a running save to finish with the old path, then switches. Values set since the last
// Save are dropped, because LoadLocked clears the map first.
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
    // Checked before the lock and before any change, so a throw leaves the store as it was.
    // Invalid text let in here would make the JSON dump of each later Save throw.
    RequireUtf8(key, "key");
    RequireUtf8(value, "value");
    std::lock_guard lock(mutex_);
    // Replaces an entry of another kind too: a key has one value and one kind at a time.
    values_.insert_or_assign(std::string(key), std::move(value));
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    RequireUtf8(key, "key");
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

// NaN and the infinities are accepted; EncodeEntry and DecodeFloat carry them through the file as
// text.
void KeyValueStore::SetFloat(std::string_view key, float value) {
    RequireUtf8(key, "key");
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

// The default is returned both for a missing key and for a value of another kind; nothing is
// converted, so a stored int 3 is not given as "3".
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

// An int stored under the key gives the default as well, even where its value would fit a float.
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

// Tells apart the two cases in which a getter returns its default: a missing key (None) and a
// value of another kind.
KeyValueStore::Kind KeyValueStore::KindOf(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return Kind::None;
    if (std::holds_alternative<std::string>(it->second)) return Kind::String;
    return std::holds_alternative<int>(it->second) ? Kind::Int : Kind::Float;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Found first and erased by iterator, because erasing a map entry by string_view needs C++23.
    // A missing key changes nothing.
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

// Empties only the memory: the file keeps its values until the next Save, and a block on saving
// stays.
void KeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

void KeyValueStore::SetSaveObserver(std::function<void(SaveStep)> observer) {
    // Waits for a running save, so the observer never changes in the middle of one.
    std::lock_guard save(saveMutex_);
    observer_ = std::move(observer);
}

// Runs on the saving thread with saveMutex_ and the file lock held but not mutex_, so an observer
// may read and set values. What it sets is not in the save under way, whose text is already built.
void KeyValueStore::Notify(SaveStep step) {
    if (observer_) observer_(step);
}

void KeyValueStore::Save() {
    // The save lock first: a save that waited takes the values as they are when it runs.
    std::lock_guard save(saveMutex_);
    std::filesystem::path file;
    nlohmann::json document;
    {
        // Held only while the values are copied, so other threads can read and set them during the
        // slow disk work below.
        std::lock_guard lock(mutex_);
        if (!blocked_.empty()) throw IOException("Cannot save the key-value store: " + blocked_ + ".");
        file = file_;
        document["format"] = kFormat;
        auto& values = document["values"] = nlohmann::json::object();
        for (auto& [key, entry] : values_) values[key] = EncodeEntry(entry);
    }
    // nlohmann::json sorts object members by name, so equal values give equal text.
    const std::string text = document.dump();
    // A larger file would not load again.
    if (text.size() > limits_.MaxFileBytes)
        throw IOException("Cannot save the key-value store to " + file.string() + ": it would be " +
                          std::to_string(text.size()) + " bytes, larger than the limit of " +
                          std::to_string(limits_.MaxFileBytes) + ".");

    const std::filesystem::path folder = FolderOf(file);
    std::filesystem::path temp;
    // Always throws. `error` is a copy of errno, so the unlink cannot change what is reported.
    auto fail = [&](const std::string& step, int error, bool removeTemp) {
        if (removeTemp) ::unlink(temp.c_str());
        throw IOException("Cannot save the key-value store to " + file.string() + ": " + step + ": " +
                          ErrnoText(error) + ".");
    };

    std::error_code ec;
    // An existing folder is not an error here.
    std::filesystem::create_directories(folder, ec);
    if (ec) fail("cannot create the folder", ec.value(), false);

    // Declared in the function's own scope, so the lock is held until the folder is synced or an
    // exception leaves Save.
    FileLock lock;
    std::string lockError;
    if (!lock.Take(LockOf(file), limits_.LockWait, lockError))
        throw IOException("Cannot save the key-value store to " + file.string() + ": " + lockError + ".");
    SweepTemporaries(file);

    // In the same folder as the store, since rename cannot cross file systems.
    FileHandle fd(CreateTemporary(file, temp));
    if (fd.Get() < 0) fail("cannot create a temporary file beside it", errno, false);
    Notify(SaveStep::TempOpened);
    // The inner loop moves `offset`. A text of 150000 bytes is written up to 65536, 131072 and
    // 150000, with three ChunkWritten notifications, however the writes are split.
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
    // The content must be on disk before the rename; otherwise a power loss could leave the
    // store's name on an empty or partial file.
    if (::fsync(fd.Get()) != 0) fail("cannot sync " + temp.string(), errno, true);
    Notify(SaveStep::TempSynced);
    if (fd.Close() != 0) fail("cannot close " + temp.string(), errno, true);
    // Done only once the new content is complete, so a failed write leaves both the store and its
    // backup as they were.
    KeepPrevious(file);
    Notify(SaveStep::BackupKept);
    // rename replaces the file in one step: a reader sees the old save or the new one, never
    // neither.
    if (::rename(temp.c_str(), file.c_str()) != 0) fail("cannot replace the file", errno, true);
    Notify(SaveStep::Renamed);
    // The renames are durable only once the folder is synced.
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Nothing is removed here: the temporary name is gone and the new save is already in place,
    // though Save still throws because it may not outlast a power loss.
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) fail("cannot sync the folder", errno, false);
    Notify(SaveStep::FolderSynced);
}

// The file about to be replaced becomes "<file>.bak", through a second name of it, so that the
// file itself never goes missing. A backup that cannot be made is reported; the save goes on.
void KeyValueStore::KeepPrevious(const std::filesystem::path& file) {
    struct stat st {};
    // Nothing saved yet, or moved aside; a link or a device is never kept as a good save.
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const std::filesystem::path backup = BackupOf(file);
    std::filesystem::path second;
    // link cannot replace an existing backup, so the file gets a temporary second name first and
    // the rename below puts that over the old backup in one step.
    bool made = LinkTemporary(file, second);
    // Codes that mean hard links are not possible here; the copy gives the same result at the cost
    // of writing the data again.
    if (!made && (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK || errno == EXDEV))
        made = CopyTemporary(file, limits_.MaxFileBytes, second);
    int error = errno;
    // After a link, the backup and the store are the same file under two names until Save renames
    // the new one over the store's name; the old content then remains under ".bak".
    if (made && ::rename(second.c_str(), backup.c_str()) != 0) {
        error = errno;
        ::unlink(second.c_str());
        made = false;
    }
    if (!made)
        Debug::LogWarning("Key-value store " + file.string() + ": the previous save could not be kept as " +
                          backup.string() + ": " + ErrnoText(error) + ".");
}

}  // namespace Engine
