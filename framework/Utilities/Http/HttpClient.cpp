/*
 * Fetches http and https addresses with libcurl, into a string or into a file. Both paths build a
 * Transfer whose sink receives the body and hand it to Perform, which runs one libcurl handle on
 * the calling thread and turns failures into exceptions. The callbacks and Perform share that
 * Transfer for byte counts, progress and a held exception. A download goes to a temporary file
 * beside the destination, which it replaces only after the flush and the optional check. The
 * methods returning a Task run the same blocking calls on a worker.
 */
#include "framework/Utilities/Http/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Runtime/Runtime.h"

namespace Grundwerk::Scripts::Utilities::Http {

namespace {

constexpr double kLongestTimeout = 24.0 * 60.0 * 60.0;

void EnsureCurl() {
    static std::once_flag once;
    // When the initialiser throws, call_once leaves the flag unset, so the next request tries
    // again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw HttpRequestException("The HTTP library could not be initialised.");
    });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct UrlDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

// Converts a timeout to whole milliseconds, or throws naming the option. The negated test also
// rejects NaN. Rounding up keeps a tiny value from becoming 0, which libcurl takes as no timeout
// of ours: 0.0001 s gives 1 ms.
long Milliseconds(double seconds, const char* name) {
    if (!(seconds > 0.0) || seconds > kLongestTimeout)
        throw Engine::ArgumentOutOfRangeException(name, std::to_string(seconds),
                                                  "A timeout must be above zero and at most a day.");
    return static_cast<long>(std::ceil(seconds * 1000.0));
}

// What a transfer writes to and reports; the callbacks of libcurl cannot throw, so an error of
// the sink is kept here and raised once the transfer has stopped.
struct Transfer {
    std::function<void(const char*, size_t)> sink;
    // Not owned, so the callback must outlive the transfer; null when nobody listens.
    const HttpClient::Progress* progress = nullptr;
    std::string url;
    int64_t maxBody = 0;
    // Counts only bytes the sink has accepted.
    int64_t received = 0;
    // No real count is -1, so the first report passes the repeat test in ReportProgress even at 0
    // bytes.
    int64_t lastReported = -1;
    int64_t lastTotal = -1;
    std::exception_ptr error;
};

HttpRequestException TooLarge(const std::string& url, int64_t limit) {
    return HttpRequestException("GET " + url + " failed: the reply is larger than the limit of " +
                                std::to_string(limit) + " bytes");
}

// Called by libcurl for each piece of the body. Any return other than the number of bytes offered
// makes libcurl stop the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    try {
        // Checked before the sink sees the piece, so nothing beyond the limit is stored. With a
        // limit of 10 and 8 received, a piece of 3 is refused whole.
        if (static_cast<uint64_t>(transfer->received) + bytes > static_cast<uint64_t>(transfer->maxBody))
            throw TooLarge(transfer->url, transfer->maxBody);
        transfer->sink(data, bytes);
        transfer->received += static_cast<int64_t>(bytes);
    } catch (...) {
        transfer->error = std::current_exception();
        return 0;  // stops the transfer with a write error
    }
    return bytes;
}

int ReportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    // libcurl gives a total of 0 while the size is unknown; the callback sees -1 instead.
    const int64_t known = total > 0 ? static_cast<int64_t>(total) : -1;
    // libcurl calls this often, even when nothing has moved, so a repeated pair of counts is
    // dropped.
    if (now == transfer->lastReported && known == transfer->lastTotal) return 0;
    try {
        (*transfer->progress)(static_cast<int64_t>(now), known);
    } catch (...) {
        transfer->error = std::current_exception();
        return 1;  // aborts the transfer
    }
    transfer->lastReported = static_cast<int64_t>(now);
    transfer->lastTotal = known;
    return 0;
}

// curl_easy_setopt takes its value as a variadic argument and cannot convert it, so V must be
// exactly the type the option expects: long for flags and times, curl_off_t for the _LARGE sizes.
template <class V>
void Set(CURL* handle, CURLoption option, V value) {
    const CURLcode code = curl_easy_setopt(handle, option, value);
    if (code != CURLE_OK)
        throw HttpRequestException(std::string("The HTTP library refused an option: ") +
                                   curl_easy_strerror(code));
}

// Runs one GET and returns only after a 2xx reply whose body the sink has taken in full. The sink
// and progress must be set beforehand; url and maxBody are filled in here.
void Perform(const std::string& url, const HttpOptions& options, Transfer& transfer) {
    if (!HttpClient::IsHttpUrl(url))
        throw Engine::ArgumentException("'" + url + "' is not an http or https address.", "url");
    EnsureCurl();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) throw HttpRequestException("The HTTP library could not start a request.");
    CURL* h = easy.get();
    // Zeroed, so that an empty first character tells the error paths below to use the general text
    // for the code.
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeout = Milliseconds(options.TimeoutSeconds, "TimeoutSeconds");
    // The connect phase is part of the whole time, so it is capped by it: 10 s overall with 30 s
    // to connect gives 10 s for both.
    const long connect =
        std::min(timeout, Milliseconds(options.ConnectTimeoutSeconds, "ConnectTimeoutSeconds"));
    Set(h, CURLOPT_URL, url.c_str());
    Set(h, CURLOPT_ERRORBUFFER, errorText);
    Set(h, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: transfers run on worker threads
    Set(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets are chosen by the server, so they are held to the same two schemes as the
    // first address.
    Set(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(h, CURLOPT_FOLLOWLOCATION, options.MaxRedirects > 0 ? 1L : 0L);
    Set(h, CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.MaxRedirects, 0)));
    Set(h, CURLOPT_TIMEOUT_MS, timeout);
    Set(h, CURLOPT_CONNECTTIMEOUT_MS, connect);
    if (options.StallTimeoutSeconds > 0.0) {
        // libcurl counts this time in whole seconds, so it is rounded up: 2.5 s is 2500 ms, and
        // (2500 + 999) / 1000 gives 3. The transfer is dropped when it stays below 1 byte per
        // second for that long.
        const long stall =
            std::max(1L, (Milliseconds(options.StallTimeoutSeconds, "StallTimeoutSeconds") + 999) / 1000);
        Set(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        Set(h, CURLOPT_LOW_SPEED_TIME, stall);
    }
    // A reply that announces more is refused before its body; WriteBody stops the others.
    Set(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.MaxBodyBytes));
    transfer.url = url;
    transfer.maxBody = options.MaxBodyBytes;
    // Makes libcurl fail on a status of 400 or more, so the body of an error page does not reach
    // the sink.
    Set(h, CURLOPT_FAILONERROR, 1L);
    Set(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    Set(h, CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    if (transfer.progress && *transfer.progress) {
        // libcurl has its progress calls switched off by default; without this line ReportProgress
        // would not run.
        Set(h, CURLOPT_NOPROGRESS, 0L);
        Set(h, CURLOPT_XFERINFOFUNCTION, &ReportProgress);
        Set(h, CURLOPT_XFERINFODATA, static_cast<void*>(&transfer));
    }

    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Comes before the tests of the code: after a callback has failed, libcurl reports only a
    // write error or an abort, while the held exception has the real cause.
    if (transfer.error) std::rethrow_exception(transfer.error);
    if (code == CURLE_HTTP_RETURNED_ERROR)
        throw HttpRequestException("GET " + url + " failed: HTTP " + std::to_string(status), status);
    if (code == CURLE_FILESIZE_EXCEEDED) throw TooLarge(url, options.MaxBodyBytes);
    if (code == CURLE_OPERATION_TIMEDOUT)
        throw HttpRequestException(
            "GET " + url + " timed out: " + (errorText[0] ? errorText : curl_easy_strerror(code)), status,
            true);
    if (code != CURLE_OK)
        throw HttpRequestException(
            "GET " + url + " failed: " + (errorText[0] ? std::string(errorText) : curl_easy_strerror(code)),
            status);
    // Catches what FAILONERROR lets through, such as a 302 when redirects are switched off.
    if (status < 200 || status > 299)
        throw HttpRequestException("GET " + url + " failed: HTTP " + std::to_string(status), status);
    // The last count, in case the library's last report came before the last bytes.
    if (transfer.progress && *transfer.progress &&
        (transfer.lastReported != transfer.received || transfer.lastTotal != transfer.received))
        (*transfer.progress)(transfer.received, transfer.received);
}

[[noreturn]] void ThrowFileError(const std::string& what, const std::filesystem::path& file, int error) {
    throw Engine::IOException(what + " " + file.string() + ": " + std::strerror(error));
}

// A temporary file beside `destination`, removed unless it was given away.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& destination) {
        std::error_code ec;
        const auto folder =
            destination.has_parent_path() ? destination.parent_path() : std::filesystem::path(".");
        // The error is ignored here, because a folder that is still missing makes mkstemps fail
        // just below, and that is reported.
        std::filesystem::create_directories(folder, ec);
        // PartialFileDestination knows this form.
        std::string pattern = destination.string() + ".XXXXXX.part";
        // mkstemps replaces the six X characters in place and creates the file under a name not
        // yet taken; 5 is the length of the ".part" ending it must keep.
        const int fd = ::mkstemps(pattern.data(), 5);
        if (fd < 0) ThrowFileError("Cannot create a temporary file for", destination, errno);
        path_ = pattern;
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            // Saved at once, since close and the removal may change errno.
            const int error = errno;
            ::close(fd);
            // The destructor does not run when a constructor throws, so the file has to be removed
            // here.
            Remove();
            ThrowFileError("Cannot open", path_, error);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Cleans up whatever stage was reached: Finish leaves file_ null, and MoveTo leaves path_
    // empty.
    ~TemporaryFile() {
        if (file_) std::fclose(file_);
        Remove();
    }

    void Write(const char* data, size_t size) {
        if (size > 0 && std::fwrite(data, 1, size, file_) != size)
            ThrowFileError("Cannot write", path_, errno);
    }
    // Everything on disk before the file is used.
    void Finish() {
        FILE* file = file_;
        // Cleared before anything can throw, so that the destructor does not close the file a
        // second time.
        file_ = nullptr;
        const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        const int error = errno;
        // fclose stands first so that the file is closed even after a failed flush; the error
        // reported is then that of the flush, saved above.
        if (std::fclose(file) != 0 || !flushed)
            ThrowFileError("Cannot write", path_, flushed ? errno : error);
    }
    // Takes the destination's place in one step.
    void MoveTo(const std::filesystem::path& destination) {
        std::error_code ec;
        // Both names lie in the same folder, so the rename stays within one file system and other
        // readers see either the old file or the complete new one.
        std::filesystem::rename(path_, destination, ec);
        if (ec) ThrowFileError("Cannot replace", destination, ec.value());
        // The file now belongs to the destination, so the destructor has nothing left to remove.
        path_.clear();
        const auto folder =
            destination.has_parent_path() ? destination.parent_path() : std::filesystem::path(".");
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            ::fsync(fd);  // the rename itself survives a crash
            ::close(fd);
        }
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    void Remove() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        path_.clear();
    }

    std::filesystem::path path_;
    FILE* file_ = nullptr;
};

}  // namespace

// Rejects bad options at construction instead of at the first request. The converted values are
// thrown away; Perform converts them again.
HttpClient::HttpClient(HttpOptions options) : options_(options) {
    Milliseconds(options_.TimeoutSeconds, "TimeoutSeconds");
    Milliseconds(options_.ConnectTimeoutSeconds, "ConnectTimeoutSeconds");
    // Zero switches the stall test off, so only other values have to be in range.
    if (options_.StallTimeoutSeconds != 0.0)
        Milliseconds(options_.StallTimeoutSeconds, "StallTimeoutSeconds");
    if (options_.MaxBodyBytes <= 0)
        throw Engine::ArgumentOutOfRangeException("MaxBodyBytes", std::to_string(options_.MaxBodyBytes),
                                                  "The body limit must be above zero.");
}

// True for an address that libcurl can parse, with a host and the scheme http or https. An address
// without a scheme, such as example.com/a, does not parse and gives false.
bool HttpClient::IsHttpUrl(std::string_view url) {
    if (url.empty()) return false;
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return false;
    const std::string text(url);
    // The flag lets schemes unknown to this libcurl build parse as well; the comparison below then
    // decides.
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return false;
    // Both start as null because the second query is skipped when the first fails, and curl_free
    // accepts null.
    char* scheme = nullptr;
    char* host = nullptr;
    bool ok = curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
              curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    if (ok) {
        // The library gives the scheme in lower case.
        const std::string_view s(scheme);
        ok = s == "http" || s == "https";
    }
    curl_free(scheme);
    curl_free(host);
    return ok;
}

std::optional<std::string> HttpClient::PartialFileDestination(std::string_view fileName) {
    // "<destination>.XXXXXX.part", as the temporary file of a download is made.
    constexpr std::string_view kEnd = ".part";
    constexpr size_t kUnique = 6;
    // The shortest name accepted has 13 characters: one of the destination, a dot, six unique ones
    // and ".part".
    if (fileName.size() < kUnique + 2 + kEnd.size() || !fileName.ends_with(kEnd)) return std::nullopt;
    // For "a.txt.Ab12Cd.part", 17 characters long, this is 17 - 5 - 6 = 6; the dot is at 5 and the
    // result is "a.txt".
    const size_t unique = fileName.size() - kEnd.size() - kUnique;
    if (fileName[unique - 1] != '.') return std::nullopt;
    for (char c : fileName.substr(unique, kUnique))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return std::nullopt;
    return std::string(fileName.substr(0, unique - 1));
}

std::string HttpClient::GetTextNow(const std::string& url) const {
    std::string body;
    Transfer transfer;
    // The whole reply is held in memory, bounded by MaxBodyBytes; if Perform throws, the partial
    // text is lost with the local string.
    transfer.sink = [&body](const char* data, size_t size) { body.append(data, size); };
    Perform(url, options_, transfer);
    return body;
}

void HttpClient::DownloadFileNow(const std::string& url, const std::filesystem::path& destination,
                                 const Progress& progress, const FileCheck& check) const {
    if (destination.empty()) throw Engine::ArgumentException("The destination is empty.", "destination");
    // Perform tests the address too, but only after the temporary file exists; testing first means
    // a bad address creates no folder or file.
    if (!IsHttpUrl(url))
        throw Engine::ArgumentException("'" + url + "' is not an http or https address.", "url");
    TemporaryFile temporary(destination);
    Transfer transfer;
    transfer.sink = [&temporary](const char* data, size_t size) { temporary.Write(data, size); };
    transfer.progress = &progress;
    Perform(url, options_, transfer);
    temporary.Finish();
    // The check sees the complete, closed file under its temporary name. If it throws, the
    // temporary file is removed and an existing destination stays as it was.
    if (check) check(temporary.Path());
    temporary.MoveTo(destination);
}

Engine::Task<std::string> HttpClient::GetText(std::string url) const {
    // The client is captured by value, so the task does not depend on this object staying alive.
    return Engine::RunOnWorker([client = *this, url = std::move(url)] { return client.GetTextNow(url); });
}

Engine::Task<> HttpClient::DownloadFile(std::string url, std::filesystem::path destination, Progress progress,
                                        FileCheck check) const {
    Progress onMain;
    if (progress) {
        // Reports are handed to the main loop in order; the completion is posted after them.
        onMain = [progress, queue = Engine::Runtime::Current().Loop().MainQueue()](int64_t received,
                                                                                   int64_t total) {
            queue->Post([progress, received, total] { progress(received, total); });
        };
    }
    return Engine::RunOnWorker([client = *this, url = std::move(url), destination = std::move(destination),
                                onMain = std::move(onMain), check = std::move(check)] {
        client.DownloadFileNow(url, destination, onMain, check);
    });
}

}  // namespace Grundwerk::Scripts::Utilities::Http
