#pragma once

namespace ServiceImplementation::AdsServices::AdRevenueTracker {

// A marker: every implementation is created at start so that it can subscribe to an SDK's
// revenue notifications.
class IAdRevenueTracker {
public:
    virtual ~IAdRevenueTracker() = default;
};

}  // namespace ServiceImplementation::AdsServices::AdRevenueTracker
