#pragma once
// The ordered record of every call the SDK stand-ins receive, with its arguments, so that a test
// can compare "the same calls, arguments and order" and the app can write them down.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"

namespace Engine::Sdk {

// A text map as SDKs take it (event values, additional data): entries in the order given, a
// value may be none.
using TextMap = std::vector<std::pair<std::string, std::optional<std::string>>>;

Json::Value ToJson(const TextMap& map);

struct SdkCall {
    std::string Sdk;     // "FirebaseAnalytics"
    std::string Method;  // "LogEvent"
    Json::Value Args = Json::Value::array();
    // Arguments that are credentials: kept here for tests, never written to a file.
    std::vector<size_t> SecretArgs;
    int64_t Frame = 0;

    // Sdk.Method(arg, arg, ...), each argument as compact JSON.
    std::string ToString() const;
    // The arguments with every secret one replaced by "<redacted>".
    Json::Value RedactedArgs() const;
};

// Thread-safe; calls keep the order in which they were added.
class SdkCallLog {
public:
    void Add(SdkCall call);
    std::vector<SdkCall> Calls() const;
    // The calls of one SDK only.
    std::vector<SdkCall> Calls(std::string_view sdk) const;
    // ToString of each call, of every SDK or of one.
    std::vector<std::string> Lines(std::string_view sdk = {}) const;
    size_t Count() const;
    void Clear();

    // Each call is handed to every sink after it has been added, outside the log's lock.
    void AddSink(std::function<void(const SdkCall&)> sink);

private:
    mutable std::mutex mutex_;
    std::vector<SdkCall> calls_;
    std::vector<std::function<void(const SdkCall&)>> sinks_;
};

}  // namespace Engine::Sdk
