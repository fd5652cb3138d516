#pragma once
// One served ad and one ad error in network-neutral terms, for adapters that want to report
// them.
#include <boost/describe.hpp>

#include <cstdint>
#include <string>

namespace Core::AdsServices {

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0.0;
    std::string RevenuePrecision;
    std::string DspName;
};
BOOST_DESCRIBE_STRUCT(AdInfo, (),
                      (AdUnitIdentifier, AdFormat, NetworkName, NetworkPlacement, Placement,
                       CreativeIdentifier, Revenue, RevenuePrecision, DspName))

class ErrorInfo {
public:
    ErrorInfo(int32_t code, std::string message) : code_(code), message_(std::move(message)) {}

    int32_t Code() const { return code_; }
    const std::string& Message() const { return message_; }

private:
    int32_t code_;
    std::string message_;
};

}  // namespace Core::AdsServices
