#pragma once
#include <memory>
#include <optional>
#include <string>

#include "services/Core/AnalyticServices/IEvent.h"

namespace Core::AnalyticServices {

// One tracked event with the user properties changed since the previous one (none when nothing
// changed). Delivered by value: a subscriber that keeps it keeps its own copy.
struct EventTrackedSignal {
    std::shared_ptr<const IEvent> TrackedEvent;
    std::optional<EventData> ChangedProps;
};

struct SetUserIdSignal {
    std::optional<std::string> UserId;
};

// A paid ad impression, fired beside the tracked AdsRevenueEvent.
struct AdRevenueSignal {
    std::shared_ptr<const ::Core::AnalyticServices::AdsRevenueEvent> AdsRevenueEvent;
    AdRevenueSignal() = default;
    explicit AdRevenueSignal(std::shared_ptr<const ::Core::AnalyticServices::AdsRevenueEvent> adsRevenueEvent)
        : AdsRevenueEvent(std::move(adsRevenueEvent)) {}
};

}  // namespace Core::AnalyticServices
