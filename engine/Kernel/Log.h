#pragma once
// The engine's log console: plain, warning, error and exception entries. Each runtime has its
// own (Runtime::Current().Console()); Debug:: writes to the current runtime's from any thread,
// and to stderr when no runtime is running.
// Rich-text colour tags are kept in the text as they are.
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType Type = LogType::Log;
    std::string Message;
};

class LogConsole {
public:
    using Sink = std::function<void(const LogEntry&)>;

    LogConsole() = default;
    LogConsole(const LogConsole&) = delete;
    LogConsole& operator=(const LogConsole&) = delete;

    void Write(LogType type, std::string message);
    int AddSink(Sink sink);
    void RemoveSink(int id);
    // Echo entries to stdout/stderr (on by default; tests turn it off).
    void SetEcho(bool echo);
    bool Echo() const;
    // Expires with the console.
    std::weak_ptr<const int> Life() const { return life_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextId_ = 1;
    bool echo_ = true;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogException(const std::exception& e);
void LogException(const std::exception_ptr& e);
}  // namespace Debug

// The text an exception entry carries: its kind and message.
std::string DescribeException(const std::exception_ptr& e);

// Collects every entry written to the current runtime's console while it lives (on any thread).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogType type) const;
    std::vector<std::string> Messages() const;
    bool Contains(LogType type, std::string_view fragment) const;
    size_t Count(LogType type) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    LogConsole* console_;
    std::weak_ptr<const int> consoleLife_;
    int sinkId_ = 0;
};

}  // namespace Engine
