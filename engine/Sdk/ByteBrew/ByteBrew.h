#pragma once
// The ByteBrew surface the game calls: initialisation, custom events, custom user attributes and
// remote values by key.
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene/Component.h"
#include "engine/Sdk/Core/SdkStandIn.h"

namespace Engine::Sdk::ByteBrew {

class IByteBrew {
public:
    virtual ~IByteBrew() = default;
    virtual void InitializeByteBrew() = 0;
    virtual bool IsByteBrewInitialized() const = 0;
    // `callback` runs each time the remote values have been updated.
    virtual void RemoteConfigsUpdated(std::function<void()> callback) = 0;
    // The remote text of `key`, or `defaultValue` when the key has none.
    virtual std::string GetRemoteConfigForKey(const std::string& key, const std::string& defaultValue) = 0;
    virtual void NewCustomEvent(const std::string& name) = 0;
    virtual void NewCustomEvent(const std::string& name, const TextMap& parameters) = 0;
    virtual void SetCustomUserDataAttribute(const std::string& key, const std::string& value) = 0;
    virtual void SetCustomUserDataAttribute(const std::string& key, int value) = 0;
    virtual void SetCustomUserDataAttribute(const std::string& key, double value) = 0;
    virtual void SetCustomUserDataAttribute(const std::string& key, bool value) = 0;
    // A text literal would pick the bool form.
    void SetCustomUserDataAttribute(const std::string& key, const char* value) = delete;
};

// The SDK's scene component; the game puts it on an object of its own before initialising.
class ByteBrewComponent final : public Component {
protected:
    bool WantsFrameCalls() const override { return false; }
};

// Initialisation completes with the default delivery; a remote-value update reaches every
// callback registered by the time it arrives, when DeliverRemoteConfigsUpdated() is called and by themselves after each
// initialisation when SetUpdatesAfterInitialize says so.
class ByteBrewStandIn final : public SdkStandIn, public IByteBrew {
public:
    static constexpr const char* kName = "ByteBrew";
    explicit ByteBrewStandIn(std::shared_ptr<SdkCallLog> log = nullptr) : SdkStandIn(kName, std::move(log)) {}

    void InitializeByteBrew() override;
    bool IsByteBrewInitialized() const override { return initialized_; }
    void RemoteConfigsUpdated(std::function<void()> callback) override;
    std::string GetRemoteConfigForKey(const std::string& key, const std::string& defaultValue) override;
    void NewCustomEvent(const std::string& name) override;
    void NewCustomEvent(const std::string& name, const TextMap& parameters) override;
    void SetCustomUserDataAttribute(const std::string& key, const std::string& value) override;
    void SetCustomUserDataAttribute(const std::string& key, int value) override;
    void SetCustomUserDataAttribute(const std::string& key, double value) override;
    void SetCustomUserDataAttribute(const std::string& key, bool value) override;

    void SetRemoteValues(std::map<std::string, std::string> values) { remote_ = std::move(values); }
    // Delivers an update as `script` says (the default delivery when none).
    void DeliverRemoteConfigsUpdated(std::optional<DeliveryScript> script = std::nullopt);
    // Remote values arrive by themselves after each initialisation has completed, delivered as
    // `script` says; none: only when told.
    void SetUpdatesAfterInitialize(std::optional<DeliveryScript> script) { updatesAfterInit_ = script; }
    size_t RegisteredCallbacks() const { return callbacks_.size(); }

private:
    bool initialized_ = false;
    std::map<std::string, std::string> remote_;
    std::vector<std::shared_ptr<std::function<void()>>> callbacks_;
    std::optional<DeliveryScript> updatesAfterInit_;
};

}  // namespace Engine::Sdk::ByteBrew
