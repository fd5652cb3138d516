#pragma once
// Analytics event records. A record is a plain object whose public fields (then its public
// properties) become the event's parameters and whose type name becomes its name, unless a
// tracker renames them. Every record type is registered with the type registry (its layer's
// registration function), which is how a tracker reads its fields.
#include <boost/describe.hpp>

#include <map>
#include <optional>
#include <string>

#include "framework/Utilities/Extension/Dictionary.h"
#include "services/Core/AnalyticServices/AnalyticValue.h"

namespace Core::AnalyticServices {

// Name -> value, in the order the entries were added.
using EventData = Grundwerk::Scripts::Utilities::Extension::Dictionary<std::string, AnalyticValue>;

class IEvent {
public:
    virtual ~IEvent() = default;

protected:
    IEvent() = default;
    IEvent(const IEvent&) = default;
    IEvent& operator=(const IEvent&) = default;
    BOOST_DESCRIBE_CLASS(IEvent, (), (), (), ())
};

struct GameLaunched : IEvent {
    std::string InstallId;
    bool FirstLaunch = false;
    GameLaunched() = default;
    GameLaunched(std::string installId, bool firstLaunch) : InstallId(std::move(installId)), FirstLaunch(firstLaunch) {}
    BOOST_DESCRIBE_CLASS(GameLaunched, (IEvent), (InstallId, FirstLaunch), (), ())
};

struct SessionStarted : GameLaunched {
    using GameLaunched::GameLaunched;
    SessionStarted() = default;
    BOOST_DESCRIBE_CLASS(SessionStarted, (GameLaunched), (), (), ())
};

#define SNAPFOLK_EMPTY_EVENT(Name)                \
    struct Name : IEvent {                        \
        BOOST_DESCRIBE_CLASS(Name, (IEvent), (), (), ()) \
    };
SNAPFOLK_EMPTY_EVENT(FocusIn)
SNAPFOLK_EMPTY_EVENT(FocusOut)
SNAPFOLK_EMPTY_EVENT(Heartbeat)
SNAPFOLK_EMPTY_EVENT(BannerShown)
SNAPFOLK_EMPTY_EVENT(CreditUpdated)
SNAPFOLK_EMPTY_EVENT(GamePlaySessionStarted)
SNAPFOLK_EMPTY_EVENT(GameQuited)
SNAPFOLK_EMPTY_EVENT(GameStarted)
SNAPFOLK_EMPTY_EVENT(ItemReceived)
SNAPFOLK_EMPTY_EVENT(LevelUp)
SNAPFOLK_EMPTY_EVENT(LoginCompleted)
SNAPFOLK_EMPTY_EVENT(LogoutCompleted)
SNAPFOLK_EMPTY_EVENT(PopupShown)
#undef SNAPFOLK_EMPTY_EVENT

struct LocationChange : IEvent {
    std::optional<std::string> LocationNext;
    std::optional<std::string> LocationPrev;
    LocationChange() = default;
    LocationChange(std::optional<std::string> next, std::optional<std::string> previous)
        : LocationNext(std::move(next)), LocationPrev(std::move(previous)) {}
    BOOST_DESCRIBE_CLASS(LocationChange, (IEvent), (LocationNext, LocationPrev), (), ())
};

// Sent under its own name with its own parameters (none when absent), not through the field rule.
struct CustomEvent : IEvent {
    std::string EventName;
    std::optional<EventData> EventProperties;
    CustomEvent() = default;
    CustomEvent(std::string name, std::optional<EventData> properties = std::nullopt)
        : EventName(std::move(name)), EventProperties(std::move(properties)) {}
    BOOST_DESCRIBE_CLASS(CustomEvent, (IEvent), (EventName, EventProperties), (), ())
};

// A paid ad impression.
struct AdsRevenueEvent : IEvent {
    std::string AdsRevenueSourceId;
    std::string AdNetwork;
    std::string AdUnit;
    std::string AdFormat;
    std::string Placement;
    std::string Currency;
    double Revenue = 0.0;
    BOOST_DESCRIBE_CLASS(AdsRevenueEvent, (IEvent),
                         (AdsRevenueSourceId, AdNetwork, AdUnit, AdFormat, Placement, Currency, Revenue), (), ())
};

struct ServiceStatus : IEvent {
    std::string ServiceName;
    BOOST_DESCRIBE_CLASS(ServiceStatus, (IEvent), (ServiceName), (), ())
};
struct ServiceWillInit : ServiceStatus {
    BOOST_DESCRIBE_CLASS(ServiceWillInit, (ServiceStatus), (), (), ())
};
struct ServiceDidInit : ServiceStatus {
    BOOST_DESCRIBE_CLASS(ServiceDidInit, (ServiceStatus), (), (), ())
};
struct ServiceFailedInit : ServiceStatus {
    std::string Error;
    BOOST_DESCRIBE_CLASS(ServiceFailedInit, (ServiceStatus), (Error), (), ())
};

// The ad-revenue source ids the trackers know.
namespace AdRevenueConstants {
inline constexpr const char* ARSourceAppLovinMAX = "applovin_max_sdk";
inline constexpr const char* ARSourceMopub = "mopub";
inline constexpr const char* ARSourceAdMob = "admob_sdk";
inline constexpr const char* ARSourceIronSource = "ironsource_sdk";
inline constexpr const char* ARSourceAdmost = "admost_sdk";
// The engine vendor's own ad network; no source of this system reports it.
inline constexpr const char* ARSourceEngineVendor = "engine_vendor_ads_sdk";
inline constexpr const char* ARSourceHeliumChartboost = "helium_chartboost_sdk";
inline constexpr const char* ARSourcePublisher = "publisher_sdk";
}  // namespace AdRevenueConstants

}  // namespace Core::AnalyticServices
