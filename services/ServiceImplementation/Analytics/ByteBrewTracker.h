#pragma once
// Events and user properties to ByteBrew. Setup puts the SDK's component on an object of its own
// and initialises the SDK (which the ByteBrew remote-config provider waits for).
#include <memory>
#include <string>

#include "engine/Sdk/ByteBrew/ByteBrew.h"
#include "services/Core/AnalyticServices/Trackers/BaseTracker.h"

namespace ServiceImplementation::Analytics {

using namespace Core::AnalyticServices;

class ByteBrewTracker final : public BaseTracker {
public:
    ByteBrewTracker(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<AnalyticConfig> analyticConfig,
                    std::shared_ptr<AnalyticsEventCustomizationConfig> customization,
                    std::shared_ptr<Engine::Sdk::ByteBrew::IByteBrew> byteBrew);

    const std::set<std::type_index>& IgnoreEvents() const override { return customization_->IgnoreEvents; }
    const std::set<std::string>& IncludeEvents() const override { return customization_->IncludeEvents; }
    const std::map<std::string, std::string>& CustomEventKeys() const override { return customization_->CustomEventKeys; }
    const EventDelegates* CustomEventDelegates() const override { return &delegates_; }

protected:
    void OnChangedProps(const EventData& changedProps) override;
    void OnEvent(const std::string& name, const std::optional<EventData>& data) override;
    Engine::Task<> TrackerSetup() override;
    void SetUserId(const std::string& userId) override;

private:
    std::shared_ptr<AnalyticsEventCustomizationConfig> customization_;
    std::shared_ptr<Engine::Sdk::ByteBrew::IByteBrew> byteBrew_;
    EventDelegates delegates_;
};

}  // namespace ServiceImplementation::Analytics
