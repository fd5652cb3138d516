#pragma once
// The one entry through which the system reports analytics: events go to every tracker with
// the user properties changed since the previous event.
#include <memory>

#include "services/Core/AnalyticServices/IEvent.h"
#include "services/Core/AnalyticServices/UserProperties.h"

namespace Core::AnalyticServices {

class IAnalyticServices {
public:
    virtual ~IAnalyticServices() = default;
    // The shared bag of user properties.
    virtual ::Core::AnalyticServices::UserProperties& UserProperties() = 0;
    // Starts once; later calls do nothing.
    virtual void Start() = 0;
    // Reports one event and returns at once; before Start the event waits, in call order.
    virtual void Track(std::shared_ptr<const IEvent> trackedEvent) = 0;

    template <class T, class... Args>
    void Track(Args&&... args) {
        Track(std::make_shared<const T>(std::forward<Args>(args)...));
    }
};

}  // namespace Core::AnalyticServices
