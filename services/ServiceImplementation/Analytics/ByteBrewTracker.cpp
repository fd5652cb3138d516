/*
 * Sends analytics events and user properties to the ByteBrew SDK. The constructor checks its
 * dependencies and starts setup, which creates the SDK's scene object, initialises the SDK and
 * then marks the tracker ready. Properties go out as typed attributes, events as a name with an
 * optional map of texts.
 */
#include "services/ServiceImplementation/Analytics/ByteBrewTracker.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "engine/Scene/GameObject.h"
#include "services/ServiceImplementation/Analytics/TrackerText.h"

namespace ServiceImplementation::Analytics {

ByteBrewTracker::ByteBrewTracker(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<AnalyticConfig> config,
                                 std::shared_ptr<AnalyticsEventCustomizationConfig> customization,
                                 std::shared_ptr<Engine::Sdk::ByteBrew::IByteBrew> byteBrew)
    : BaseTracker(std::move(signalBus), std::move(config)),
      customization_(std::move(customization)),
      byteBrew_(std::move(byteBrew)) {
    if (!customization_) throw Engine::ArgumentNullException("customization");
    if (!byteBrew_) throw Engine::ArgumentNullException("byteBrew");
    // Last in the body, after the null checks: a virtual call made from here reaches this class's
    // overrides, which use both members.
    StartSetup();
}

Engine::Task<> ByteBrewTracker::TrackerSetup() {
    // A repeated setup on a ready tracker ends here, so it makes no second object and does not
    // initialise the SDK again.
    if (TrackerReady().IsCompleted()) return Engine::CompletedTask();
    Engine::Debug::Log("ByteBrew: Create ByteBrew GameObject");
    auto& go = Engine::GameObject::Create("ByteBrew");
    go.AddComponent<Engine::Sdk::ByteBrew::ByteBrewComponent>();
    // The SDK keeps its object for the life of the process.
    Engine::Object::DontDestroyOnLoad(go);
    Engine::Debug::Log("ByteBrew: Initialize ByteBrew");
    byteBrew_->InitializeByteBrew();
    Engine::Debug::Log("ByteBrew: Initialize Finished");
    MarkReady();
    return Engine::CompletedTask();
}

void ByteBrewTracker::SetUserId(const std::string& userId) {
    byteBrew_->SetCustomUserDataAttribute("user_id", userId);
}

// The first kind that matches picks the overload, so numbers and booleans keep their type here,
// while OnEvent turns them into text.
void ByteBrewTracker::OnChangedProps(const EventData& changedProps) {
    for (const auto& [key, value] : changedProps) {
        if (auto v = value.As<int32_t>())
            byteBrew_->SetCustomUserDataAttribute(key, *v);
        else if (auto d = value.As<double>())
            byteBrew_->SetCustomUserDataAttribute(key, *d);
        else if (auto s = value.As<std::string>())
            byteBrew_->SetCustomUserDataAttribute(key, *s);
        else if (auto b = value.As<bool>())
            byteBrew_->SetCustomUserDataAttribute(key, *b);
        // None and other kinds are not attributes ByteBrew takes.
    }
}

void ByteBrewTracker::OnEvent(const std::string& name, const std::optional<EventData>& data) {
    // Present but empty data still takes this branch and sends an empty map.
    if (data) {
        byteBrew_->NewCustomEvent(name, TrackerText::ToTextMap(*data));
        Engine::Debug::Log("ByteBrew: OnEvent - " + name + " - " + TrackerText::Json(*data));
    } else {
        byteBrew_->NewCustomEvent(name);
        Engine::Debug::Log("ByteBrew: OnEvent - " + name);
    }
}

}  // namespace ServiceImplementation::Analytics
