/*
 * Sends analytics events and user properties to Firebase Analytics. An event's name is checked
 * first, then its parameters one by one, each converted to a Firebase type as it passes; the SDK
 * is called only once all of them have passed. The two checks answer with a text, and callers
 * compare it with "Valid", so that exact word is part of their contract.
 */
#include "services/ServiceImplementation/Analytics/FirebaseAnalyticTracker.h"

#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Format.h"
#include "engine/Kernel/Log.h"
#include "services/ServiceImplementation/Analytics/TrackerText.h"

namespace ServiceImplementation::Analytics {

namespace Firebase = Engine::Sdk::Firebase;

FirebaseAnalyticTracker::FirebaseAnalyticTracker(std::shared_ptr<Engine::SignalBus> signalBus,
                                                 std::shared_ptr<AnalyticConfig> config,
                                                 std::shared_ptr<AnalyticsEventCustomizationConfig> customization,
                                                 std::shared_ptr<Firebase::IFirebaseAnalytics> firebase)
    : BaseTracker(std::move(signalBus), std::move(config)),
      customization_(std::move(customization)),
      firebase_(std::move(firebase)) {
    if (!customization_) throw Engine::ArgumentNullException("customization");
    if (!firebase_) throw Engine::ArgumentNullException("firebase");
    // Setup starts only after both pointers are known to be set, since the overrides use them
    // unchecked.
    StartSetup();
}

// There is nothing to initialise here, so the tracker is ready at once.
Engine::Task<> FirebaseAnalyticTracker::TrackerSetup() {
    MarkReady();
    return Engine::CompletedTask();
}

void FirebaseAnalyticTracker::SetUserId(const std::string& userId) {
    firebase_->SetUserId(userId);
}

// Values go as JSON text, unlike event parameters, which keep numbers as numbers.
void FirebaseAnalyticTracker::OnChangedProps(const EventData& changedProps) {
    for (const auto& [key, value] : changedProps) firebase_->SetUserProperty(key, Engine::Json::Dump(value.ToJson()));
}

// The first failing rule decides the answer: "1st_level" fails on its first letter, "level-up" on
// the hyphen and "ga_level" on its prefix.
std::string FirebaseAnalyticTracker::IsNameValid(const std::optional<std::string>& name) {
    if (!name) return "Name is null";
    if (TrackerText::Length(*name) > 40) return "Name is too long";
    // Bytes of a multi-byte character count as a letter here and as special characters below.
    const auto first = name->empty() ? '\0' : (*name)[0];
    // An empty name arrives here as '\0' and is reported as not starting with a letter.
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') ||
                        (static_cast<unsigned char>(first) >= 0x80);
    if (!letter) return "Name does not start with letter";
    for (char c : *name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return "Name contains special characters";
    // A match at position 0 means the name starts with the prefix. Case and underscore count, so
    // "game_over" passes although it begins with "ga".
    for (const char* prefix : {"firebase_", "google_", "ga_"})
        if (name->rfind(prefix, 0) == 0) return "Name is reserved from google";
    return "Valid";
}

// A value without text is valid, and so is a text of exactly 100 characters.
std::string FirebaseAnalyticTracker::IsParameterValueValid(const AnalyticValue& value) {
    auto text = value.Text();
    if (text && TrackerText::Length(*text) > 100) return "Parameter too long";
    return "Valid";
}

void FirebaseAnalyticTracker::OnEvent(const std::string& name, const std::optional<EventData>& data) {
    const std::string nameCheck = IsNameValid(name);
    if (nameCheck != "Valid") {
        Engine::Debug::LogError("Firebase: Event name error: " + name + " " + nameCheck);
        return;
    }
    if (!data) {
        firebase_->LogEvent(name);
        Engine::Debug::Log("Firebase: OnEvent - " + name);
        return;
    }
    // Parameters are gathered before anything is sent. If the second of three is bad, the return
    // inside the loop drops the whole event, not just that parameter.
    std::vector<Firebase::Parameter> parameters;
    for (const auto& [key, value] : *data) {
        const std::string keyCheck = IsNameValid(key);
        if (keyCheck != "Valid") {
            Engine::Debug::LogError(Engine::Format("Parameter name error: {0} {1}", TrackerText::Entry(key, value), keyCheck));
            return;
        }
        const std::string valueCheck = IsParameterValueValid(value);
        if (valueCheck != "Valid") {
            Engine::Debug::LogError(
                Engine::Format("Parameter value error: {0} {1}", value.Text().value_or(std::string()), valueCheck));
            return;
        }
        parameters.push_back({key, TrackerText::FirebaseValue(value)});
    }
    Engine::Debug::Log("Firebase: OnEvent - " + name + " - " + TrackerText::Json(*data));
    // The SDK has separate overloads for a list, a single parameter and a bare name; empty data
    // ends in the last one.
    if (parameters.size() >= 2)
        firebase_->LogEvent(name, parameters);
    else if (parameters.size() == 1)
        firebase_->LogEvent(name, parameters.front());
    else
        firebase_->LogEvent(name);
}

}  // namespace ServiceImplementation::Analytics
