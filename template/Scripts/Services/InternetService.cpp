/*
 * Polls the device's reachability into a flag and, separately, turns a web answer into a date-time
 * for day comparisons. The poll is a detached loop that starts in Initialize and is stopped by a
 * token in Dispose. A time request runs in a free coroutine that owns copies of what it needs; a
 * failure it catches is logged and becomes the minimum date-time, which the day rule then reads as
 * no change.
 */
#include "template/Scripts/Services/InternetService.h"

#include <nlohmann/json.hpp>

#include <exception>

#include "engine/Device/SystemInfo.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Kernel/TimeSpan.h"

namespace Lorvane::Panekit::Panekit::Services {

namespace {

using Engine::DateTime;
using LogServicePtr = std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService>;

constexpr const char* kNoInternet = "No internet!";

// One address for the whole process, shared by all instances. Being a function-local static, it is
// built on first use, so other static initialisers can call it.
std::string& TimeServiceUrlSlot() {
    static std::string url = "https://worldtimeapi.org/api";
    return url;
}

std::optional<DateTime> ParseLocal(const std::string& text) {
    DateTime value;
    if (!DateTime::TryParse(text, value)) return std::nullopt;
    // An offset already gives local time; a Z gives UTC, which is turned local the same way.
    if (value.Kind() == Engine::DateTimeKind::Utc) value = value.ToLocalTime();
    return value;
}

// The type check matters: asking nlohmann::json for a string from a number or null throws.
std::string TextMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Lives in its own frame, apart from the service: the request may end after the service has gone.
Engine::Task<DateTime> ReadWorldTime(Grundwerk::Scripts::Utilities::Http::HttpClient client,
                                     LogServicePtr log, std::string url, bool utc) {
    std::optional<InternetService::TimeServiceResponse> response;
    bool failed = false;
    try {
        // The address was copied when the request was made, so a later SetTimeServiceUrl affects
        // only later requests.
        Engine::Task<std::string> request = client.GetText(std::move(url));
        std::string body = co_await request;
        response = InternetService::TimeServiceResponse::FromJson(body);
        failed = !response;
    } catch (const std::exception&) {
        failed = true;
    }
    // Past this check response holds a value, which the dereferences below rely on.
    if (failed) {
        log->Error(kNoInternet);
        co_return DateTime::MinValue;
    }
    std::optional<DateTime> time = utc ? response->GetUTCDateTime() : response->GetDateTime();
    co_return time.value_or(DateTime::MinValue);
}

}  // namespace

std::optional<DateTime> InternetService::TimeServiceResponse::GetDateTime() const {
    return ParseLocal(Datetime);
}

std::optional<DateTime> InternetService::TimeServiceResponse::GetUTCDateTime() const {
    return ParseLocal(UtcDatetime);
}

std::optional<InternetService::TimeServiceResponse> InternetService::TimeServiceResponse::FromJson(
    std::string_view body) {
    // With the last argument false, malformed text gives a discarded value instead of an
    // exception. Valid JSON such as an array passes the parse and is turned away by the object
    // check.
    const nlohmann::json json = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    TimeServiceResponse response;
    response.Datetime = TextMember(json, "datetime");
    response.UtcDatetime = TextMember(json, "utc_datetime");
    return response;
}

const std::string& InternetService::TimeServiceUrl() {
    return TimeServiceUrlSlot();
}

void InternetService::SetTimeServiceUrl(std::string url) {
    TimeServiceUrlSlot() = std::move(url);
}

InternetService::InternetService(LogServicePtr logService_) : logService(std::move(logService_)) {
    if (!logService) throw Engine::ArgumentNullException("logService");
}

// The poll loop uses this object's members, so it has to be cancelled even when nobody called
// Dispose.
InternetService::~InternetService() {
    Dispose();
}

void InternetService::Initialize() {
    // Keeps a second call from starting a second loop. Dispose cancels the source without clearing
    // it, so Initialize after Dispose does nothing either.
    if (polling) return;
    polling.emplace();
    Poll(polling->Token()).Forget();
}

void InternetService::Dispose() {
    if (polling) polling->Cancel();
}

Engine::Task<> InternetService::Poll(Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        isInternetAvailable =
            Engine::SystemInfo::Current().internetReachability != Engine::NetworkReachability::NotReachable;
        // A cancelled wait ends the loop with the service's disposal, before it is touched again.
        co_await Engine::Delay(PollSeconds, Engine::TimeKind::Unscaled, ct);
    }
}

Engine::Task<DateTime> InternetService::GetCurrentTimeAsync() {
    // Both time requests ask the same address; the flag only picks which of the two texts is
    // parsed.
    return ReadWorldTime(client, logService, TimeServiceUrl() + "/ip", false);
}

Engine::Task<DateTime> InternetService::GetCurrentUTCTimeAsync() {
    return ReadWorldTime(client, logService, TimeServiceUrl() + "/ip", true);
}

Engine::Task<bool> InternetService::IsDifferentDay(DateTime timeCompare) {
    // Taken before the wait and kept in the coroutine's frame, so it can be tested without
    // touching a service that may be gone.
    std::weak_ptr<const bool> alive = alive_;
    Engine::Task<DateTime> request = GetCurrentTimeAsync();
    const DateTime now = co_await request;
    if (alive.expired()) co_return false;
    // After a failed request now is the minimum date-time, so the difference is zero or negative
    // and the answer is false.
    co_return IsDifferentDay(timeCompare, now);
}

bool InternetService::IsDifferentDay(DateTime timeCompare, DateTime newTime) const {
    // Compares elapsed time: 23:00 to 01:00 the next morning is 2 hours and gives false, while 25
    // hours gives true.
    return (newTime - timeCompare).Ticks() >= Engine::TimeSpan::TicksPerDay;
}

int InternetService::ToTalDiffDay(DateTime timeCompare, DateTime newTime) const {
    const Engine::TimeSpan difference = newTime - timeCompare;
    // 49 hours gives 2. The sign test turns a newTime that is 30 hours earlier into 0 instead of a
    // negative count.
    return difference.Ticks() < 0 ? 0 : difference.Days();
}

}  // namespace Lorvane::Panekit::Panekit::Services
