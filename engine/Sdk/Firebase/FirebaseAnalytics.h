#pragma once
// The Firebase Analytics surface the game calls: user id, user properties and events with
// typed parameters (integer, floating-point or text).
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Sdk/Core/SdkStandIn.h"

namespace Engine::Sdk::Firebase {

struct Parameter {
    std::string Name;
    std::variant<int64_t, double, std::string> Value;
};

class IFirebaseAnalytics {
public:
    virtual ~IFirebaseAnalytics() = default;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const Parameter& parameter) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
};

// Records every call. In the log a single parameter reads LogEvent("name", "param", value) and
// a list reads LogEvent("name", {"param": value, ...}), integers as JSON integers, doubles as
// JSON numbers with a fraction or exponent, texts as JSON strings.
class FirebaseAnalyticsStandIn final : public SdkStandIn, public IFirebaseAnalytics {
public:
    static constexpr const char* kName = "FirebaseAnalytics";
    explicit FirebaseAnalyticsStandIn(std::shared_ptr<SdkCallLog> log = nullptr)
        : SdkStandIn(kName, std::move(log)) {}

    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const Parameter& parameter) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
};

}  // namespace Engine::Sdk::Firebase
