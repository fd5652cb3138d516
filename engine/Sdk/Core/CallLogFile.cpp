/*
 * Appends each SDK call to a file as a line of JSON. Attach hooks a recorder into a call log,
 * whose Add then leads to Write; the file is opened on the first write, not on construction.
 */
#include "engine/Sdk/Core/CallLogFile.h"

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Log.h"

namespace Engine::Sdk {

CallLogFile::CallLogFile(std::filesystem::path file) : file_(std::move(file)) {}

void CallLogFile::Write(const SdkCall& call) {
    Json::Value line = Json::Value::object();
    line["utc"] = DateTime::UtcNow().ToString("o");
    line["frame"] = call.Frame;
    line["sdk"] = call.Sdk;
    line["call"] = call.Method;
    line["args"] = call.RedactedArgs();
    const std::string text = Json::Dump(line);

    std::lock_guard lock(mutex_);
    // One failure ends recording for good, so the warning appears once rather than per call.
    if (failed_) return;
    if (!out_.is_open()) {
        // The error is not examined: if the folder is missing, the open below fails and is
        // reported there.
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        // Append mode keeps the lines of earlier runs.
        out_.open(file_, std::ios::app | std::ios::binary);
    }
    if (out_.is_open()) {
        out_ << text << '\n';
        out_.flush();
    }
    if (!out_.is_open() || !out_) {
        failed_ = true;
        Debug::LogWarning("SDK call log: cannot write " + file_.string() + "; calls are no longer recorded there");
    }
}

std::shared_ptr<CallLogFile> CallLogFile::Attach(SdkCallLog& log, std::filesystem::path file) {
    auto recorder = std::make_shared<CallLogFile>(std::move(file));
    log.AddSink([recorder](const SdkCall& call) { recorder->Write(call); });
    return recorder;
}

}  // namespace Engine::Sdk
