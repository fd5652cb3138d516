#pragma once
// Is the device online, and has a day passed between two moments. The online flag is the
// device's own network report, refreshed every 2 s of unscaled time (no network traffic); world
// time comes from a public world-time web service, asked only when a caller wants it, so that
// day changes need not trust the device clock. Main thread only; never throws to its callers.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Kernel/Cancellation.h"
#include "engine/Kernel/Container/Lifecycle.h"
#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Task.h"
#include "framework/Utilities/Http/HttpClient.h"
#include "framework/Utilities/LogService/ILogService.h"

namespace Lorvane::Panekit::Panekit::Services {

class IInternetService {
public:
    virtual ~IInternetService() = default;

    // The local time of the caller's region by world time; the minimum date-time when the
    // service cannot be reached or its answer cannot be read.
    virtual Engine::Task<Engine::DateTime> GetCurrentTimeAsync() = 0;
    // The same instant from the service's UTC text, also expressed in local time.
    virtual Engine::Task<Engine::DateTime> GetCurrentUTCTimeAsync() = 0;
    // Whether a network is reachable, as of the last poll (at most 2 s old).
    virtual bool IsInternetAvailable() const = 0;
    // The day rule against world time; false when world time cannot be had.
    virtual Engine::Task<bool> IsDifferentDay(Engine::DateTime timeCompare) = 0;
    // At least 24 hours from timeCompare to newTime: a calendar date change alone does not count,
    // and an earlier newTime is false.
    virtual bool IsDifferentDay(Engine::DateTime timeCompare, Engine::DateTime newTime) const = 0;
};

class InternetService : public IInternetService, public Engine::IInitializable, public Engine::IDisposable {
public:
    // The world-time service's answer; keys other than these two are ignored.
    struct TimeServiceResponse {
        // "datetime": the local time of the caller's region, ISO 8601 with its UTC offset.
        std::string Datetime;
        // "utc_datetime": the same instant in UTC.
        std::string UtcDatetime;

        // Parsed as a date-time; a text with a UTC offset (or Z) gives the instant in the
        // device's local time. None when the text does not parse.
        std::optional<Engine::DateTime> GetDateTime() const;
        std::optional<Engine::DateTime> GetUTCDateTime() const;

        // None when the body is not a JSON object. A key that is missing or not text reads as
        // the empty text.
        static std::optional<TimeServiceResponse> FromJson(std::string_view body);
    };

    // The seconds between two polls of the device's network report.
    static constexpr double PollSeconds = 2.0;

    // The base address of the world-time service (its "/api" path); "/ip" is added for the time
    // of the caller's region. Configuration: a build may point it at another service that
    // answers the same two keys.
    static const std::string& TimeServiceUrl();
    static void SetTimeServiceUrl(std::string url);

    explicit InternetService(
        std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService);
    ~InternetService() override;
    InternetService(const InternetService&) = delete;
    InternetService& operator=(const InternetService&) = delete;

    // Polls at once, then every PollSeconds until the service is disposed.
    void Initialize() override;
    // Stops the poll.
    void Dispose() override;

    Engine::Task<Engine::DateTime> GetCurrentTimeAsync() override;
    Engine::Task<Engine::DateTime> GetCurrentUTCTimeAsync() override;
    // True from construction until the first poll.
    bool IsInternetAvailable() const override { return isInternetAvailable; }
    Engine::Task<bool> IsDifferentDay(Engine::DateTime timeCompare) override;
    bool IsDifferentDay(Engine::DateTime timeCompare, Engine::DateTime newTime) const override;
    // Whole 24-hour days from timeCompare to newTime; 0 when less than one day or negative.
    int ToTalDiffDay(Engine::DateTime timeCompare, Engine::DateTime newTime) const;

private:
    Engine::Task<> Poll(Engine::CancellationToken ct);

    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService;
    bool isInternetAvailable = true;
    Grundwerk::Scripts::Utilities::Http::HttpClient client;
    std::optional<Engine::CancellationTokenSource> polling;
    // Expires with the service: work resumed after a request checks it.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace Lorvane::Panekit::Panekit::Services
