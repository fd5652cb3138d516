/*
 * Records ByteBrew calls and plays the service's answers back through Dispatch. Initialisation
 * completes as a delivery, which may in turn start a remote-value update that runs the registered
 * callbacks. Values are looked up directly in a local map, whether or not initialisation has
 * completed.
 */
#include "engine/Sdk/ByteBrew/ByteBrew.h"

#include "engine/Kernel/Errors.h"

namespace Engine::Sdk::ByteBrew {

void ByteBrewStandIn::InitializeByteBrew() {
    Record("InitializeByteBrew", Json::Value::array());
    // Delivered only while this stand-in lives (see SdkStandIn).
    Dispatch(DefaultDelivery(), [this] {
        // Set before the update is started, so callbacks run by it already see the SDK as
        // initialised.
        initialized_ = true;
        if (updatesAfterInit_) DeliverRemoteConfigsUpdated(updatesAfterInit_);
    });
}

void ByteBrewStandIn::RemoteConfigsUpdated(std::function<void()> callback) {
    if (!callback) throw ArgumentNullException("callback");
    Record("RemoteConfigsUpdated", Json::Value::array());
    // Duplicates are not filtered: a callback registered twice runs twice per update.
    callbacks_.push_back(std::make_shared<std::function<void()>>(std::move(callback)));
}

void ByteBrewStandIn::DeliverRemoteConfigsUpdated(std::optional<DeliveryScript> script) {
    // The callbacks registered by the time the update arrives.
    Dispatch(script.value_or(DefaultDelivery()), [this] {
        // Iterates over a copy, because a callback may register another and make the vector
        // reallocate. The newcomer first runs with the next update.
        auto callbacks = callbacks_;
        for (const auto& callback : callbacks) (*callback)();
    });
}

std::string ByteBrewStandIn::GetRemoteConfigForKey(const std::string& key, const std::string& defaultValue) {
    Record("GetRemoteConfigForKey", Json::Value::array({key, defaultValue}));
    auto it = remote_.find(key);
    // A key stored with empty text returns that text; the default is only for absent keys.
    return it == remote_.end() ? defaultValue : it->second;
}

void ByteBrewStandIn::NewCustomEvent(const std::string& name) {
    Record("NewCustomEvent", Json::Value::array({name}));
}

void ByteBrewStandIn::NewCustomEvent(const std::string& name, const TextMap& parameters) {
    Record("NewCustomEvent", Json::Value::array({name, ToJson(parameters)}));
}

void ByteBrewStandIn::SetCustomUserDataAttribute(const std::string& key, const std::string& value) {
    Record("SetCustomUserDataAttribute", Json::Value::array({key, value}));
}

// The overloads keep the JSON type: the int 5 is recorded as 5, the text "5" as "5".
void ByteBrewStandIn::SetCustomUserDataAttribute(const std::string& key, int value) {
    Record("SetCustomUserDataAttribute", Json::Value::array({key, value}));
}

void ByteBrewStandIn::SetCustomUserDataAttribute(const std::string& key, double value) {
    Record("SetCustomUserDataAttribute", Json::Value::array({key, value}));
}

void ByteBrewStandIn::SetCustomUserDataAttribute(const std::string& key, bool value) {
    Record("SetCustomUserDataAttribute", Json::Value::array({key, value}));
}

}  // namespace Engine::Sdk::ByteBrew
