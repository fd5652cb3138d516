#pragma once
// Writes each SDK call as one JSON line appended to a file, so that a person running the app can
// read what would have gone to each service:
//   {"utc":"2026-03-01T10:00:00.0000000Z","frame":12,"sdk":"FirebaseAnalytics","call":"LogEvent","args":["level_start",{"level":3}]}
// Secret arguments are written as "<redacted>". Each line is flushed as it is written. A file
// that cannot be opened or written is reported once on the engine log; the calls go on.
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "engine/Sdk/Core/SdkCall.h"

namespace Engine::Sdk {

class CallLogFile {
public:
    // The file's name in the app's data folder.
    static constexpr const char* kFileName = "sdk-calls.jsonl";

    explicit CallLogFile(std::filesystem::path file);
    CallLogFile(const CallLogFile&) = delete;
    CallLogFile& operator=(const CallLogFile&) = delete;

    const std::filesystem::path& File() const { return file_; }
    void Write(const SdkCall& call);

    // Adds a sink to `log` that writes every later call to this file (the sink keeps it alive).
    static std::shared_ptr<CallLogFile> Attach(SdkCallLog& log, std::filesystem::path file);

private:
    std::mutex mutex_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace Engine::Sdk
