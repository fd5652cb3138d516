#pragma once
// HTTP GET over libcurl, for the table package, images and the world-time service.
//
// Only http and https addresses are accepted, for the request and for every redirect. The
// awaitable forms run the transfer on a worker thread, so the main loop never waits on the
// network, and complete on the main thread; the blocking forms are for code already on a
// worker. Failures are HttpRequestException (status, timeout, transport), ArgumentException (an
// address that is not http or https) or IOException (the file side of a download).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Kernel/Task.h"
#include "framework/Utilities/Http/HttpOptions.h"
#include "framework/Utilities/Http/HttpRequestException.h"

namespace Grundwerk::Scripts::Utilities::Http {

class HttpClient {
public:
    // Bytes received so far and the total to receive; the total is -1 while it is unknown.
    using Progress = std::function<void(int64_t received, int64_t total)>;
    // Looks at a downloaded file before it takes the destination's place; throws to refuse it.
    using FileCheck = std::function<void(const std::filesystem::path& file)>;

    // Timeouts must be above zero and at most a day, the body limit above zero
    // (ArgumentOutOfRangeException). A body past the limit fails the request.
    explicit HttpClient(HttpOptions options = {});

    // An absolute http or https address with a host (letter case of the scheme ignored).
    static bool IsHttpUrl(std::string_view url);
    // The file name of the destination a download's temporary file of this name was for, when it
    // is one; a killed download leaves it behind.
    static std::optional<std::string> PartialFileDestination(std::string_view fileName);

    // The body of a 2xx reply.
    Engine::Task<std::string> GetText(std::string url) const;
    // The body written to a temporary file beside `destination`; once the whole 2xx body is on
    // disk and `check` (run on the worker) accepts it, the file is renamed over `destination`.
    // Any failure removes the temporary file and leaves `destination` as it was. `progress` is
    // called on the main thread, in order, and once more with the final count when the
    // transfer completes.
    Engine::Task<> DownloadFile(std::string url, std::filesystem::path destination, Progress progress = {},
                                FileCheck check = {}) const;

    // The same, blocking the calling thread; `progress` is called on that thread.
    std::string GetTextNow(const std::string& url) const;
    void DownloadFileNow(const std::string& url, const std::filesystem::path& destination,
                         const Progress& progress = {}, const FileCheck& check = {}) const;

    const HttpOptions& Options() const { return options_; }

private:
    HttpOptions options_;
};

}  // namespace Grundwerk::Scripts::Utilities::Http
