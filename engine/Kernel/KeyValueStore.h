#pragma once
// The persistent store of player preferences and saved records: text, integer and float
// values by key, kept in memory and written to one file by Save().
//
// A save never tears the file: it writes a temporary file beside it, syncs it, renames it
// over the old one and syncs the folder, so a crash leaves the old or the new content. A file
// that cannot be read or parsed is reported as an error, moved aside under a new name and the
// store starts empty; it is never overwritten.
//
// Thread-safe; a value set is visible to every Get at once, before any Save.
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class KeyValueStore {
public:
    // The file of the runtime's store (Runtime::Current().Store()), in the data folder.
    static constexpr const char* kFileName = "prefs.json";

    // The store kept in `file`, loaded now.
    explicit KeyValueStore(std::filesystem::path file);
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
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file atomically; IOException when the file cannot be written
    // (the old file is then left as it was).
    void Save();

    // Switches to another file and loads it; values not saved are dropped.
    void Open(std::filesystem::path file);
    std::filesystem::path File() const;

    // Steps of a save, reported to the observer as they complete (fault-injection tests stop
    // the process there). A chunk is one block of the temporary file written.
    enum class SaveStep { TempOpened, ChunkWritten, TempSynced, Renamed, FolderSynced };
    void SetSaveObserver(std::function<void(SaveStep)> observer);

private:
    using Entry = std::variant<std::string, int, float>;

    void LoadLocked();
    void Notify(SaveStep step);

    mutable std::mutex mutex_;  // values_, file_, blocked_
    std::mutex saveMutex_;      // one save at a time, each with the latest values
    std::map<std::string, Entry, std::less<>> values_;
    std::filesystem::path file_;
    // Set when an unreadable file could not be moved aside: saving would overwrite it.
    std::string blocked_;
    std::function<void(SaveStep)> observer_;
};

}  // namespace Engine
