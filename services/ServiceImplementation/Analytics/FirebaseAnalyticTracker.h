#pragma once
// Events and user properties to Firebase Analytics, under Firebase's naming rules: an event with
// a bad name or a bad parameter is dropped after an error line on the engine log.
#include <memory>
#include <optional>
#include <string>

#include "engine/Sdk/Firebase/FirebaseAnalytics.h"
#include "services/Core/AnalyticServices/Trackers/BaseTracker.h"

namespace ServiceImplementation::Analytics {

using namespace Core::AnalyticServices;

class FirebaseAnalyticTracker final : public BaseTracker {
public:
    FirebaseAnalyticTracker(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<AnalyticConfig> analyticConfig,
                            std::shared_ptr<AnalyticsEventCustomizationConfig> customization,
                            std::shared_ptr<Engine::Sdk::Firebase::IFirebaseAnalytics> firebase);

    const std::set<std::type_index>& IgnoreEvents() const override { return customization_->IgnoreEvents; }
    const std::set<std::string>& IncludeEvents() const override { return customization_->IncludeEvents; }
    const std::map<std::string, std::string>& CustomEventKeys() const override { return customization_->CustomEventKeys; }
    const EventDelegates* CustomEventDelegates() const override { return nullptr; }

    // "Valid", or why the name is not: checked in this order, null, longer than 40 characters,
    // not starting with a letter, characters other than a-z, A-Z, 0-9 and "_", a prefix
    // reserved by Google ("firebase_", "google_", "ga_").
    static std::string IsNameValid(const std::optional<std::string>& name);
    // "Valid", or "Parameter too long" for a value whose text is longer than 100 characters.
    static std::string IsParameterValueValid(const AnalyticValue& value);

protected:
    void OnChangedProps(const EventData& changedProps) override;
    void OnEvent(const std::string& name, const std::optional<EventData>& data) override;
    Engine::Task<> TrackerSetup() override;
    void SetUserId(const std::string& userId) override;

private:
    std::shared_ptr<AnalyticsEventCustomizationConfig> customization_;
    std::shared_ptr<Engine::Sdk::Firebase::IFirebaseAnalytics> firebase_;
};

}  // namespace ServiceImplementation::Analytics
