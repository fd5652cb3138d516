/*
 * Carries log entries from the Debug functions to the current runtime's console, which echoes each
 * one to the standard streams if asked and then hands it to the registered sinks on the writing
 * thread. LogCapture is one such sink: it registers itself on construction, gathers entries under
 * its own mutex and answers queries from that list until it is destroyed. Exceptions are turned
 * into text before they enter this path, so sinks receive only a type and a message.
 */
#include "engine/Kernel/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

namespace {
// Logging never fails: without a runtime the entry goes to stderr.
void WriteEntry(LogType type, std::string message) {
    if (Runtime* runtime = Runtime::TryCurrent()) {
        runtime->Console().Write(type, std::move(message));
        return;
    }
    // Indexed by the numeric value of LogType, so the order must follow the enum: LogType::Error
    // is 2 and picks "[error] ". A new type needs an entry here and in LogConsole::Write.
    static const char* const kPrefix[] = {"", "[warning] ", "[error] ", "[exception] "};
    std::fprintf(stderr, "%s%s\n", kPrefix[static_cast<int>(type)], message.c_str());
}
}  // namespace

void LogConsole::Write(LogType type, std::string message) {
    LogEntry entry{type, std::move(message)};
    std::vector<Sink> sinks;
    bool echo;
    {
        // Sinks are copied under the lock and called after it is released, because mutex_ is not
        // recursive: a sink that logs or adds a sink would otherwise deadlock.
        std::lock_guard lock(mutex_);
        sinks.reserve(sinks_.size());
        for (auto& [id, sink] : sinks_) sinks.push_back(sink);
        echo = echo_;
    }
    if (echo) {
        static const char* const kPrefix[] = {"", "[warning] ", "[error] ", "[exception] "};
        std::FILE* out = type == LogType::Log ? stdout : stderr;
        std::fprintf(out, "%s%s\n", kPrefix[static_cast<int>(type)], entry.Message.c_str());
        std::fflush(out);
    }
    for (auto& sink : sinks) sink(entry);
}

int LogConsole::AddSink(Sink sink) {
    std::lock_guard lock(mutex_);
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a later sink.
    int id = nextId_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void LogConsole::RemoveSink(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void LogConsole::SetEcho(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

bool LogConsole::Echo() const {
    std::lock_guard lock(mutex_);
    return echo_;
}

std::string DescribeException(const std::exception_ptr& e) {
    // Rethrowing a null exception_ptr is undefined behaviour, so null must be answered first.
    if (!e) return "Exception: (none)";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ExceptionKindName(ex) + ": " + ex.what();
    } catch (...) {
        return "Exception: unknown error";
    }
}

namespace Debug {
void Log(std::string_view message) {
    WriteEntry(LogType::Log, std::string(message));
}
void LogWarning(std::string_view message) {
    WriteEntry(LogType::Warning, std::string(message));
}
void LogError(std::string_view message) {
    WriteEntry(LogType::Error, std::string(message));
}
void LogException(const std::exception& e) {
    WriteEntry(LogType::Exception, ExceptionKindName(e) + ": " + e.what());
}
void LogException(const std::exception_ptr& e) {
    WriteEntry(LogType::Exception, DescribeException(e));
}
}  // namespace Debug

// The life token is read through console_, which therefore has to stay declared before
// consoleLife_ in the class.
LogCapture::LogCapture() : console_(&Runtime::Current().Console()), consoleLife_(console_->Life()) {
    sinkId_ = console_->AddSink([this](const LogEntry& entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    });
}

LogCapture::~LogCapture() {
    // An expired token means the console is gone along with its sink list, and console_ must not
    // be dereferenced.
    if (!consoleLife_.expired()) console_->RemoveSink(sinkId_);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.Type == type) out.push_back(e.Message);
    return out;
}

std::vector<std::string> LogCapture::Messages() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.Message);
    return out;
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    // The match is case-sensitive, and an empty fragment matches every entry of the given type.
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.Type == type && e.Message.find(fragment) != std::string::npos;
    });
}

size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.Type == type; }));
}

// The sink stays registered, so later entries are still collected.
void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace Engine
