/*
 * Turns tracked-event signals into calls on a concrete tracker. A signal enters at OnEventTracked,
 * which runs Process at once when the tracker is ready and otherwise queues a snapshot;
 * OnReadinessSettled later replays the queue through the same Process. StartSetup joins the two by
 * watching the readiness task and turning a failed setup into a failed readiness. Field values and
 * default event names are read through the engine's type registry.
 */
#include "services/Core/AnalyticServices/Trackers/BaseTracker.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/TypeRegistry.h"
#include "framework/Utilities/Extension/StringExtension.h"

namespace Core::AnalyticServices {

namespace {

// Typeid on a reference to a polymorphic object gives the concrete record type, not IEvent, so the
// lookup finds the record's own registration. It throws instead of answering an empty type, which
// lets callers use the result unchecked.
Engine::Type RegisteredTypeOf(const IEvent& record) {
    Engine::Type type = Engine::TypeRegistry::Instance().Find(typeid(record));
    if (!type || !type->IsRegistered())
        throw Engine::InvalidOperationException("The event record " + Engine::TypeRegistry::Demangle(typeid(record).name()) +
                                                " is not registered: its fields cannot be read.");
    return type;
}

template <class T>
bool Is(Engine::Type type) {
    return type->Id() == std::type_index(typeid(T));
}

// A member's value as it is, kind kept.
AnalyticValue ReadMember(Engine::Type type, const void* address) {
    if (Is<std::string>(type)) return *static_cast<const std::string*>(address);
    if (Is<bool>(type)) return *static_cast<const bool*>(address);
    if (Is<int32_t>(type)) return *static_cast<const int32_t*>(address);
    if (Is<int64_t>(type)) return *static_cast<const int64_t*>(address);
    if (Is<float>(type)) return *static_cast<const float*>(address);
    if (Is<double>(type)) return *static_cast<const double*>(address);
    if (Is<std::optional<std::string>>(type)) return AnalyticValue(*static_cast<const std::optional<std::string>*>(address));
    // The nested bag's keys are copied as they stand; they do not pass through GetCorrectName.
    if (Is<EventData>(type)) {
        Engine::Json::Value json = Engine::Json::Value::object();
        for (const auto& [key, value] : *static_cast<const EventData*>(address)) json[key] = value.ToJson();
        return AnalyticValue::FromJson(json);
    }
    // Anything else (other numbers, enums, lists, records) as its JSON form.
    return AnalyticValue::FromJson(Engine::Json::ToValue(address, type));
}

// A copy of the record as it is now.
std::shared_ptr<const IEvent> Snapshot(const IEvent& record) {
    Engine::Type type = RegisteredTypeOf(record);
    if (!type->CanCreate() || !type->CopyValue)
        throw Engine::InvalidOperationException("The event record " + type->FullName() + " cannot be copied.");
    std::shared_ptr<void> copy = type->Create();
    // The cast to const void* yields the start of the complete object, which can differ from the
    // address of its IEvent part. Upcast makes the opposite step on the copy, since a void pointer
    // carries no base offset.
    type->CopyValue(dynamic_cast<const void*>(&record), copy.get());
    return std::static_pointer_cast<const IEvent>(type->Upcast(copy, Engine::TypeOf<IEvent>()));
}

}  // namespace

// Unlike GetCorrectName, this ignores any CustomEventKeys entry.
std::string EventExtension::ToSnakeCase(const IEvent& trackedEvent) {
    return ::Utilities::Extension::StringExtension::ToSnakeCase(RegisteredTypeOf(trackedEvent)->Name());
}

BaseTracker::BaseTracker(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<AnalyticConfig> config)
    : analyticConfig(std::move(config)) {
    if (!signalBus) throw Engine::ArgumentNullException("signalBus");
    subscriptions_.Add(signalBus->Subscribe<EventTrackedSignal>(
        [this](const EventTrackedSignal& signal) { OnEventTracked(signal); }));
    // The user id goes straight to the tracker without waiting for readiness, a missing one as
    // empty text.
    subscriptions_.Add(signalBus->Subscribe<SetUserIdSignal>(
        [this](const SetUserIdSignal& signal) { SetUserId(signal.UserId.value_or(std::string())); }));
}

BaseTracker::~BaseTracker() {
    // The handlers hold a raw this, so they have to be unsubscribed before the members are
    // destroyed.
    subscriptions_.Dispose();
}

void BaseTracker::StartSetup() {
    // Both callbacks can run after the tracker is gone. The weak pointer expires with life_, so
    // they test it before touching this.
    std::weak_ptr<int> life = life_;
    trackerReady_.GetTask().OnCompleted([this, life] {
        if (!life.expired()) OnReadinessSettled();
    });
    Engine::Task<> setup;
    try {
        // A setup that throws directly becomes a failed task, so that immediate and later failures
        // are handled by the one callback below.
        setup = TrackerSetup();
    } catch (...) {
        setup = Engine::FromException(std::current_exception());
    }
    setup.OnCompleted([this, life, setup] {
        if (life.expired()) return;
        auto error = setup.Exception();
        // Finishing without an error does not make the tracker ready: TrackerSetup has to call
        // MarkReady itself, or events stay queued.
        if (!error) return;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(e.what());
        } catch (...) {
            Engine::Debug::LogError("Tracker setup failed");
        }
        trackerReady_.TrySetException(error);
    });
}

std::string BaseTracker::GetCorrectName(const std::string& rawName) const {
    const auto& keys = CustomEventKeys();
    // A mapped name is sent exactly as written in the map. Without an entry, AdUnit becomes
    // ad_unit.
    if (auto it = keys.find(rawName); it != keys.end()) return it->second;
    return ::Utilities::Extension::StringExtension::ToSnakeCase(rawName);
}

EventData BaseTracker::ConvertObjectToDic(const IEvent& record) const {
    Engine::Type type = RegisteredTypeOf(record);
    const void* object = dynamic_cast<const void*>(&record);
    EventData data;
    for (const Engine::MemberInfo& member : type->Members()) {
        if (!member.IsPublic) continue;
        data.Set(GetCorrectName(member.Name), ReadMember(member.MemberType, member.Address(const_cast<void*>(object))));
    }
    return data;
}

void BaseTracker::OnEventTracked(const EventTrackedSignal& signal) {
    if (!signal.TrackedEvent) return;
    const auto ready = trackerReady_.GetTask();
    if (ready.IsFaulted() || ready.IsCanceled()) return;
    try {
        if (ready.IsCompleted()) {
            Process(*signal.TrackedEvent, signal.ChangedProps);
            return;
        }
        pending_.push_back({Snapshot(*signal.TrackedEvent), signal.ChangedProps});
    } catch (const std::exception& e) {
        // This also covers a failed Snapshot: a record that is unregistered or cannot be copied is
        // logged and dropped, and the exception does not travel back to the code that fired the
        // signal.
        Engine::Debug::LogException(e);
    }
}

void BaseTracker::OnReadinessSettled() {
    // The queue is emptied whether setup succeeded or failed; clear() gives the moved-from vector
    // a known state.
    auto waiting = std::move(pending_);
    pending_.clear();
    if (!trackerReady_.GetTask().IsCompletedSuccessfully()) return;
    for (const auto& p : waiting) {
        // One try per event, so a failing event does not hold back those queued behind it.
        try {
            Process(*p.trackedEvent, p.changedProps);
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
    }
}

void BaseTracker::Process(const IEvent& trackedEvent, const std::optional<EventData>& changedProps) {
    // Changed properties are delivered first, even when the event itself is then ignored or
    // filtered out.
    if (changedProps) OnChangedProps(*changedProps);
    const std::type_index type = typeid(trackedEvent);
    if (const EventDelegates* delegates = CustomEventDelegates()) {
        // A delegate takes precedence over IgnoreEvents and IncludeEvents. An entry holding an
        // empty function swallows the event, since calling it would throw.
        if (auto it = delegates->find(type); it != delegates->end()) {
            if (it->second) it->second(trackedEvent, changedProps);
            return;
        }
    }
    if (IgnoreEvents().contains(type)) return;
    std::string name;
    std::optional<EventData> data;
    // A CustomEvent brings its own name and properties, so neither is renamed through
    // GetCorrectName.
    if (auto* custom = dynamic_cast<const CustomEvent*>(&trackedEvent)) {
        name = custom->EventName;
        data = custom->EventProperties;
    } else {
        name = GetCorrectName(RegisteredTypeOf(trackedEvent)->Name());
        data = ConvertObjectToDic(trackedEvent);
    }
    if (name.empty()) return;
    if (!IncludeEvents().empty() && !IncludeEvents().contains(name)) return;
    OnEvent(name, data);
}

}  // namespace Core::AnalyticServices
