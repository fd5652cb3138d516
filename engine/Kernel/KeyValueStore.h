#pragma once
// The persistent store of player preferences and saved records: text, integer and float
// values by key, kept in memory and written to one file by Save().
//
// A save never tears the file: under an advisory lock shared with other processes
// ("<file>.lock"), it writes a temporary file of a fresh name created exclusively beside it,
// syncs it, keeps the file it replaces as "<file>.bak", renames it over the old one and syncs the
// folder, so a crash leaves the old or the new content and two savers never share a file.
//
// Loading opens only a regular file (never through a link) within a size limit. A value that is
// malformed is reported and kept as text under "<key>.corrupt" (then "-2" ...) while every other
// value loads. A file that cannot be used at all is reported, moved aside under a new name and
// the store starts from the last good save ("<file>.bak"), else empty; nothing is overwritten.
//
// Thread-safe; a value set is visible to every Get at once, before any Save.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// Bounds of a store's file work. The defaults are generous: a player's saved data is some
// hundred kilobytes and a save holds the lock for milliseconds.
struct KeyValueStoreLimits {
    // A larger file is refused when loading, and a save that would be larger fails.
    uint64_t MaxFileBytes = uint64_t{64} << 20;
    // How long a save (or the recovery of a bad file) waits for another process's save.
    std::chrono::milliseconds LockWait{10000};
};

class KeyValueStore {
public:
    // The file of the runtime's store (Runtime::Current().Store()), in the data folder.
    static constexpr const char* kFileName = "prefs.json";

    using Limits = KeyValueStoreLimits;
    enum class Kind { None, String, Int, Float };

    // The store kept in `file`, loaded now.
    explicit KeyValueStore(std::filesystem::path file, Limits limits = {});
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Keys and texts must be UTF-8 (ArgumentException otherwise): the file is JSON.
    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    // The value under `key`, or `defaultValue` when there is none or it is of another kind.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool HasKey(std::string_view key) const;
    // What kind of value `key` holds; None when it holds nothing.
    Kind KindOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file atomically; IOException when the file cannot be written,
    // another process's save holds the lock past Limits::LockWait, or the file would be larger
    // than Limits::MaxFileBytes (the old file is then left as it was).
    void Save();

    // Switches to another file and loads it; values not saved are dropped.
    void Open(std::filesystem::path file);
    std::filesystem::path File() const;

    // Steps of a save, reported to the observer as they complete (fault-injection tests stop
    // the process there). A chunk is one block of the temporary file written.
    enum class SaveStep { TempOpened, ChunkWritten, TempSynced, BackupKept, Renamed, FolderSynced };
    void SetSaveObserver(std::function<void(SaveStep)> observer);

private:
    using Entry = std::variant<std::string, int, float>;

    void LoadLocked();
    void KeepPrevious(const std::filesystem::path& file);
    void Notify(SaveStep step);

    mutable std::mutex mutex_;  // values_, file_, blocked_
    std::mutex saveMutex_;      // one save at a time, each with the latest values
    std::map<std::string, Entry, std::less<>> values_;
    std::filesystem::path file_;
    const Limits limits_;
    // Set when an unreadable file could not be moved aside: saving would overwrite it.
    std::string blocked_;
    std::function<void(SaveStep)> observer_;
};

}  // namespace Engine
