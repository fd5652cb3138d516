#pragma once
// What every analytics tracker shares: it waits until its SDK is set up, filters events by type
// and by name, lets the tracker handle chosen event types itself, derives each event's name and
// parameters from the record, and hands the result to the tracker.
//
// A concrete tracker calls StartSetup() at the end of its constructor, so that setup starts once,
// while the tracker is being created, before any event can reach it. An event that arrives before
// the tracker is ready is copied, with its changed properties, as it is then, and sent once the
// tracker is ready, in arrival order; after a failed setup every event is dropped. A failure
// while one event is handled is written to the engine log and stays with this tracker.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Task.h"
#include "services/Core/AnalyticServices/AnalyticConfig.h"
#include "services/Core/AnalyticServices/AnalyticSignals.h"
#include "services/Core/AnalyticServices/IEvent.h"

namespace Core::AnalyticServices {

// How one tracker treats events; a new one holds empty collections.
struct AnalyticsEventCustomizationConfig {
    // Event record types this tracker drops (exact type).
    std::set<std::type_index> IgnoreEvents;
    // When not empty, only events whose final name is in it are sent.
    std::set<std::string> IncludeEvents;
    // Raw name (a record's type name, a field's name) -> the name sent instead.
    std::map<std::string, std::string> CustomEventKeys;

    template <class T>
    AnalyticsEventCustomizationConfig& Ignore() {
        IgnoreEvents.insert(typeid(T));
        return *this;
    }
};

// A tracker's own handling of one event type: the event and the changed properties.
using EventDelegate = std::function<void(const IEvent& trackedEvent, const std::optional<EventData>& data)>;
using EventDelegates = std::map<std::type_index, EventDelegate>;

namespace EventExtension {
// The snake_case of the event's record type name.
std::string ToSnakeCase(const IEvent& trackedEvent);
}

class BaseTracker {
public:
    virtual ~BaseTracker();
    BaseTracker(const BaseTracker&) = delete;
    BaseTracker& operator=(const BaseTracker&) = delete;

    // Completed when the SDK is set up (true), failed when setup failed.
    Engine::Task<bool> TrackerReady() const { return trackerReady_.GetTask(); }
    virtual const std::set<std::type_index>& IgnoreEvents() const = 0;
    virtual const std::set<std::string>& IncludeEvents() const = 0;
    virtual const std::map<std::string, std::string>& CustomEventKeys() const = 0;
    virtual const EventDelegates* CustomEventDelegates() const = 0;

    // The CustomEventKeys entry of the raw name, else its snake_case form.
    std::string GetCorrectName(const std::string& rawName) const;
    // Each public field of the record's type in declaration order, then each public property,
    // under GetCorrectName of its name, with its value. The type must be registered.
    EventData ConvertObjectToDic(const IEvent& record) const;

protected:
    BaseTracker(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<AnalyticConfig> analyticConfig);

    // Runs TrackerSetup once; a failure marks the readiness failed and is written to the log.
    void StartSetup();
    void MarkReady() { trackerReady_.TrySetResult(true); }

    virtual void OnChangedProps(const EventData& changedProps) = 0;
    virtual void OnEvent(const std::string& name, const std::optional<EventData>& data) = 0;
    virtual Engine::Task<> TrackerSetup() = 0;
    virtual void SetUserId(const std::string& userId) = 0;

    std::shared_ptr<AnalyticConfig> analyticConfig;

private:
    struct Pending {
        std::shared_ptr<const IEvent> trackedEvent;
        std::optional<EventData> changedProps;
    };
    void OnEventTracked(const EventTrackedSignal& signal);
    void Process(const IEvent& trackedEvent, const std::optional<EventData>& changedProps);
    void OnReadinessSettled();

    Engine::TaskCompletionSource<bool> trackerReady_;
    std::vector<Pending> pending_;
    Engine::CompositeDisposable subscriptions_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Core::AnalyticServices
